// Per-pixel steps a fused blur runs around its two passes, so that a filter's colour
// conversions, channel restores and final mix happen while the pixels are in cache instead of
// as whole-image passes of their own. Each source pixel may be converted as the blur reads
// it; each blurred pixel may be finished, before it is written, against the pixel at its
// place in an original image (the destination's size): channels taken back from the
// original (converted first when asked), a conversion of the result, then a mix toward the
// original. Every step is the per-pixel function of the whole-image step it stands for, in
// the same order, so the pixels are those of the separate steps.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "pixelops/maputil/PixelMix.h"
#include "pixelops/threshold/ColorConversionPixel.h"

namespace BlurPasses {

struct BlurPixelStages {
  static constexpr int32_t kNoConversion = -1;
  enum class Mix { kNone, kAlphaAware, kStraight };

  int32_t loadConversion = kNoConversion;  // a ColorConversionMode for each source pixel read
  // The blurred green and blue are not wanted (this finish, or a later stage's, takes them
  // from the original): the float build then sums alpha and red only.
  bool greenBlueUnused = false;
  // The finish. The original's view is set by the blur from the world it is given.
  ImageView original;
  int32_t originalConversion = kNoConversion;  // before channels are taken from the original
  bool keepAlpha = false, keepRed = false, keepGreen = false, keepBlue = false;
  int32_t resultConversion = kNoConversion;
  Mix mix = Mix::kNone;
  float mixAmount = 0.0f;  // as the whole-image mixes take it: 256 is the original

  static constexpr bool kActive = true;
  bool Finishes() const {
    return keepAlpha || keepRed || keepGreen || keepBlue || resultConversion != kNoConversion || mix != Mix::kNone;
  }

  Pix Load(const Pix& p) const {
    if (loadConversion == kNoConversion) return p;
    Pix out = p;
    ColorConversionPixel::ConvertPixel(loadConversion, p, out);
    return out;
  }

  void Finish(Pix& v, const Pix& o) const {
    if (keepAlpha || keepRed || keepGreen || keepBlue) {
      Pix w = o;
      if (originalConversion != kNoConversion) ColorConversionPixel::ConvertPixel(originalConversion, o, w);
      if (keepAlpha) v.alpha = w.alpha;
      if (keepRed) v.red = w.red;
      if (keepGreen) v.green = w.green;
      if (keepBlue) v.blue = w.blue;
    }
    if (resultConversion != kNoConversion) {
      const Pix blurred = v;
      ColorConversionPixel::ConvertPixel(resultConversion, blurred, v);
    }
    if (mix == Mix::kAlphaAware) {
      PixelMix::MixAlphaAware(o, v, mWeight);
    } else if (mix == Mix::kStraight) {
      PixelMix::MixNoComposite(o, v, mWeight, mLimitAlpha);
    }
  }

  // The mix's weight, worked out once as the whole-image mixes do; an alpha-aware mix whose
  // weight lies outside 0 .. 1, or an amount of 0, mixes nothing.
  void Prepare() {
    if (keepGreen && keepBlue) greenBlueUnused = true;
    mWeight = PixelMix::ResultWeight(mixAmount);
    mLimitAlpha = !(mWeight >= 0.0f && mWeight <= 1.0f);
    if (mixAmount == 0.0f || (mix == Mix::kAlphaAware && mLimitAlpha)) mix = Mix::kNone;
  }

 private:
  float mWeight = 1.0f;
  bool mLimitAlpha = false;
};

// The plain blur: nothing around the passes.
struct NoPixelStages {
  static constexpr bool kActive = false;
  ImageView original;
  bool Finishes() const { return false; }
  template <typename P>
  const P& Load(const P& p) const {
    return p;
  }
  template <typename P>
  void Finish(P&, const P&) const {}
};

}  // namespace BlurPasses
