#include "filters/particle/rain/RainPass.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "filters/particle/common/WeatherBlend.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "pixelops/blend/StdRand.h"
#include "pixelops/maputil/RowJobs.h"
#include "platform/math/Saturate.h"

namespace RainFilterNS {

namespace {

// v wrapped into [0, 50]: the box repeats every 50 units on each axis.
float Wrap50(float v) { return v >= 0.0f ? std::fmod(v, 50.0f) : 50.0f - std::fmod(-v, 50.0f); }

int64_t FloorOf(float v) { return TruncateToInt32(std::floor(double(v))); }

constexpr double kBoxPerDraw = 50.0 / 32768.0;

// The bytes of destination rows a band draws at a time: half of a core's second-level cache.
constexpr int64_t kStripBytes = 512 * 1024;

}  // namespace

float DrawableDrops(float count) {
  if (!std::isfinite(count)) return 0.0f;
  return std::min(count, kMostDrops);
}

RainView ViewOf(const RainParams& params, int32_t w, int32_t h) {
  RainView view;
  view.cx = TruncateToInt32(double(float(w) * 0.5f));
  view.cy = TruncateToInt32(double(float(h) * 0.5f));
  const int32_t diagonal2 = w * w + h * h;
  view.scale = std::sqrt(float(diagonal2)) / 25.0f;
  view.distance = params.mPerspective * 25.0f;
  return view;
}

Streak PlaceDrop(const RainParams& p, const RainView& view, const int32_t r[5]) {
  Streak s{};
  constexpr float kUnit = 1.0f / 32768.0f;
  const float a = 0.1f * (p.mAngle + p.mSpread * (float(r[0]) * kUnit - 0.5f));
  const float b = 0.1f * p.mSpread * (p.mAngle + 1.0f) * (float(r[1]) * kUnit - 0.5f);
  const double T = p.mTravel;
  const float X = Wrap50(float(double(r[2]) * kBoxPerDraw + double(a) * T)) - 25.0f;
  const float Y = Wrap50(float(double(r[3]) * kBoxPerDraw + T)) - 25.0f;
  const float Z = Wrap50(float(double(r[4]) * kBoxPerDraw + double(b) * T));
  s.inFront = p.mSourceDepth > Z;
  const double L = p.mStreakLength;
  const double D = view.distance;
  // A drop whose position or tail lies at or behind the eye is not drawn.
  const double front = D + double(Z);
  const double back = front - double(b) * L;
  if (!(front > 0.0) || !(back > 0.0)) return s;
  const float k1 = float(D / front);
  const float k2 = float(D / back);
  const double scale = view.scale;
  s.headX = float(double(X) * k1 * scale + view.cx);
  s.headY = float(double(Y) * k1 * scale + view.cy);
  s.tailX = float((double(X) - double(a) * L) * k2 * scale + view.cx);
  s.tailY = float((double(Y) - L) * k2 * scale + view.cy);
  s.width = k1 * p.mDropWidth;
  s.drawn = std::isfinite(s.headX) && std::isfinite(s.headY) && std::isfinite(s.tailX) && std::isfinite(s.tailY) &&
            std::isfinite(s.width);
  return s;
}

StreakBox BoxOf(float c, float x1, float y1, float x2, float y2, const ShortRect& rect) {
  const float ex = x1 - x2, ey = y1 - y2;
  const float len = std::sqrt(ex * ex + ey * ey);
  if (!(len > 0.0f)) return StreakBox{0, -1, 0, -1};
  const float margin = c >= 1.0f ? float(TruncateToInt32(double(c + 1.0f))) : 2.0f;
  StreakBox box;
  box.j0 = std::max<int64_t>(FloorOf(std::min(x1, x2) - margin), rect.left);
  box.j1 = std::min<int64_t>(FloorOf(std::max(x1, x2) + margin) + 1, int64_t(rect.right) - 1);
  box.i0 = std::max<int64_t>(FloorOf(std::min(y1, y2) - margin), rect.top);
  box.i1 = std::min<int64_t>(FloorOf(std::max(y1, y2) + margin) + 1, int64_t(rect.bottom) - 1);
  return box;
}

RainPass::RainPass(Host* host, const PixWorld& source, const PixWorld& destination, const RainParams& params,
                   bool copyRows)
    : BaseGenericXYPass(&source, &destination, host), mParams(&params), mCopyRows(copyRows) {
  PlaceDrops();
}

RainPass::~RainPass() = default;

void RainPass::PlaceDrops() {
  const RainParams& p = *mParams;
  const bool image = mDestination->GetBaseAddress() != nullptr;
  const int32_t w = image ? mDestination->GetWidth() : 0;
  const int32_t h = image ? mDestination->GetHeight() : 0;
  const float count = DrawableDrops(p.mDropCount);
  if (!(count >= 1.0f) || w <= 0 || h <= 0) return;
  const RainView view = ViewOf(p, w, h);
  const ShortRect frame{0, 0, ClampToInt16(h), ClampToInt16(w)};
  // Drops 1 to `drops` are drawn (the count is at most kMostDrops). Each group of them starts
  // the generator where the walk from the seed reaches its first drop.
  const auto drops = long(count);
  std::vector<Placed> all(static_cast<size_t>(drops));
  std::vector<char> meets(static_cast<size_t>(drops), 0);
  RowJobs::RunRows(mHost, drops, [&](long first, long end) {
    StdRand random(uint32_t(p.mSeed) + 1024u);
    random.Skip(uint64_t(first) * 5u);
    for (long n = first; n < end; ++n) {
      int32_t r[5];
      for (int32_t& v : r) v = int32_t(random.Raw());
      const Streak s = PlaceDrop(p, view, r);
      if (!s.drawn) continue;
      const StreakBox box = BoxOf(s.width, s.headX, s.headY, s.tailX, s.tailY, frame);
      if (box.Empty()) continue;
      all[size_t(n)] = Placed{n + 1, s, box.i0, box.i1};
      meets[size_t(n)] = 1;
    }
  });
  for (size_t n = 0; n < all.size(); ++n)
    if (meets[n]) mPlaced.push_back(all[n]);
}

void RainPass::RenderBlock(ShortRect& rect, int32_t) {
  const RainParams& p = *mParams;
  const float count = DrawableDrops(p.mDropCount);
  // The drops meeting the band, in their order; the stop checks fall on the same drop numbers
  // whether or not a drop meets the frame.
  std::vector<const Placed*> band;
  size_t next = 0;
  bool stopped = false;
  for (int64_t i = 1; float(i) <= count; ++i) {
    if (next < mPlaced.size() && mPlaced[next].number == i) {
      const Placed& drop = mPlaced[next++];
      if (drop.bottom >= rect.top && drop.top < rect.bottom) band.push_back(&drop);
    }
    if ((i & kRainPollMask) == 0 && mHost != nullptr && mHost->ProgressReport(0, 0, true)) {
      stopped = true;
      break;
    }
  }
  // Strips of rows small enough to stay in the cache from their copy to their last drop.
  const int64_t rowBytes = std::max<int64_t>(mDestination->GetRowBytes(), 1);
  const int64_t strip = std::clamp<int64_t>(kStripBytes / rowBytes, 1, 1024);
  for (int64_t top = rect.top; top < rect.bottom; top += strip) {
    const ShortRect rows{int16_t(top), rect.left, int16_t(std::min<int64_t>(top + strip, rect.bottom)), rect.right};
    if (mCopyRows) mSource->CopyRowsTo(*mDestination, rows.top, rows.bottom);
    if (stopped) continue;
    for (const Placed* drop : band) {
      if (drop->bottom < rows.top || drop->top >= rows.bottom) continue;
      const Streak& s = drop->streak;
      SubDrawDroppy(s.width, s.headX, s.headY, s.tailX, s.tailY, s.inFront, p.mDrawColor, rows);
    }
  }
}

RainPass::Spans::Spans(float u_, float d_, int64_t j0_, int64_t j1_) : u(u_), d(d_), j0(j0_), j1(j1_) {
  reach = std::fabs(double(u)) * double(std::max(j0 < 0 ? -j0 : j0, j1 < 0 ? -j1 : j1));
  inverse = 1.0 / double(u);
}

void RainPass::Spans::Of(float mi, int64_t& first, int64_t& last) const {
  first = j0;
  last = j1;
  // The columns where |u·j + mi + d| < 1 as the row's float arithmetic finds it: the exact
  // interval widened far beyond the three roundings' error (each below 2^-24 of the terms'
  // sizes), so that every column it leaves out tests false.
  const double base = double(mi) + double(d);
  const double slack = 1.0 + 1e-5 * (reach + std::fabs(double(mi)) + std::fabs(double(d)));
  double a = (-slack - base) * inverse, b = (slack - base) * inverse;
  if (a > b) std::swap(a, b);
  if (!(a > double(j0))) a = double(j0);
  if (!(b < double(j1))) b = double(j1);
  if (!(a <= b)) {  // no column, or a line whose distance is not a number
    if (std::isnan(a) || std::isnan(b)) return;
    last = first - 1;
    return;
  }
  first = int64_t(std::floor(a));
  last = int64_t(std::ceil(b));
}

void RainPass::SubDrawDroppy(float c, float x1, float y1, float x2, float y2, bool inFront, const Pix& colour,
                             const ShortRect& rect) const {
  const StreakBox box = BoxOf(c, x1, y1, x2, y2, rect);
  if (box.Empty()) return;
  const float ex = x1 - x2, ey = y1 - y2;
  const float len = std::sqrt(ex * ex + ey * ey);
  float invC = 1.0f;
  if (c >= 1.0f) {
    invC = 1.0f / c;
  } else {
    c = 1.0f;
  }
  const float cl = c * len;
  const float u = (y2 - y1) / cl;
  const float m = (x1 - x2) / cl;
  const float d = -(m * y1 + u * x1);
  const Spans spans(u, d, box.j0, box.j1);
  const float opacity = float(colour.alpha);
  if (mParams->mAlphaOnly) {
    Blend(spans, box.i0, box.i1, y1, y2, invC, m, [&](Pix& px, float k) { weatherblend::AlphaOnly(px, k); });
  } else if (inFront) {
    Blend(spans, box.i0, box.i1, y1, y2, invC, m,
          [&](Pix& px, float k) { weatherblend::Over(px, weatherblend::Weight(k, opacity, &px), colour); });
  } else {
    Blend(spans, box.i0, box.i1, y1, y2, invC, m,
          [&](Pix& px, float k) { weatherblend::Under(px, weatherblend::Weight(k, opacity, &px), colour); });
  }
}

template <class Land>
void RainPass::Blend(const Spans& spans, int64_t i0, int64_t i1, float y1, float y2, float invC, float m,
                     Land land) const {
  for (int64_t i = i0; i <= i1; ++i) {
    const float fi = float(i);
    // The ends taper over one width below the head's row and above the tail's; a row past
    // either taper gets nothing.
    const bool belowHead = fi > y1, aboveTail = fi < y2;
    const float headTaper = belowHead ? 1.0f - (fi - y1) * invC : 1.0f;
    const float tailTaper = aboveTail ? 1.0f - (y2 - fi) * invC : 1.0f;
    if (headTaper <= 0.0f || tailTaper <= 0.0f) continue;
    const float mi = m * fi;
    int64_t first, last;
    spans.Of(mi, first, last);
    Pix* row = mDestination->Line(int(i)).pixels;
    for (int64_t j = first; j <= last; ++j) {
      const float q = std::fabs(spans.u * float(j) + mi + spans.d);
      if (!(q < 1.0f)) continue;
      float k = 1.0f - q;
      if (belowHead) k *= headTaper;
      if (aboveTail) k *= tailTaper;
      if (!(k > 0.0f)) continue;
      land(row[j], k);
    }
  }
}

}  // namespace RainFilterNS
