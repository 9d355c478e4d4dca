#include <gtest/gtest.h>

#include "resample/ResamplingServices.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "ResampleTestSupport.h"
#include "image/XIImageNative.h"
#include "resample/area/AreaResample.h"
#include "resample/area/TransparencySurvey.h"

using namespace resampletest;

namespace {

const Pix kRed = MakePixel(1, 1, 0, 0);
const Pix kGreenClear = MakePixel(0, 0, 1, 0);

Pix Sample(const AreaResample& r, float x, float y, float hw, float hh) {
  Pix out = MakePixel(0.5, 0.5, 0.5, 0.5);  // the call must overwrite it
  r.ResamplePix(x, y, hw, hh, out);
  return out;
}

TEST(AreaResample, FootprintsWhollyOutsideAreTransparent) {
  PixWorld source(8, 6);
  FillWith(source, kRed);
  AreaResample r(nullptr, source, true);
  const struct {
    float x, y;
  } outside[] = {{-1.6f, 3}, {9.6f, 3}, {4, -1.6f}, {4, 7.6f}, {-40, -40}, {1e30f, 2}, {-1e30f, 2}};
  for (const auto& o : outside) {
    EXPECT_TRUE(Same(Sample(r, o.x, o.y, 0.5f, 0.5f), Pix::Transparent)) << o.x << "," << o.y;
  }
}

TEST(AreaResample, PositionsThatAreNotNumbersAreTransparent) {
  PixWorld source(8, 6);
  FillWith(source, kRed);
  AreaResample r(nullptr, source, true);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(Same(Sample(r, nan, 2, 0.5f, 0.5f), Pix::Transparent));
  EXPECT_TRUE(Same(Sample(r, 2, nan, 0.5f, 0.5f), Pix::Transparent));
  EXPECT_TRUE(Same(Sample(r, std::numeric_limits<float>::infinity(), 2, 0.5f, 0.5f), Pix::Transparent));
  // A half-size that is not a number samples about one pixel.
  EXPECT_TRUE(Same(Sample(r, 2.5f, 2.5f, nan, nan), kRed));
}

TEST(AreaResample, PixelCentresWithUnitFootprintReturnTheSourcePixel) {
  PixWorld source(7, 5);
  FillRandom(source, 11);
  AreaResample r(nullptr, source, true);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const Pix want = At(source, x, y);
      const Pix got = Sample(r, x + 0.5f, y + 0.5f, 0.5f, 0.5f);
      // The last column and row take the edge walk; both paths give the pixel back (the
      // integer builds exactly, the float build to rounding of colour × alpha / alpha).
      if (want.alpha == 0) {
        EXPECT_EQ(got.alpha, 0) << x << "," << y;
      } else if (BuildTraits::kIsInteger || want.alpha == 1) {
        EXPECT_TRUE(Same(got, want)) << x << "," << y;
      } else {
        ExpectNear(got, ToFractions(want), "pixel centre");
        EXPECT_EQ(got.alpha, want.alpha);
      }
    }
}

TEST(AreaResample, StraddlingAnEdgeGivesHalfAlphaAndTheInsideColour) {
  PixWorld source(8, 8);
  const Pix colour = MakePixel(1, 0.25, 0.5, 0.75);
  FillWith(source, colour);
  AreaResample r(nullptr, source, true);
  const struct {
    float x, y;
  } straddles[] = {{8, 4}, {0, 4}, {4, 0}, {4, 8}};
  for (const auto& s : straddles) {
    ExpectNear(Sample(r, s.x, s.y, 1, 1), Fractions{0.5, 0.25, 0.5, 0.75}, "straddle");
  }
}

TEST(AreaResample, OpaqueRegionGivesAlphaExactlyFull) {
  PixWorld source(20, 20);
  FillRandom(source, 3);
  for (int y = 4; y < 16; ++y)
    for (int x = 4; x < 16; ++x) {
      Pix p = At(source, x, y);
      p.alpha = MakePixel(1, 0, 0, 0).alpha;
      At(source, x, y) = p;
    }
  AreaResample r(nullptr, source, true);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> position(7.0f, 13.0f), half(0.1f, 2.9f);
  for (int i = 0; i < 200; ++i) {
    const Pix got = Sample(r, position(random), position(random), half(random), half(random));
    EXPECT_EQ(got.alpha, MakePixel(1, 0, 0, 0).alpha);
  }
}

TEST(AreaResample, TransparentPixelsGiveNeitherColourNorAlpha) {
  PixWorld source(2, 1);
  At(source, 0, 0) = kRed;
  At(source, 1, 0) = kGreenClear;
  AreaResample r(nullptr, source, true);
  const Pix got = Sample(r, 1.0f, 0.5f, 1.0f, 0.5f);
  ExpectNear(got, Fractions{0.5, 1, 0, 0}, "red beside clear green");
  EXPECT_EQ(got.green, 0);

  PixWorld clear(3, 3);
  FillWith(clear, kGreenClear);
  AreaResample c(nullptr, clear, true);
  EXPECT_TRUE(Same(Sample(c, 1.5f, 1.5f, 1.2f, 1.2f), Pix::Transparent));
}

