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

// The rows and columns a streak's box (widened by its margin) covers inside `rect`; empty when
// the streak has no length or the box misses the rectangle.
struct StreakBox {
  int64_t i0, i1, j0, j1;
  bool Empty() const { return j0 > j1 || i0 > i1; }
};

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
      Placed& drop = all[size_t(n)];
      drop.number = n + 1;
      meets[size_t(n)] = LayOut(s.width, s.headX, s.headY, s.tailX, s.tailY, s.inFront, frame, drop.line) ? 1 : 0;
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
  std::vector<const Layout*> band;
  size_t next = 0;
  bool stopped = false;
  for (int64_t i = 1; float(i) <= count; ++i) {
    if (next < mPlaced.size() && mPlaced[next].number == i) {
      const Layout& line = mPlaced[next++].line;
      if (line.i1 >= rect.top && line.i0 < rect.bottom) band.push_back(&line);
    }
    if ((i & kRainPollMask) == 0 && mHost != nullptr && mHost->ProgressReport(0, 0, true)) {
      stopped = true;
      break;
    }
  }
  // Strips of rows small enough to stay in the cache from their copy to their last drop.
  auto* base = static_cast<uint8_t*>(mDestination->GetBaseAddress());
  const long rowBytes = mDestination->GetRowBytes();
  const int64_t strip = std::clamp<int64_t>(kStripBytes / std::max(rowBytes, 1L), 1, 1024);
  for (int64_t top = rect.top; top < rect.bottom; top += strip) {
    const ShortRect rows{int16_t(top), rect.left, int16_t(std::min<int64_t>(top + strip, rect.bottom)), rect.right};
    if (mCopyRows) mSource->CopyRowsTo(*mDestination, rows.top, rows.bottom);
    if (stopped || base == nullptr) continue;
    for (const Layout* line : band)
      if (line->i1 >= rows.top && line->i0 < rows.bottom) Draw(*line, p.mDrawColor, rows, base, rowBytes);
  }
}

bool RainPass::LayOut(float c, float x1, float y1, float x2, float y2, bool inFront, const ShortRect& rect,
                      Layout& out) {
  const StreakBox box = BoxOf(c, x1, y1, x2, y2, rect);
  if (box.Empty()) return false;
  const float ex = x1 - x2, ey = y1 - y2;
  const float len = std::sqrt(ex * ex + ey * ey);
  out.invC = 1.0f;
  if (c >= 1.0f) {
    out.invC = 1.0f / c;
  } else {
    c = 1.0f;
  }
  const float cl = c * len;
  out.c = c;
  out.u = (y2 - y1) / cl;
  out.m = (x1 - x2) / cl;
  out.d = -(out.m * y1 + out.u * x1);
  out.y1 = y1;
  out.y2 = y2;
  out.i0 = box.i0;
  out.i1 = box.i1;
  out.j0 = box.j0;
  out.j1 = box.j1;
  out.inFront = inFront;
  // The columns where |u·j + m·i + d| < 1 as a row's float arithmetic finds it: the exact
  // interval about the line, widened far beyond the roundings' error (each below 2^-24 of the
  // terms' sizes), so that every column left out tests false.
  const double u = out.u, m = out.m, d = out.d;
  const auto farthest = [](int64_t a, int64_t b) { return double(std::max(a < 0 ? -a : a, b < 0 ? -b : b)); };
  const double terms = std::fabs(u) * farthest(box.j0, box.j1) + std::fabs(m) * farthest(box.i0, box.i1) + std::fabs(d);
  out.halfSpan = (1.0 + 1e-5 * terms) / std::fabs(u) + 2.0;
  out.centre0 = -d / u;
  out.centreStep = -m / u;
  out.spans = std::isfinite(out.halfSpan) && std::isfinite(out.centre0) && std::isfinite(out.centreStep);
  return true;
}

void RainPass::SubDrawDroppy(float c, float x1, float y1, float x2, float y2, bool inFront, const Pix& colour,
                             const ShortRect& rect) const {
  Layout line;
  auto* base = static_cast<uint8_t*>(mDestination->GetBaseAddress());
  if (base != nullptr && LayOut(c, x1, y1, x2, y2, inFront, rect, line))
    Draw(line, colour, rect, base, mDestination->GetRowBytes());
}

void RainPass::Draw(const Layout& line, const Pix& colour, const ShortRect& rect, uint8_t* base,
                    long rowBytes) const {
  const int64_t i0 = std::max<int64_t>(line.i0, rect.top), i1 = std::min<int64_t>(line.i1, int64_t(rect.bottom) - 1);
  if (i0 > i1) return;
  const float opacity = float(colour.alpha);
  if (mParams->mAlphaOnly) {
    Blend(line, i0, i1, base, rowBytes, [&](Pix& px, float k) { weatherblend::AlphaOnly(px, k); });
  } else if (line.inFront) {
    Blend(line, i0, i1, base, rowBytes,
          [&](Pix& px, float k) { weatherblend::Over(px, weatherblend::Weight(k, opacity, &px), colour); });
  } else {
    Blend(line, i0, i1, base, rowBytes,
          [&](Pix& px, float k) { weatherblend::Under(px, weatherblend::Weight(k, opacity, &px), colour); });
  }
}

template <class Land>
void RainPass::Blend(const Layout& line, int64_t i0, int64_t i1, uint8_t* base, long rowBytes, Land land) const {
  const float u = line.u, m = line.m, d = line.d, y1 = line.y1, y2 = line.y2, invC = line.invC;
  for (int64_t i = i0; i <= i1; ++i) {
    const float fi = float(i);
    // The ends taper over one width below the head's row and above the tail's; a row past
    // either taper gets nothing.
    const bool belowHead = fi > y1, aboveTail = fi < y2;
    const float headTaper = belowHead ? 1.0f - (fi - y1) * invC : 1.0f;
    const float tailTaper = aboveTail ? 1.0f - (y2 - fi) * invC : 1.0f;
    if (headTaper <= 0.0f || tailTaper <= 0.0f) continue;
    int64_t first = line.j0, last = line.j1;
    if (line.spans) {
      const double centre = line.centre0 + double(i) * line.centreStep;
      const double a = std::floor(centre - line.halfSpan), b = std::ceil(centre + line.halfSpan);
      if (a > double(first)) first = a > double(last) ? last + 1 : int64_t(a);
      if (b < double(last)) last = b < double(first) ? first - 1 : int64_t(b);
    }
    const float mi = m * fi;
    Pix* row = reinterpret_cast<Pix*>(base + i * rowBytes);
    for (int64_t j = first; j <= last; ++j) {
      const float q = std::fabs(u * float(j) + mi + d);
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
