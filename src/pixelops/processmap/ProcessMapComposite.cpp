// Strip kind 2 of the process map: one flat colour laid over a destination image, each map
// value the strength, as a plain mix or through an apply mode.
#include <algorithm>
#include <cstdint>

#include "pixelops/processmap/ApplyPixelColor.h"
#include "pixelops/processmap/ProcessMap.h"
#include "image/PixWorld.h"
#include "pixelops/blend/ApplyPixelLine.h"
#include "pixelops/boost/Boost.h"

namespace {

// Modes without a formula here leave the whole strip as it is.
bool ComposesColour(int32_t mode) {
  return (mode >= kApplyMaximum && mode <= kApplyLuminosity) || (mode >= kApplyBoostExpo1 && mode <= kApplyFiftyFiftyMix);
}

std::unique_ptr<Boost> MakeBoost(int32_t mode) {
  switch (mode) {
    case kApplyBoostExpo1:
    case kApplyBoostExpo2: return std::make_unique<BoostExponential>(PixelApplyMode(mode));
    case kApplyBoostEqPowerPlus: return std::make_unique<BoostEqualPowerPositive>();
    case kApplyBoostEqPowerMinus: return std::make_unique<BoostEqualPowerNegative>();
    default: return std::make_unique<Boost>(kApplyBoostBias, 256.0f);
  }
}

// The mode's result with the destination on top and the colour below; alpha is the
// destination's except where the mode's own alpha rule says otherwise.
Pix ModeResult(const Pix& top, const Pix& colour, int32_t mode, const Boost* boost) {
  Pix m = top;
  if (mode == kApplyColor) {
    ApplyPixelColor(m, colour);
  } else if (boost != nullptr) {
    // The boost curve on the colours alone: both pixels count as opaque.
    Pix t = top, c = colour, o;
    t.alpha = c.alpha = BuildTraits::kWhite;
    boost->BoostLine(&o, &t, &c, 1);
    m.red = o.red, m.green = o.green, m.blue = o.blue;
  } else {
    StdRand unused;  // none of these modes draws
    ApplyPixelLine(&colour, &m, 1, PixelApplyMode(mode), unused);
  }
  return m;
}

#if !defined(KRV_BUILD_FLOAT)
using Channel = BuildTraits::Channel;
Channel Store(int64_t v) { return Channel(std::clamp<int64_t>(v, 0, BuildTraits::kWhite)); }
// A setting on its integer scale, limited to 0..full (NaN as 0).
int64_t Level(float v, float full) { return v > 0.0f ? int64_t(std::min(v, full)) : 0; }
// a + (b - a) x s / 2^shift for every channel of a.
void MoveToward(Pix& a, const Pix& b, int64_t s, int shift) {
  for (auto c : {&Pix::alpha, &Pix::red, &Pix::green, &Pix::blue})
    a.*c = Store(int64_t(a.*c) + ((int64_t(b.*c) - int64_t(a.*c)) * s >> shift));
}
#endif

}  // namespace

void ProcessMap::SetCompositeColor(const PixWorld* destination, const ProcessMap* second, float opacity,
                                   const Pix& colour, int32_t applyMode, bool modeFlag, float modeMix) {
  mCompositeDestination = destination;
  mCompositeSecond = second;
  mCompositeOpacity = opacity;
  mCompositeColour = colour;
  mApplyMode = applyMode;
  mModeFlag = modeFlag;
  mModeMix = modeMix;
  CheckCompositeSizes();
  if (modeFlag && applyMode >= kApplyBoostExpo1 && applyMode <= kApplyBoostBias) {
    std::unique_ptr<Boost>& boost = mBoosts[applyMode - kApplyBoostExpo1];
    if (!boost) boost = MakeBoost(applyMode);
  }
}

