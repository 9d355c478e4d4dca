// The shadow's alpha moved straight into a process map against the polygon resampler's
// translation of the whole source (TranslatePixMap), bit for bit where the shift is used:
// fractions each way, whole pixels, offsets past the frame, a source smaller or larger than
// the map, alpha above 1, negative, NaN and infinite, NaN colours under an opaque alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "../blur/MultiPassReference.h"
#include "ShadowTestImages.h"
#include "filters/threed/common/ShadowShift.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "resample/translate/TranslatePixMap.h"

namespace {

using multipasstest::TapHost;
using namespace shadowtest;

// Alphas that vary from pixel to pixel, with clear and opaque runs, as a layer's edge has.
void FillVaryingAlpha(PixWorld& image) {
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const int k = (x * 7 + y * 13) % 23;
      const double a = k < 5 ? 0.0 : (k > 17 ? 1.0 : (k - 5) / 13.0 + 0.0123 * (x % 3));
      image.Line(y).pixels[x] = MakePix(a, x / 40.0, y / 30.0, 0.25);
    }
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

void ExpectShiftEqualsResampler(const PixWorld& source, int width, int height, float dh, float dv) {
  TapHost host;
  PixWorld moved(width, height);
  TranslatePixMap(source, moved, dh, dv, &host);
  ChannelProcessMap map(height, width, false, true);
  shadow::ShiftAlphaIntoMap(source, map, dh, dv, &host);
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float expected = moved.Line(y).pixels[x].alpha, got = map.Row(y)[x];
      if (!SameFloat(expected, got) && differing++ < 5) ADD_FAILURE() << x << "," << y << ": " << got << " vs " << expected;
    }
  EXPECT_EQ(differing, 0);
}

TEST(ShadowShift, FollowsTheResamplerInTheFloatBuildAwayFromDraft) {
  TapHost host;
  EXPECT_EQ(shadow::ShiftAlphaFollowsResampler(&host), !BuildTraits::kIsInteger);
  host.quality = 1;
  EXPECT_FALSE(shadow::ShiftAlphaFollowsResampler(&host));
}

TEST(ShadowShift, EqualsTheResamplersTranslatedAlpha) {
  if (BuildTraits::kIsInteger) GTEST_SKIP() << "the integer builds take the resampler";
  struct Case {
    int sourceW, sourceH, mapW, mapH;
    float dh, dv;
  };
  for (const Case& c : {Case{53, 37, 53, 37, 2.5f, -3.25f}, Case{53, 37, 53, 37, -3.5355339f, 3.5355339f},
                        Case{53, 37, 53, 37, 0.0f, 0.0f}, Case{53, 37, 53, 37, 7.0f, -4.0f},
                        Case{53, 37, 53, 37, 0.001f, -0.999f}, Case{53, 37, 53, 37, 60.3f, 0.5f},
                        Case{53, 37, 53, 37, -52.9f, -36.7f}, Case{53, 37, 61, 44, 4.2f, 6.7f},
                        Case{53, 37, 40, 30, -1.1f, 2.9f}, Case{1, 1, 5, 4, 1.5f, 1.25f},
                        Case{1, 1, 1, 1, 0.75f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << c.sourceW << "x" << c.sourceH << " into " << c.mapW << "x" << c.mapH << " by "
                                    << c.dh << "," << c.dv);
    PixWorld source(c.sourceW, c.sourceH);
    FillVaryingAlpha(source);
    ExpectShiftEqualsResampler(source, c.mapW, c.mapH, c.dh, c.dv);
  }
}

TEST(ShadowShift, DamagedAlphasGiveTheResamplersResult) {
  if (BuildTraits::kIsInteger) GTEST_SKIP() << "the integer builds take the resampler";
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float alpha, red;
  };
  for (const Case& c : {Case{1.75f, 0.5f}, Case{-0.5f, 0.5f}, Case{kNaN, 0.5f}, Case{kInf, 0.5f}, Case{-kInf, 0.5f},
                        Case{1.0f, kNaN}, Case{0.5f, kInf}, Case{0.0f, kNaN}}) {
    SCOPED_TRACE(testing::Message() << c.alpha << " " << c.red);
    PixWorld source(24, 18);
    FillVaryingAlpha(source);
    // A few damaged pixels inside and on the edges, next to ordinary ones.
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{6, 5}, std::pair{0, 9}, std::pair{23, 17}, std::pair{12, 0}}) {
      Pix& p = source.Line(y).pixels[x];
      p.alpha = c.alpha;
      p.red = c.red;
    }
    for (const auto& [dh, dv] : {std::pair{0.5f, 0.25f}, std::pair{-1.75f, 2.0f}, std::pair{3.0f, -1.0f}})
      ExpectShiftEqualsResampler(source, 27, 20, dh, dv);
  }
}

TEST(ShadowShift, ASourceWithoutPixelsGivesAClearMap) {
  TapHost host;
  PixWorld none;
  ChannelProcessMap map(4, 6, false, true);
  map.Row(2)[3] = MapCell(1);
  shadow::ShiftAlphaIntoMap(none, map, 0.5f, 0.5f, &host);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(map.Row(y)[x], MapCell(0)) << x << "," << y;
}

}  // namespace
