/*
 * Turns one frame's SnowParams into blended discs in two stages. The constructor works out screen
 * position, radius, side and opacity of the flakes once, on the job queue, and keeps those that
 * meet the frame. RenderBlock then copies a band's source rows if asked and blends the kept
 * flakes, clipped to its rectangle. Bands read the finished list and the parameters without
 * changing them, so the motion fields must be set before construction and the parameters must
 * outlive the pass. Blending depends on order, so the list stays in sequence order.
 */
#include "filters/particle/snow/SnowPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "filters/particle/common/WeatherBlend.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "pixelops/blend/StdRand.h"
#include "pixelops/maputil/RowJobs.h"
#include "platform/math/Saturate.h"

namespace SnowFilterNS {

namespace {

// v wrapped into [0, p].
float Wrap(float v, float p) { return v >= 0.0f ? std::fmod(v, p) : p - std::fmod(-v, p); }

// The floor comes before the truncation so that negatives round down: -0.3 gives -1, not 0.
int64_t FloorOf(float v) { return TruncateToInt32(std::floor(double(v))); }

// Whether the disc of radius r about (x, y) misses the band.
bool Misses(const ShortRect& rect, float x0, float x1, float y0, float y1, float r) {
  return float(rect.left) > x1 + r || float(rect.top) > y1 + r || x0 - r >= float(rect.right) ||
         y0 - r >= float(rect.bottom);
}

}  // namespace

float DrawableFlakes(float count) {
  // A negative count passes through unchanged; callers compare the result with 1.
  if (!std::isfinite(count)) return 0.0f;
  return std::min(count, kMostFlakes);
}

SnowPass::SnowPass(Host* host, const PixWorld& source, const PixWorld& destination, const SnowParams& params,
                   bool copyRows)
    : BaseGenericXYPass(&source, &destination, host), mParams(&params), mCopyRows(copyRows) {
  PlaceFlakes();
}

SnowPass::~SnowPass() = default;

void SnowPass::PlaceFlakes() {
  const SnowParams& p = *mParams;
  const bool image = mDestination->GetBaseAddress() != nullptr;
  const float W = image ? float(mDestination->GetWidth()) : 0.0f;
  const float H = image ? float(mDestination->GetHeight()) : 0.0f;
  const float count = DrawableFlakes(p.mFlakeCount);
  if (!(count >= 1.0f) || !(W > 0.0f) || !(H > 0.0f)) return;
  const ShortRect frame{0, 0, ClampToInt16(int64_t(H)), ClampToInt16(int64_t(W))};
  const float cx = 0.5f * W, cy = 0.5f * H;
  const float c = std::cos(p.mDirection), s = std::sin(p.mDirection);
  // The angle is taken with y upward while rows grow downward, hence the minus: a direction of
  // -90° gives fy = +mTravel, down the rows.
  const float fx = p.mTravel * c, fy = -p.mTravel * s;
  const float gx = c * p.mStreakLength, gy = -s * p.mStreakLength;
  constexpr double kPi = std::numbers::pi;
  // The sway axis is the fall direction turned by 90°, so swaying never changes how far a flake
  // has fallen.
  const float ax = float(std::cos(double(p.mDirection) + kPi / 2.0) * double(p.mAmplitude));
  const float ay = float(-double(p.mAmplitude) * std::sin(double(p.mDirection) + kPi / 2.0));
  const bool sway = p.mAmplitude > 0.0f;
  const float alpha = float(p.mDrawColor.alpha);
  // The factor k = near / (z + near) is 1 at z = 0. With mPerspective 2, near is 4W and k runs
  // from 4/3 at z = -W to 0.8 at z = W.
  const float near = 2.0f * W * p.mPerspective;
  constexpr float kUnit = 1.0f / 32767.0f;

  // Flakes 1 to `flakes` are drawn (the count is at most kMostFlakes). Each group of them
  // starts the generator where the walk from the seed reaches its first flake.
  const auto flakes = long(count);
  std::vector<Placed> all(static_cast<size_t>(flakes));
  // One char per flake, not vector<bool>: groups running at once write neighbouring entries, and
  // packed bits would share a byte.
  std::vector<char> meets(static_cast<size_t>(flakes), 0);
  RowJobs::RunRows(mHost, flakes, [&](long first, long end) {
    StdRand random(uint32_t(p.mSeed) + 1024u);
    // A flake takes exactly four numbers, so a group with first = 100 skips 400. Drawing a
    // different count per flake must change this factor too, or the picture would depend on the
    // grouping.
    random.Skip(uint64_t(first) * 4u);
    for (long n = first; n < end; ++n) {
      float u[4];
      // All four are drawn before any `continue`, which keeps the generator in step. A raw 0 maps
      // to -1 and 32767 to 1; the four serve as x, y, depth and sway phase.
      for (float& v : u) v = float(int32_t(random.Raw())) * kUnit * 2.0f - 1.0f;
      const float z = W * u[2];
      // A flake at or behind the eye is skipped.
      const float denominator = z + near;
      float radius = 0.0f, k = 0.0f;
      if (denominator > 0.0f) {
        k = near / denominator;
        radius = std::min(k * p.mFlakeSize, kLargestRadius);
      }
      // Flakes of half a pixel or less are dropped. The test is written so that a NaN radius fails
      // it, and an infinite k is caught separately because the radius was already capped.
      if (!(radius > 0.5f && std::isfinite(k))) continue;
      Placed& flake = all[size_t(n)];
      flake.number = n + 1;
      flake.radius = radius;
      flake.inFront = p.mSourceDepth > z;
      flake.blurred = p.mMotionBlur;
      // Wrapping over 2H and subtracting H keeps y in [-H, H]. With H = 100 and u[1] = 0.5, y is
      // -50 at fy = 0 and 0 at fy = 250, since 300 wraps to 100.
      float y = Wrap(u[1] * H + fy, 2.0f * H) - H;
      float x = Wrap(u[0] * W + fx, 2.0f * W) - W;
      if (!p.mMotionBlur) {
        if (sway) {
          const float w = float(std::cos(double(u[3]) * kPi + double(p.mPhase)));
          x += ax * w;
          y += ay * w;
        }
        const float px = x * k + cx, py = y * k + cy;
        flake.p0x = flake.p1x = px;
        flake.p0y = flake.p1y = py;
        flake.copies = 1.0f;
        flake.share = alpha;
        meets[size_t(n)] = std::isfinite(px) && std::isfinite(py) && !Misses(frame, px, px, py, py, radius);
        continue;
      }
      // The end point is not wrapped again: a flake crossing the field's edge keeps a short path
      // instead of one that jumps across the whole field.
      float xe = x + gx, ye = y + gy;
      if (sway) {
        const double phi0 = double(u[3]) * kPi + double(p.mPhase);
        const double phi1 = double(p.mPhaseStep) + phi0;
        const float w0 = float(std::cos(phi0)), w1 = float(std::cos(phi1));
        x += ax * w0;
        y += ay * w0;
        xe += ax * w1;
        ye += ay * w1;
      }
      const float p0x = x * k + cx, p0y = y * k + cy;
      const float p1x = xe * k + cx, p1y = ye * k + cy;
      const bool finite = std::isfinite(p0x) && std::isfinite(p0y) && std::isfinite(p1x) && std::isfinite(p1y);
      if (!finite || Misses(frame, std::min(p0x, p1x), std::max(p0x, p1x), std::min(p0y, p1y), std::max(p0y, p1y),
                            radius))
        continue;
      const float ex = p1x - p0x, ey = p1y - p0y;
      // Path length in radii sets the number of copies, so larger flakes need fewer. Radius 4 over
      // 20 pixels gives 5 copies at a fifth of the opacity each; best quality gives 7.5, for which
      // DrawPlaced draws 8 at 1/7.5 each. Below 1, a single copy at p0 keeps the full opacity.
      float d = std::sqrt(ex * ex + ey * ey) / radius;
      if (p.mBestQuality) d *= 1.5f;
      float copies = 1.0f, share = alpha;
      if (d >= 1.0f) {
        copies = std::min(32.0f, d);
        share = alpha * (1.0f / copies);
      }
      flake.p0x = p0x;
      flake.p0y = p0y;
      flake.p1x = p1x;
      flake.p1y = p1y;
      flake.copies = copies;
      flake.share = share;
      meets[size_t(n)] = 1;
    }
  });
  // Gathering by index after the jobs makes the order independent of which group finished first.
  for (size_t n = 0; n < all.size(); ++n)
    if (meets[n]) mPlaced.push_back(all[n]);
}

void SnowPass::RenderBlock(ShortRect& rect, int32_t) {
  // The copy must come first, because the flakes blend with what the destination holds.
  if (mCopyRows) mSource->CopyRowsTo(*mDestination, rect.top, rect.bottom);
  const float count = DrawableFlakes(mParams->mFlakeCount);
  // The flakes in their order; the stop checks fall on the same flake numbers whether or not a
  // flake meets the frame.
  size_t next = 0;
  for (int64_t i = 1; float(i) <= count; ++i) {
    // Numbers in mPlaced ascend, so one cursor finds each flake without a search.
    if (next < mPlaced.size() && mPlaced[next].number == i) DrawPlaced(mPlaced[next++], rect);
    // Asked at numbers 64, 128 and so on; a true reply ends the band with the remaining flakes
    // undrawn.
    if ((i & kSnowPollMask) == 0 && mHost != nullptr && mHost->ProgressReport(0, 0, true)) return;
  }
}

void SnowPass::DrawPlaced(const Placed& f, const ShortRect& rect) const {
  if (!f.blurred) {
    if (!Misses(rect, f.p0x, f.p0x, f.p0y, f.p0y, f.radius))
      DrawFlakeS(f.radius, f.p0x, f.p0y, f.inFront, f.share, rect);
    return;
  }
  if (Misses(rect, std::min(f.p0x, f.p1x), std::max(f.p0x, f.p1x), std::min(f.p0y, f.p1y), std::max(f.p0y, f.p1y),
             f.radius))
    return;
  const float n = f.copies, step = 1.0f / n;
  for (int32_t j = 0; float(j) < n; ++j) {
    // t starts at 0 and stays below 1, so p1 itself gets no copy: 4 copies fall at 0, 0.25, 0.5
    // and 0.75.
    const double t = double(float(j) * step);
    const float qx = float(double(f.p0x) * (1.0 - t) + double(f.p1x) * t);
    const float qy = float(double(f.p0y) * (1.0 - t) + double(f.p1y) * t);
    if (!Misses(rect, qx, qx, qy, qy, f.radius)) DrawFlakeS(f.radius, qx, qy, f.inFront, f.share, rect);
  }
}

void SnowPass::DrawFlakeS(float r, float x, float y, bool inFront, float alpha, const ShortRect& rect) const {
  // Radii below 0.5 are drawn as 0.5, which also keeps the reciprocal finite for r = 0.
  float r2 = 0.25f, inv = 4.0f, f = 0.5f;
  if (r >= 0.5f) {
    r2 = r * r;
    inv = 1.0f / r2;
    f = r;
  }
  const int64_t j0 = std::max<int64_t>(FloorOf(x - f), rect.left);
  // Both bounds are inclusive, hence right - 1; a disc outside the band leaves an empty loop.
  const int64_t j1 = std::min<int64_t>(FloorOf(x + f) + 1, int64_t(rect.right) - 1);
  const int64_t i0 = std::max<int64_t>(FloorOf(y - f), rect.top);
  const int64_t i1 = std::min<int64_t>(FloorOf(y + f) + 1, int64_t(rect.bottom) - 1);
  const Pix& colour = mParams->mDrawColor;
  for (int64_t i = i0; i <= i1; ++i) {
    const float dy = float(double(y) - double(i));
    const float dy2 = dy * dy;
    Pix* row = mDestination->Line(int(i)).pixels;
    for (int64_t j = j0; j <= j1; ++j) {
      const float dx = float(double(x) - double(j));
      const float d2 = dx * dx + dy2;
      if (!(d2 < r2)) continue;
      // Opacity falls as (1 - d²/r²)², reaching 0 at the rim: at half the radius it is 0.75² =
      // 0.5625.
      const float fall = 1.0f - d2 * inv;
      const float k = fall * fall;
      Pix& px = row[j];
      if (inFront) {
        weatherblend::Over(px, weatherblend::Weight(k, alpha, &px), colour);
      } else {
        weatherblend::Under(px, weatherblend::Weight(k, alpha, &px), colour);
      }
    }
  }
}

}  // namespace SnowFilterNS
