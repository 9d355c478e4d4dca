// The blur's forms on 256-bit registers against the one-pixel forms they stand for, bit for
// bit: four stored pixels in one go against one at a time, and the finish of a row (restores,
// YIQ conversions, alpha-aware mix) eight pixels at a time against pixel by pixel and step by
// step. The values include transparent, opaque, partial and over-full alphas, sums below the
// transparency threshold and, where the build's pixels can hold them, NaN and infinities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "OddPixels.h"
#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/blur/BlurPixelStages.h"
#include "pixelops/threshold/ColorConversion.h"
#include "platform/cpu/CpuFeatures.h"

namespace {

using Arith = BlurPasses::FloatArith<Pix>;
using OddPixels::kInf;
using OddPixels::kNaN;
using OddPixels::OddPixels;

bool SameBits(__m128 a, __m128 b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
using OddPixels::SameBits;

// Alpha sums around the arithmetic's limits, in units of its weights' sum.
std::vector<double> AlphaSums(const Arith& arith) {
  const double norm = 1.0 / arith.invNorm, white = Arith::kWhite;
  return {0.0,
          -0.0,
          -0.25 * white * norm,
          arith.threshold * norm,
          arith.threshold * norm * 1.5,
          0.3 * white * norm,
          white * norm,
          std::nextafter(white * norm, 0.0),
          std::nextafter(white * norm, kInf),
          1.7 * white * norm,
          kInf,
          -kInf,
          kNaN};
}

// The pixels of four sums (alpha first) stored four at once and one at a time, plain and
// premultiplied.
struct FourStored {
  __m128 four[4], fourPremultiplied[4], one[4], onePremultiplied[4];
};
#include "platform/cpu/Avx2Begin.h"
FourStored StoreFour(const Arith& arith, const double values[4][4]) {
  FourStored out;
  alignas(32) __m256d sums[4];
  for (int k = 0; k < 4; ++k) sums[k] = _mm256_loadu_pd(values[k]);
  arith.StoreLanes4(sums, out.four);
  arith.StoreLanes4<true>(sums, out.fourPremultiplied);
  for (int k = 0; k < 4; ++k) {
    out.one[k] = arith.StoreLanesWide(sums[k]);
    out.onePremultiplied[k] = Arith::Premultiply(out.one[k]);
  }
  return out;
}
#include "platform/cpu/Avx2End.h"

TEST(BlurVectorForms, FourStoredPixelsAreThoseOfOneAtATime) {
  if (!CpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> unit(-0.2, 1.3);
  const double colours[] = {kNaN, kInf, -kInf, 0.0, -0.0};
  for (BlurShape shape : {BlurShape::kBox, BlurShape::kTriangle})
    for (float radius : {0.4f, 7.4478185f, 34.0f}) {
      const Arith arith = BlurPasses::FloatArithOf<Pix>(shape, BlurPasses::Split(radius));
      const std::vector<double> alphas = AlphaSums(arith);
      const double norm = 1.0 / arith.invNorm;
      // Every alpha sum in every one of the four places, beside others.
      for (size_t i = 0; i < alphas.size(); ++i)
        for (int place = 0; place < 4; ++place) {
          double sums[4][4];
          for (int k = 0; k < 4; ++k) {
            sums[k][0] = k == place ? alphas[i] : alphas[(i + 3 * size_t(k) + 1) % alphas.size()];
            for (int c = 1; c < 4; ++c) sums[k][c] = unit(rng) * Arith::kWhite * norm;
            if (k == place) sums[k][1 + i % 3] = colours[i % 5];  // an odd colour beside each alpha in turn
          }
          const FourStored got = StoreFour(arith, sums);
          for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(SameBits(got.four[k], got.one[k])) << "alpha sum " << i << " in place " << place << ", pixel " << k;
            ASSERT_TRUE(SameBits(got.fourPremultiplied[k], got.onePremultiplied[k]))
                << "premultiplied, alpha sum " << i << " in place " << place << ", pixel " << k;
          }
        }
    }
}

// Finishes of every kind: channels kept from the original, converted first or not, each
// conversion both ways in both forms, the result converted, the alpha-aware mix or none.
struct FinishCase {
  int32_t originalConversion;
  bool keepAlpha, keepRed, keepGreen, keepBlue;
  int32_t resultConversion;
  bool mixes;
};
constexpr int32_t kNone = BlurPasses::BlurPixelStages::kNoConversion;
const FinishCase kFinishes[] = {
    {kNone, false, false, false, false, kNone, true},
    {kRGBtoYIQObsolete, false, false, true, true, kYIQtoRGBObsolete, true},  // Chroma Luma's luminance
    {kRGBtoYIQ, true, false, true, true, kYIQtoRGB, true},                   // Blur's luminance
    {kYIQtoRGB, false, true, false, false, kRGBtoYIQObsolete, false},
    {kYIQtoRGBObsolete, true, true, true, false, kRGBtoYIQ, true},
    {kNone, true, false, false, false, kNone, true},
    {kNone, false, false, false, false, kYIQtoRGBObsolete, false},
};

TEST(BlurVectorForms, FinishOfARowEightPixelsAtATimeIsThatOfOnePixelAtATime) {
  for (const FinishCase& f : kFinishes)
    for (float amount : {64.0f, 1.0f, 255.0f})
      for (long length : {1L, 7L, 8L, 9L, 19L, 243L}) {
        const std::vector<Pix> original = OddPixels(size_t(length), unsigned(length) + 11);
        const std::vector<Pix> blurred = OddPixels(size_t(length), unsigned(length) + 97);
        BlurPasses::BlurPixelStages stages;
        stages.originalConversion = f.originalConversion;
        stages.keepAlpha = f.keepAlpha;
        stages.keepRed = f.keepRed;
        stages.keepGreen = f.keepGreen;
        stages.keepBlue = f.keepBlue;
        stages.resultConversion = f.resultConversion;
        if (f.mixes) stages.mix = BlurPasses::BlurPixelStages::Mix::kAlphaAware;
        stages.mixAmount = amount;
        stages.Prepare();
        std::vector<Pix> wide = blurred, plain = blurred;
        BlurPasses::AllowWideVectorsForTesting(false);
        stages.FinishRow(plain.data(), original.data(), length);
        BlurPasses::AllowWideVectorsForTesting(true);
        stages.FinishRow(wide.data(), original.data(), length);
        for (long c = 0; c < length; ++c)
          ASSERT_TRUE(SameBits(wide[size_t(c)], plain[size_t(c)]))
              << "finish " << (&f - kFinishes) << " amount " << amount << " length " << length << " at " << c;
      }
}

}  // namespace
