#include "filters/particle/rain/RainPass.h"

#include <algorithm>
#include <cmath>

#include "filters/particle/common/WeatherBlend.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "platform/math/Saturate.h"

namespace RainFilterNS {

namespace {

// v wrapped into [0, 50]: the box repeats every 50 units on each axis.
float Wrap50(float v) { return v >= 0.0f ? std::fmod(v, 50.0f) : 50.0f - std::fmod(-v, 50.0f); }

int64_t FloorOf(float v) { return TruncateToInt32(std::floor(double(v))); }

constexpr double kBoxPerDraw = 50.0 / 32768.0;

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
    : BaseGenericXYPass(&source, &destination, host), mParams(&params), mCopyRows(copyRows) {}

RainPass::~RainPass() = default;

void RainPass::RenderBlock(ShortRect& rect, int32_t) {
  if (mCopyRows) mSource->CopyRowsTo(*mDestination, rect.top, rect.bottom);
  const RainParams& p = *mParams;
  const bool image = mDestination->GetBaseAddress() != nullptr;
  const int32_t w = image ? mDestination->GetWidth() : 0;
  const int32_t h = image ? mDestination->GetHeight() : 0;
  const float count = DrawableDrops(p.mDropCount);
  if (!(count >= 1.0f) || w <= 0 || h <= 0) return;
  const RainView view = ViewOf(p, w, h);
  uint32_t state = uint32_t(p.mSeed) + 1024u;
  for (int64_t i = 1; float(i) <= count; ++i) {
    int32_t r[5];
    for (int32_t& v : r) {
      state = state * 1103515245u + 12345u;
      v = int32_t((state >> 16) & 0x7FFF);
    }
    const Streak s = PlaceDrop(p, view, r);
    if (s.drawn) SubDrawDroppy(s.width, s.headX, s.headY, s.tailX, s.tailY, s.inFront, p.mDrawColor, rect);
    if ((i & kRainPollMask) == 0 && mHost != nullptr && mHost->ProgressReport(0, 0, true)) return;
  }
}

void RainPass::SubDrawDroppy(float c, float x1, float y1, float x2, float y2, bool inFront, const Pix& colour,
                             const ShortRect& rect) const {
  const float ex = x1 - x2, ey = y1 - y2;
  const float len = std::sqrt(ex * ex + ey * ey);
  if (!(len > 0.0f)) return;
  float invC = 1.0f, margin = 2.0f;
  if (c >= 1.0f) {
    invC = 1.0f / c;
    margin = float(TruncateToInt32(double(c + 1.0f)));
  } else {
    c = 1.0f;
  }
  const float cl = c * len;
  const float u = (y2 - y1) / cl;
  const float m = (x1 - x2) / cl;
  const float d = -(m * y1 + u * x1);
  // The streak's box, widened by the margin, where it meets the band.
  const int64_t j0 = std::max<int64_t>(FloorOf(std::min(x1, x2) - margin), rect.left);
  const int64_t j1 = std::min<int64_t>(FloorOf(std::max(x1, x2) + margin) + 1, int64_t(rect.right) - 1);
  const int64_t i0 = std::max<int64_t>(FloorOf(std::min(y1, y2) - margin), rect.top);
  const int64_t i1 = std::min<int64_t>(FloorOf(std::max(y1, y2) + margin) + 1, int64_t(rect.bottom) - 1);
  if (j0 > j1 || i0 > i1) return;
  const float opacity = float(colour.alpha);
  for (int64_t i = i0; i <= i1; ++i) {
    const float fi = float(i);
    // The ends taper over one width below the head's row and above the tail's; a row past
    // either taper gets nothing.
    const bool belowHead = fi > y1, aboveTail = fi < y2;
    const float headTaper = belowHead ? 1.0f - (fi - y1) * invC : 1.0f;
    const float tailTaper = aboveTail ? 1.0f - (y2 - fi) * invC : 1.0f;
    if (headTaper <= 0.0f || tailTaper <= 0.0f) continue;
    const float mi = m * fi;
    Pix* row = mDestination->Line(int(i)).pixels;
    for (int64_t j = j0; j <= j1; ++j) {
      const float q = std::fabs(u * float(j) + mi + d);
      if (!(q < 1.0f)) continue;
      float k = 1.0f - q;
      if (belowHead) k *= headTaper;
      if (aboveTail) k *= tailTaper;
      if (!(k > 0.0f)) continue;
      Pix& px = row[j];
      if (mParams->mAlphaOnly) {
        weatherblend::AlphaOnly(px, k);
      } else if (inFront) {
        weatherblend::Over(px, weatherblend::Weight(k, opacity, &px), colour);
      } else {
        weatherblend::Under(px, weatherblend::Weight(k, opacity, &px), colour);
      }
    }
  }
}

}  // namespace RainFilterNS
