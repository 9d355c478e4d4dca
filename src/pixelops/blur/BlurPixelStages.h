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
#include <functional>

#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/maputil/PixelMix.h"
#include "pixelops/threshold/ColorConversionPixel.h"

namespace BlurPasses {

struct BlurPixelStages {
  static constexpr int32_t kNoConversion = -1;
  enum class Mix { kNone, kAlphaAware, kStraight };

  int32_t loadConversion = kNoConversion;  // a ColorConversionMode for each source pixel read
  // The caller's own step for each source row read, after the conversion: pixels
  // first .. end-1 of row y in `row` into `out` (both indexed as the row; row may be out).
  // It may run on several threads at once.
  std::function<void(long y, const Pix* row, long first, long end, Pix* out)> loadRows;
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
  // The caller's own last step of the finish: count finished pixels of output row y from
  // column x, in place, with the original's pixels at them. It may run on several threads
  // at once.
  std::function<void(long y, long x, Pix* row, const Pix* original, long count)> finishRows;

  static constexpr bool kActive = true;
  bool ConvertsOnLoad() const { return loadConversion != kNoConversion || loadRows != nullptr; }
  bool Finishes() const {
    return keepAlpha || keepRed || keepGreen || keepBlue || resultConversion != kNoConversion ||
           mix != Mix::kNone || finishRows != nullptr;
  }

  // The finish is the alpha-aware mix alone, keeping MixWeight() of the blur (after Prepare).
  bool OnlyMixesAlphaAware() const {
    return mix == Mix::kAlphaAware && !(keepAlpha || keepRed || keepGreen || keepBlue) &&
           resultConversion == kNoConversion && finishRows == nullptr;
  }
  float MixWeight() const { return mWeight; }

  // Pixels first .. end-1 of source row y, converted as they are read, into `out` (indexed
  // as the row); the row itself where nothing converts.
  const Pix* LoadRow(long y, const Pix* row, long first, long end, Pix* out) const {
    if (!ConvertsOnLoad()) return row;
    const Pix* converted = ConvertRow(row, first, end, out);
    if (loadRows) {
      loadRows(y, converted, first, end, out);
      return out;
    }
    return converted;
  }

  // Rows of alpha and red alone are never converted.
  template <typename S>
  const S* LoadRow(long, const S* row, long, long, S*) const {
    return row;
  }