void ProcessMap::CheckCompositeSizes() const {
  const PixWorld* d = mCompositeDestination;
  if (d == nullptr || d->GetBaseAddress() == nullptr || d->GetWidth() < mColumns || d->GetHeight() < mRows)
    throw kProcessMapSizeErr;
  if (mCompositeSecond != nullptr && (mCompositeSecond->Columns() < mColumns || mCompositeSecond->Rows() < mRows))
    throw kProcessMapSizeErr;
}

void ProcessMap::CompositeColorOver() {
  CheckCompositeSizes();
  RunStrips(kCompositeColorStrip);
}

void ProcessMap::CompositeColorOverStrip(LongRect& strip) {
  CheckCompositeSizes();
  const bool apply = mModeFlag;
  if (apply && !ComposesColour(mApplyMode)) return;
  const Boost* boost =
      mApplyMode >= kApplyBoostExpo1 && mApplyMode <= kApplyBoostBias ? mBoosts[mApplyMode - kApplyBoostExpo1].get() : nullptr;
  if (apply && mApplyMode >= kApplyBoostExpo1 && mApplyMode <= kApplyBoostBias && boost == nullptr) return;
  const Pix& c = mCompositeColour;
  const int top = std::max<int>(strip.top, 0), bottom = std::min<int>(strip.bottom, mRows);
  for (int y = top; y < bottom; ++y) {
    const MapCell* map = Row(y);
    const MapCell* second = mCompositeSecond != nullptr ? mCompositeSecond->Row(y) : nullptr;
    Pix* d = mCompositeDestination->Line(y).pixels;
    for (int x = 0; x < mColumns; ++x) {
      const MapCell m = map[x];
      const MapCell n = second != nullptr ? second[x] : kMapCellFull;
#if defined(KRV_BUILD_FLOAT)
      if (!apply) {
        // The second map only gates, and an opacity of full or more does not raise the strength.
        if (m == 0 || n == 0) continue;
        const float s = mCompositeOpacity < 1.0f ? m * mCompositeOpacity : m;
        for (auto ch : {&Pix::alpha, &Pix::red, &Pix::green, &Pix::blue}) d[x].*ch += (c.*ch - d[x].*ch) * s;
        continue;
      }
      if (m * n == 0 || mCompositeOpacity == 0) continue;
      const float s = m * n * mCompositeOpacity;
      const Pix mode = ModeResult(d[x], c, mApplyMode, boost);
      Pix blended = mode;
      for (auto ch : {&Pix::red, &Pix::green, &Pix::blue}) blended.*ch = c.*ch + (mode.*ch - c.*ch) * mModeMix;
      if (s >= 1.0f) {
        d[x] = blended;
      } else {
        for (auto ch : {&Pix::alpha, &Pix::red, &Pix::green, &Pix::blue}) d[x].*ch += (blended.*ch - d[x].*ch) * s;
      }
#else
      const int64_t opacity = Level(mCompositeOpacity, 4096.0f);
      if (!apply) {
        if (m == 0 || n == 0) continue;
        const int64_t s = opacity < 4096 ? (int64_t(m) * opacity) >> 12 : int64_t(m);
        MoveToward(d[x], c, s, 10);
        continue;
      }
      const int64_t gated = n >= kMapCellFull ? int64_t(m) : (int64_t(m) * n) >> 10;
      if (gated == 0 || opacity == 0) continue;
      const int64_t s = opacity >= 4096 ? gated : (gated * opacity) >> 12;
      const Pix mode = ModeResult(d[x], c, mApplyMode, boost);
      Pix blended = mode;
      const int64_t f = Level(mModeMix, 256.0f);
      if (f < 256) {
        for (auto ch : {&Pix::red, &Pix::green, &Pix::blue})
          blended.*ch = Store(int64_t(c.*ch) + ((int64_t(mode.*ch) - int64_t(c.*ch)) * f >> 8));
      }
      if (s >= kMapCellFull) {
        d[x] = blended;
      } else {
        MoveToward(d[x], blended, s, 10);
      }
#endif
    }
  }
}
