// The per-pixel operations of the RGB mixer: one blend mode for one pixel pair, and the
// compositing of a line pixel through the mixer's settings.
#include <cmath>

#include "pixelops/blend/BlendMath.h"
#include "pixelops/rgbmix/InFrontPixel.h"
#include "pixelops/rgbmix/RGBMix.h"

namespace {

using Math = BlendMath<Pix>;

// The modes the two-line kernels compute as they are for one pixel.
constexpr bool LineKernelMode(int mode) {
  return (mode >= kApplyMaximum && mode <= kApplyLuminosity) || mode == kApplyFiftyFiftyMix;
}

void MixAllChannels(Pix& result, const Pix& from, ApplyAmount amount) {
  result.alpha = Math::Mix(from.alpha, result.alpha, amount);
  result.red = Math::Mix(from.red, result.red, amount);
  result.green = Math::Mix(from.green, result.green, amount);
  result.blue = Math::Mix(from.blue, result.blue, amount);
}

}  // namespace

void RGBMix::SingleApplyPixel(Pix& result, const Pix& top, const Pix& bottom, PixelApplyMode mode,
                              bool fullStrength, ApplyAmount strength) const {
  result = top;
  if (LineKernelMode(mode)) {
    StdRand unused;  // none of these modes draws
    ApplyPixelLine(&bottom, &result, 1, mode, unused);
  } else if (ApplyModeGroups::IsBoost(mode)) {
    // The boost curve on the colours alone: both pixels count as opaque.
    Pix b = bottom, t = top, o;
    b.alpha = t.alpha = BuildTraits::kWhite;
    mBoostCurves[size_t(mode - kApplyBoostExpo1)]->BoostLine(&o, &t, &b, 1);
    result.red = o.red;
    result.green = o.green;
    result.blue = o.blue;
  } else {
    return;  // Normal, the light and compare modes and unknown values give the top
  }
  // Full strength is the blend itself (a + (b - a) x 1 need not give b in floating point).
  if (!fullStrength && strength < kApplyAmountFull) MixAllChannels(result, top, strength);
}

void RGBMix::Blend(Pix& blended, const Pix& top, const Pix& bottom) const {
  const float mix = mBlock.modeMix;
  if (mSingleMode) {
#if defined(KRV_BUILD_FLOAT)
    const ApplyAmount amount = mix / 256.0f;
#else
    // The mode mix is in 1/256 units; the 16-bit strength is out of 32768.
    const ApplyAmount amount = ApplyAmount(mix) * (kApplyAmountFull / 256);
#endif
    SingleApplyPixel(blended, top, bottom, mBlock.firstMode, mFullModeMix, amount);
    return;
  }
  Pix first, second;
  SingleApplyPixel(first, top, bottom, mBlock.firstMode, true, kApplyAmountFull);
  SingleApplyPixel(second, top, bottom, mBlock.secondMode, true, kApplyAmountFull);
  blended = second;
#if defined(KRV_BUILD_FLOAT)
  const float share = std::trunc(mix) / 256.0f;
  for (auto c : {&Pix::alpha, &Pix::red, &Pix::green, &Pix::blue})
    blended.*c = second.*c + (first.*c - second.*c) * share;
#else
  const int64_t amount = int64_t(mix);
  for (auto c : {&Pix::alpha, &Pix::red, &Pix::green, &Pix::blue})
    blended.*c = InFrontPixel::Store(int64_t(second.*c) + ((amount * (int64_t(first.*c) - int64_t(second.*c))) >> 8));
#endif
}

void RGBMix::MixBackPixel(Pix& out, const Pix& top, const Pix& before) const {
  if (mMixBackOpacity == 0.0f) return;
#if defined(KRV_BUILD_FLOAT)
  Pix target = before;
  if (!mNegativeMixBack) InFrontPixel::PlainOver(target, top, top.alpha);
  const float w = std::trunc(mMixBackOpacity) / 256.0f;
  if (w >= 1.0f) {
    out = target;  // exactly the target: a full mix back restores the pixel as it was
    return;
  }
  for (auto c : {&Pix::alpha, &Pix::red, &Pix::green, &Pix::blue}) out.*c += (target.*c - out.*c) * w;
#else
  const Pix target = mNegativeMixBack ? before : InFrontPixel::PlainComposite(top, top.alpha, before);
  const int64_t m = int64_t(mMixBackOpacity);
  for (auto c : {&Pix::alpha, &Pix::red, &Pix::green, &Pix::blue})
    out.*c = InFrontPixel::Store(int64_t(out.*c) + ((m * (int64_t(target.*c) - int64_t(out.*c))) >> 8));
#endif
}

void RGBMix::CompositePixel(Pix& out, const Pix& top, const Pix& bottom) const {
  Pix blended;
  Blend(blended, top, bottom);
  InFrontPixel::Composite(out, blended, top, bottom, mPipeline.Active() ? &mPipeline : nullptr);
  MixBackPixel(out, top, bottom);
}

#if defined(KRV_BUILD_FLOAT)
void RGBMix::MixRGBOverOpaqueLookup(const Pix& bottom, const Pix& blended, Pix& out, float fraction) const {
  InFrontPixel::MixRGBOverOpaque(mPipeline, bottom, blended, out, fraction);
}

void RGBMix::MixPixelInFrontTVQLookup(Pix& result, const Pix& blended, const Pix& top, const Pix& bottom) const {
  InFrontPixel::Composite(result, blended, top, bottom, &mPipeline);
}
#endif