  // A row of blurred pixels finished against the original's pixels at their places, step by
  // step over the whole row (each step the per-pixel function of its whole-image step); the
  // caller's own step is not run.
  void FinishRow(Pix* v, const Pix* o, long count) const { FinishSteps(v, o, count); }
  // The whole finish of count pixels of output row y from column x, the caller's step last.
  void FinishRowAt(long y, long x, Pix* v, const Pix* o, long count) const {
    FinishRow(v, o, count);
    if (finishRows) finishRows(y, x, v, o, count);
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
  // The conversion of the load: pixels first .. end-1 into out, or the row where none is set.
  const Pix* ConvertRow(const Pix* row, long first, long end, Pix* out) const {
    if (loadConversion == kNoConversion) return row;
#if defined(KRV_BUILD_FLOAT)
    // Float arithmetic that sums alpha and red alone never reads the other two: they are
    // not converted (the compiler drops their arithmetic).
    if (greenBlueUnused) {
      ColorConversionPixel::WithMode(loadConversion, [&](auto m) {
        for (long x = first; x < end; ++x) {
          Pix converted;
          ColorConversionPixel::ConvertPixelAs<decltype(m)::value>(row[x], converted);
          out[x] = Pix{{converted.alpha, converted.red, 0.0f, 0.0f}};
        }
      });
      return out;
    }
#endif
    ColorConversionPixel::WithMode(loadConversion, [&](auto m) {
      for (long x = first; x < end; ++x) ColorConversionPixel::ConvertPixelAs<decltype(m)::value>(row[x], out[x]);
    });
    return out;
  }

  void FinishSteps(Pix* v, const Pix* o, long count) const {
#if defined(KRV_BUILD_FLOAT)
    const bool steps = keepAlpha || keepRed || keepGreen || keepBlue || originalConversion != kNoConversion ||
                       resultConversion != kNoConversion || mix != Mix::kNone;
    if (steps && UseWideKernels() && mix != Mix::kStraight) {
      long done = 0;
      WithModeOrNone(originalConversion, [&](auto original) {
        WithModeOrNone(resultConversion, [&](auto result) {
          done = FinishEights<decltype(original)::value, decltype(result)::value>(v, o, count);
        });
      });
      v += done;
      o += done;
      count -= done;
    }
#endif
    if (keepAlpha || keepRed || keepGreen || keepBlue) {
      const bool converted = ColorConversionPixel::WithMode(originalConversion, [&](auto m) {
        for (long c = 0; c < count; ++c) {
          Pix w;
          ColorConversionPixel::ConvertPixelAs<decltype(m)::value>(o[c], w);
          Keep(v[c], w);
        }
      });
      if (!converted)
        for (long c = 0; c < count; ++c) Keep(v[c], o[c]);
    }
    ColorConversionPixel::WithMode(resultConversion, [&](auto m) {
      for (long c = 0; c < count; ++c) ColorConversionPixel::ConvertPixelAs<decltype(m)::value>(v[c], v[c]);
    });
    if (mix == Mix::kAlphaAware) {
      for (long c = 0; c < count; ++c) PixelMix::MixAlphaAware(o[c], v[c], mWeight);
    } else if (mix == Mix::kStraight) {
      for (long c = 0; c < count; ++c) PixelMix::MixNoComposite(o[c], v[c], mWeight, mLimitAlpha);
    }
  }

  void Keep(Pix& v, const Pix& w) const {
    if (keepAlpha) v.alpha = w.alpha;
    if (keepRed) v.red = w.red;
    if (keepGreen) v.green = w.green;
    if (keepBlue) v.blue = w.blue;
  }

#if defined(KRV_BUILD_FLOAT)
  // Calls f with the conversion mode as a compile-time constant, kNoConversion for a value
  // that converts nothing.
  template <typename F>
  static void WithModeOrNone(int32_t mode, F&& f) {
    if (!ColorConversionPixel::WithMode(mode, f)) f(std::integral_constant<int32_t, kNoConversion>{});
  }
  // FinishRow's steps (but a straight mix) eight pixels at a time on 256-bit registers, in
  // the same order pixel by pixel: the pixels finished (a multiple of 8).
  template <int32_t kOriginalMode, int32_t kResultMode>
  KRV_BLUR_AVX2 long FinishEights(Pix* v, const Pix* o, long count) const {
    const bool keeps = keepAlpha || keepRed || keepGreen || keepBlue;
    const __m256 kept = _mm256_castsi256_ps(_mm256_setr_epi32(-int(keepAlpha), -int(keepRed), -int(keepGreen),
                                                              -int(keepBlue), -int(keepAlpha), -int(keepRed),
                                                              -int(keepGreen), -int(keepBlue)));
    long c = 0;
    for (; c + 8 <= count; c += 8) {
      __m256 s[4], d[4];
      for (int i = 0; i < 4; ++i) {
        s[i] = _mm256_loadu_ps(&o[c + 2 * i].alpha);
        d[i] = _mm256_loadu_ps(&v[c + 2 * i].alpha);
        if (keeps) {
          __m256 w = s[i];
          if constexpr (kOriginalMode != kNoConversion) w = ColorConversionPixel::ConvertPairAs<kOriginalMode>(w);
          d[i] = _mm256_blendv_ps(d[i], w, kept);
        }
        if constexpr (kResultMode != kNoConversion) d[i] = ColorConversionPixel::ConvertPairAs<kResultMode>(d[i]);
      }
      if (mix == Mix::kAlphaAware) PixelMix::MixAlphaAwareEight(s, d, mWeight);
      for (int i = 0; i < 4; ++i) _mm256_storeu_ps(&v[c + 2 * i].alpha, d[i]);
    }
    return c;
  }
#endif

  float mWeight = 1.0f;
  bool mLimitAlpha = false;
};

// The plain blur: nothing around the passes.
struct NoPixelStages {
  static constexpr bool kActive = false;
  ImageView original;
  bool ConvertsOnLoad() const { return false; }
  bool Finishes() const { return false; }
  bool OnlyMixesAlphaAware() const { return false; }
  float MixWeight() const { return 1.0f; }
  template <typename P>
  const P* LoadRow(long, const P* row, long, long, P*) const {
    return row;
  }
  template <typename P>
  void FinishRowAt(long, long, P*, const P*, long) const {}
};

}  // namespace BlurPasses
