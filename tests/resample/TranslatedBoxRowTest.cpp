// The one-pixel boxes of a run along one source line against ResamplePix, bit for bit: single
// boxes on lines and at columns through the source's edges, clear runs hiding odd colours,
// opaque runs, and (float build) the runs of four and eight neighbouring boxes a channel to a
// register.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ResampleTestSupport.h"
#include "platform/cpu/CpuFeatures.h"
#include "resample/area/AreaResample.h"
#include "resample/area/TranslatedBoxRow.h"

using namespace resampletest;
using arearesample::TranslatedBoxRow;

namespace {

constexpr int kWidth = 61;
constexpr int kHeight = 9;

bool SameBits(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }

// Random pixels with a clear run (its colours odd in the float build, beyond full in the
// integer ones) and an opaque run on every line.
void FillFixture(const PixWorld& world) {
  FillRandom(world, 41);
  for (int y = 0; y < kHeight; ++y) {
    Pix* const row = world.Line(y).pixels;
    for (int x = 20; x < 31; ++x) {
      Pix& p = row[x];
      p.alpha = 0;
      if constexpr (BuildTraits::kIsInteger) {
        p.green = std::numeric_limits<BuildTraits::Channel>::max();
      } else {
        const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -2.0f};
        p.red = odd[size_t(x + y) % 3];
        if (x % 4 == 0) p.alpha = -0.0f;
      }
    }
    for (int x = 40; x < 52; ++x) row[x].alpha = static_cast<BuildTraits::Channel>(kBuildWhiteLevel);
  }
}

Pix Resampled(const AreaResample& r, float x, float y) {
  Pix p = Pix::Black;
  r.ResamplePix(x + 0.5f, y + 0.5f, 0.5f, 0.5f, p);
  return p;
}

// Lines on, beside and between the 1/256 steps, through the top and bottom edges.
const float kLines[] = {-1.2f, -0.7f, -0.001f, 0.0f, 0.3f, 1.0f / 256.0f, 2.999f, 4.5f, 7.2f, 7.999f, 8.0f, 8.3f, 9.5f};

TEST(TranslatedBoxRow, SingleBoxesEqualResamplePix) {
  const PixWorld source(kWidth, kHeight);
  FillFixture(source);
  const AreaResample r(nullptr, source, true);
  std::mt19937 random(43);
  std::uniform_real_distribution<float> column(-2.0f, kWidth + 2.0f);
  std::vector<float> xs = {-1.0f, -0.5f, -0.004f, 0.0f, 0.002f, 19.6f, 20.0f, 25.37f, 30.9f, 44.5f,
                           kWidth - 1.5f, kWidth - 1.0f, kWidth - 0.999f, kWidth - 0.5f, kWidth + 0.0f};
  for (int i = 0; i < 400; ++i) xs.push_back(column(random));
  int direct = 0;
  for (const float y : kLines) {
    TranslatedBoxRow boxes;
    boxes.Start(r, y);
    direct += boxes.Direct() ? 1 : 0;
    for (const float x : xs) {
      Pix got = Pix::Black;
      boxes.Sample(x, got);
      EXPECT_TRUE(SameBits(got, Resampled(r, x, y))) << "line " << y << " column " << x;
      if (boxes.MissesSource()) {
        EXPECT_TRUE(SameBits(got, Pix::Transparent)) << "line " << y << " column " << x;
      }
    }
  }
  // Lines inside the source take the direct sums (the float build needs the vector unit).
#if !defined(KRV_BUILD_FLOAT) || defined(KRV_BOX_ROW_VECTOR)
  EXPECT_GE(direct, 6);
#endif
}

#if defined(KRV_BOX_ROW_VECTOR)

// Lane k of (alphas, reds, greens, blues) as a pixel.
template <class V>
Pix Lane(const V channels[4], int k) {
  alignas(32) float lanes[4][8];
  for (int c = 0; c < 4; ++c) std::memcpy(lanes[c], &channels[c], sizeof(V));
  return Pix{lanes[0][k], lanes[1][k], lanes[2][k], lanes[3][k]};
}

// Runs of neighbouring boxes from every column offset, lanes against single boxes: where the
// run is formed at once, every lane is ResamplePix's pixel.
TEST(TranslatedBoxRow, RunsOfFourAndEightEqualResamplePix) {
  const PixWorld source(kWidth, kHeight);
  FillFixture(source);
  const AreaResample r(nullptr, source, true);
  const float fractions[] = {0.0f, 1.0f / 256.0f, 0.37f, 0.5f, 0.9961f};
  int fours = 0, eights = 0;
  for (const float y : kLines) {
    TranslatedBoxRow boxes;
    boxes.Start(r, y);
    if (!boxes.Direct()) continue;
    for (int first = -2; first < kWidth; ++first)
      for (const float f : fractions) {
        const float x = float(first) + f;
        {
          __m128i start, missing;
          const __m128 at = _mm_add_ps(_mm_set1_ps(x), _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f));
          const int exact = _mm_movemask_ps(_mm_castsi128_ps(TranslatedBoxRow::ExactPixelBoxes(at, boxes.BoundRight(), start, missing)));
          __m128 samples[4];
          if (exact == 0xF && boxes.FourSamples(start, _mm_cvtsi128_si32(_mm_srai_epi32(start, 8)), samples)) {
            ++fours;
            for (int k = 0; k < 4; ++k)
              EXPECT_TRUE(SameBits(Lane(samples, k), Resampled(r, x + float(k), y)))
                  << "four from " << x << " line " << y << " lane " << k;
          }
        }
        if (CpuHasAvx2()) eights += [&]() __attribute__((target("avx2"))) {
          __m256i start, missing;
          const __m256 at = _mm256_add_ps(_mm256_set1_ps(x), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
          const int exact =
              _mm256_movemask_ps(_mm256_castsi256_ps(TranslatedBoxRow::ExactPixelBoxes(at, boxes.BoundRight(), start, missing)));
          __m256 samples[4];
          const int32_t column = _mm_cvtsi128_si32(_mm_srai_epi32(_mm256_castsi256_si128(start), 8));
          if (exact != 0xFF || !boxes.EightSamples(start, column, samples)) return 0;
          for (int k = 0; k < 8; ++k)
            EXPECT_TRUE(SameBits(Lane(samples, k), Resampled(r, x + float(k), y)))
                << "eight from " << x << " line " << y << " lane " << k;
          return 1;
        }();
      }
  }
  EXPECT_GT(fours, 100);
  if (CpuHasAvx2()) {
    EXPECT_GT(eights, 50);
  }
}

#endif

}  // namespace