TEST(AreaResample, NeighboursWeightedByOverlap) {
  // x = 10.3 with half width 0.5: columns 9 and 10 weigh 52/256 and 204/256.
  PixWorld source(12, 1);
  FillWith(source, MakePixel(1, 0, 0, 0));
  At(source, 9, 0) = MakePixel(1, 1, 0, 0);
  At(source, 10, 0) = MakePixel(1, 0, 1, 0);
  AreaResample r(nullptr, source, true);
  ExpectNear(Sample(r, 10.3f, 0.5f, 0.5f, 0.5f), Fractions{1, 52.0 / 256, 204.0 / 256, 0}, "x 10.3");
}

TEST(AreaResample, NarrowFootprintsWidenToOnePixel) {
  // 100 units wide, centred on column 1, grows by 78 each side to exactly that column.
  PixWorld source(3, 1);
  At(source, 0, 0) = MakePixel(1, 1, 0, 0);
  At(source, 1, 0) = MakePixel(1, 0, 1, 0);
  At(source, 2, 0) = MakePixel(1, 0, 0, 1);
  AreaResample r(nullptr, source, true);
  EXPECT_TRUE(Same(Sample(r, 1.5f, 0.5f, 100.0f / 512.0f, 0.5f), At(source, 1, 0)));
  EXPECT_TRUE(Same(Sample(r, 1.5f, 0.5f, 0.0f, 0.0f), At(source, 1, 0)));
}

TEST(AreaResample, HalfSizesAboveEightActAsEight) {
  PixWorld source(40, 40);
  FillRandom(source, 17);
  AreaResample r(nullptr, source, true);
  const float points[][2] = {{20, 20}, {3, 5}, {38.7f, 12.2f}, {-4, 20}};
  for (const auto& p : points) {
    EXPECT_TRUE(Same(Sample(r, p[0], p[1], 100, 100), Sample(r, p[0], p[1], 8, 8)));
    EXPECT_TRUE(Same(Sample(r, p[0], p[1], 8.01f, 30), Sample(r, p[0], p[1], 8, 8)));
  }
}

// Random positions and half-sizes (some above the clamp, some below one pixel, some across
// the edges) against the overlap reference.
TEST(AreaResample, RandomFootprintsEqualTheBruteForceAverage) {
  PixWorld source(23, 17);
  FillRandom(source, 2024);
  AreaResample r(nullptr, source, true);
  std::mt19937 random(99);
  std::uniform_real_distribution<float> px(-12.0f, 35.0f), py(-12.0f, 29.0f), half(0.0f, 10.0f), small(0.0f, 0.6f);
  for (int i = 0; i < 4000; ++i) {
    const float x = px(random), y = py(random);
    const float hw = i % 3 == 0 ? small(random) : half(random);
    const float hh = i % 5 == 0 ? small(random) : half(random);
    int64_t x0, x1, y0, y1;
    const Pix got = Sample(r, x, y, hw, hh);
    if (!FootprintOf(source, x, y, hw, hh, x0, x1, y0, y1)) {
      EXPECT_TRUE(Same(got, Pix::Transparent));
      continue;
    }
    SCOPED_TRACE(testing::Message() << "x " << x << " y " << y << " hw " << hw << " hh " << hh);
    ExpectNear(got, ReferenceArea(source, x0, x1, y0, y1), "random footprint");
  }
}

float SurveyAllClear(const PixWorld&, int) { return 100.0f; }
float SurveyNoneClear(const PixWorld&, int) { return 0.0f; }

TEST(AreaResample, SurveyChoosesTheSparseMode) {
  PixWorld source(4, 4);
  FillWith(source, kRed);
  SetTransparentPercentageFunction(nullptr);
  EXPECT_EQ(AreaResample(nullptr, source, false).GetSamplingMode(), kLayerNormal);
  SetTransparentPercentageFunction(SurveyAllClear);
  EXPECT_EQ(AreaResample(nullptr, source, false).GetSamplingMode(), kLayerSparse);
  EXPECT_EQ(AreaResample(nullptr, source, true).GetSamplingMode(), kLayerNormal);
  SetTransparentPercentageFunction(SurveyNoneClear);
  EXPECT_EQ(AreaResample(nullptr, source, false).GetSamplingMode(), kLayerNormal);
  SetTransparentPercentageFunction(nullptr);
}

// The measure installed with the resampling services is the pixel-map utility's survey.
TEST(AreaResample, TheInstalledSurveyMeasuresTheSource) {
  InstallResamplingServices();
  PixWorld clear(64, 64);
  FillWith(clear, kGreenClear);
  EXPECT_EQ(AreaResample(nullptr, clear, false).GetSamplingMode(), kLayerSparse);
  PixWorld opaque(64, 64);
  FillWith(opaque, kRed);
  EXPECT_EQ(AreaResample(nullptr, opaque, false).GetSamplingMode(), kLayerNormal);
  SetTransparentPercentageFunction(nullptr);
}

TEST(AreaResample, SparseModeSkipsFootprintsWhoseProbesAreClear) {
  PixWorld source(9, 9);
  FillWith(source, kGreenClear);
  At(source, 2, 3) = kRed;  // under the footprint, but not a probe
  SetTransparentPercentageFunction(SurveyAllClear);
  AreaResample sparse(nullptr, source, false);
  SetTransparentPercentageFunction(nullptr);
  AreaResample normal(nullptr, source, true);
  // Footprint columns 1..5, rows 1..5: corners and centre (3, 3) clear.
  EXPECT_TRUE(Same(Sample(sparse, 3.5f, 3.5f, 2.4f, 2.4f), Pix::Transparent));
  EXPECT_GT(Sample(normal, 3.5f, 3.5f, 2.4f, 2.4f).alpha, 0);
  // An opaque probe pixel lets the sampling run as normal.
  At(source, 1, 1) = kRed;
  EXPECT_TRUE(Same(Sample(sparse, 3.5f, 3.5f, 2.4f, 2.4f), Sample(normal, 3.5f, 3.5f, 2.4f, 2.4f)));
  // Wholly outside stays transparent in both modes.
  EXPECT_TRUE(Same(Sample(sparse, -5, 3, 0.5f, 0.5f), Pix::Transparent));
}

TEST(AreaResample, SourceWithoutPixelsOfThisDepthSamplesTransparent) {
  PixWorld empty;
  AreaResample r(nullptr, empty, true);
  EXPECT_TRUE(Same(Sample(r, 0.5f, 0.5f, 0.5f, 0.5f), Pix::Transparent));
  EXPECT_TRUE(Same(Sample(r, -0.5f, 0.5f, 3, 3), Pix::Transparent));

  // Storage of another depth is never read as this build's pixels.
  const long otherDepth = kBuildBitsPerPixel == 32 ? 64 : 32;
  XIImageNative storage(otherDepth, 6, 6);
  std::memset(storage.GetBaseAddress(), 0xFF, size_t(storage.GetRowBytes()) * 6);
  PixWorld foreign(static_cast<const XIImage*>(&storage));
  AreaResample f(nullptr, foreign, true);
  EXPECT_EQ(f.PixelWidth(), 0);
  EXPECT_TRUE(Same(Sample(f, 3, 3, 2, 2), Pix::Transparent));
}

}  // namespace

// Rows kept as opaque are summed without weighting: the same bits as the weighted sums for
// footprints of every size inside and across the edges, on rows wholly opaque (with colours
// below 0, above 1, negative zeros, infinities and not a number) and on rows that hold a
// single pixel of another alpha.
TEST(AreaResample, KeptRowOpacityGivesTheWeightedSumsBits) {
  constexpr int kW = 61, kH = 47;
  PixWorld source(kW, kH);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> colour(-0.25, 1.25);
  const double odd[] = {-0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Pix p = MakePixel(1, colour(rng), colour(rng), colour(rng));
      if (!BuildTraits::kIsInteger && (x * 7 + y * 3) % 97 == 0) p.green = decltype(p.green)(odd[(x + y) % 4]);
      source.Line(y).pixels[x] = p;
    }
  // Rows 10, 20 and 30 each hold one pixel that is not opaque.
  const double alphas[] = {0.5, 0.0, 0.999};
  for (int i = 0; i < 3; ++i) source.Line(10 * (i + 1)).pixels[7 + 13 * i].alpha = MakePixel(alphas[i], 0, 0, 0).alpha;
  AreaResample weighted(nullptr, source, true), kept(nullptr, source, true);
  kept.KeepRowOpacity();
  std::uniform_real_distribution<float> position(-4.0f, float(kW) + 4.0f), half(0.0f, 9.0f);
  for (int i = 0; i < 4000; ++i) {
    const float x = position(rng), y = position(rng) * float(kH) / float(kW), hw = half(rng), hh = half(rng);
    const Pix want = Sample(weighted, x, y, hw, hh), got = Sample(kept, x, y, hw, hh);
    ASSERT_EQ(std::memcmp(&want, &got, sizeof(Pix)), 0) << x << "," << y << " half " << hw << " x " << hh;
  }
  EXPECT_TRUE(kept.RowsOpaque(0, 9));
  EXPECT_FALSE(kept.RowsOpaque(9, 10));
  EXPECT_FALSE(weighted.RowsOpaque(0, 9));  // not asked to keep them
}
