// "KRV Directional Blur": its renderer against a double-precision model of the cascade (plan,
// one-sided or centred offsets along the line, weights halving every u pixels, the renderers'
// sampling and the draft jitter), and the filter through the test host.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CenteredFilterHarness.h"
#include "MultiPassReference.h"
#include "filters/blur/common/SamplePlan.h"
#include "filters/blur/directional/DirectionalBlurFilter.h"
#include "filters/blur/directional/DirectionalBlurRenderer.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

using namespace DirectionalBlurFilterNS;
using namespace multipasstest;

struct Settings {
  int kind = kKindBlur;
  float direction = 0.0f, length = 0.0f, falloff = 50.0f;
};

PixWorld Render(TapHost& host, const PixWorld& source, const Settings& s, DirectionalBlurParams* seen = nullptr) {
  PixWorld scratch(source.GetWidth(), source.GetHeight()), dest(source.GetWidth(), source.GetHeight());
  scratch.Duplicate(source);
  KeyFrame key(&host);
  key.SetParamValue(kKindID, ParameterValue::FromInt(s.kind));
  key.SetParamValue(kDirectionID, ParameterValue::FromFloat(s.direction));
  key.SetParamValue(kBlurLengthID, ParameterValue::FromFloat(s.length));
  key.SetParamValue(kFalloffID, ParameterValue::FromFloat(s.falloff));
  key.SetParamValue(kInterpolationID, ParameterValue::FromInt(1));
  DirectionalBlurParams params(&host, dest);
  DirectionalBlurRenderer(&host, key, params).Render(scratch, dest);
  if (seen != nullptr) *seen = params;
  return dest;
}

// The cascade in double precision from the settings; the draft's generator over one block.
Image Reference(const Image& source, const Settings& s, const DirectionalBlurParams& p, bool draft, int* passes) {
  // Positions are single-precision sums, as the renderer's sampling makes them, of the angle's
  // cosine and sine taken in double precision (so that 0 and 90 degrees stay on their axes).
  const double length = s.length;
  const double theta = std::numbers::pi - (90.0 - s.direction) * std::numbers::pi / 180.0;
  const bool smear = s.kind != kKindBlur;
  const double u = smear ? std::max((1.0 - s.falloff / 100.0) * length, double(FLT_MIN)) : 0.0;
  const blurfamily::SamplePlan plan = blurfamily::PlanSamplePasses(int32_t(length / 0.5));
  *passes = plan.PassTotal();
  const float ex = float(std::cos(theta)) / p.FactorX(), ey = float(std::sin(theta)) / p.FactorY();
  Image image = source;
  float step = float(length);
  for (size_t kind = 0; kind < 4; ++kind) {
    const int n = blurfamily::kPassKinds[kind];
    for (int pass = 0; pass < plan.passes[kind]; ++pass) {
      step /= float(n);
      if (step < 0.005f) {
        image = CopyPass(image, 1.0);
        continue;
      }
      std::vector<double> offsets, weights;
      double sum = 0.0;
      for (int j = 0; j < n; ++j) {
        offsets.push_back(smear ? j : (n - 1) / 2.0 - j);
        weights.push_back(smear ? std::exp(-j * step * std::log(2.0) / u) : 1.0);
        sum += weights.back();
      }
      for (double& w : weights) w /= sum;
      const double root = std::sqrt(1.0 + step), spread = std::fabs(root - 1.0 / root);
      uint32_t state = 1;
      auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return double((state >> 16) & 0x7FFF) / 32767.0;
      };
      const float stepX = ex * step, stepY = ey * step;
      image = Pass(image, weights, !draft, true, [&](long x, long y, int i) {
        float px = float(x) + stepX * float(offsets[size_t(i)]), py = float(y) + stepY * float(offsets[size_t(i)]);
        if (draft) {
          px += float(next() * spread * ex);
          py += float(next() * spread * ey);
        }
        return std::array<double, 2>{px, py};
      });
    }
  }
  return image;
}

double Tolerance(int passes) {
  if constexpr (!kInteger) return 1e-4;
  else return (BuildTraits::kWhiteLevel == 255 ? 2.0 : 2.5) * passes + 1.0;
}

TEST(DirectionalBlurRenderer, MatchesTheCascadeInDoublePrecision) {
  constexpr long kW = 48, kH = 36;
  const PixWorld source = MakeWorld(kW, kH, [](long x, long y) { return Smooth(x, y, kW, kH); });
  const Settings cases[] = {{kKindBlur, 0.0f, 0.0f},  {kKindBlur, 0.0f, 20.0f},  {kKindBlur, 30.0f, 35.0f},
                            {kKindBlur, 90.0f, 12.0f}, {kKindSmear, 0.0f, 25.0f, 0.0f}, {kKindSmear, -120.0f, 40.0f, 50.0f},
                            {kKindSmear, 45.0f, 18.0f, 80.0f}};
  for (const Settings& s : cases) {
    for (int quality : {2, 0}) {
      TapHost host;
      host.quality = quality;
      host.withQueue = false;  // one block: the draft jitter runs over the whole image
      DirectionalBlurParams seen(&host, source);
      const PixWorld got = Render(host, source, s, &seen);
      int passes = 0;
      const Image want = Reference(Read(source), s, seen, quality != 2, &passes);
      ExpectNear(got, want, Tolerance(passes),
                 "kind " + std::to_string(s.kind) + " direction " + std::to_string(s.direction) + " length " +
                     std::to_string(s.length) + (quality == 2 ? " bilinear" : " draft"),
                 kInteger);
    }
  }
}

// An opaque black picture with one white pixel in the middle.
PixWorld Dot() {
  return MakeWorld(31, 31, [](long x, long y) {
    const double v = x == 15 && y == 15 ? 1.0 : 0.0;
    return Px{1.0, v, v, v};
  });
}

TEST(DirectionalBlurRenderer, DirectionAndKindPlaceTheTrail) {
  const PixWorld dot = Dot();
  TapHost host;
  const Image vertical = Read(Render(host, dot, {kKindBlur, 0.0f, 10.0f}));
  EXPECT_GT(vertical.at(15, 19)[1], 0.0);
  EXPECT_GT(vertical.at(15, 11)[1], 0.0);
  EXPECT_EQ(vertical.at(19, 15)[1], 0.0);
  const Image horizontal = Read(Render(host, dot, {kKindBlur, 90.0f, 10.0f}));
  EXPECT_GT(horizontal.at(19, 15)[1], 0.0);
  EXPECT_EQ(horizontal.at(15, 19)[1], 0.0);
  // A smear at 0 takes each pixel from itself and the pixels below: the dot trails upwards.
  const Image smear = Read(Render(host, dot, {kKindSmear, 0.0f, 10.0f, 0.0f}));
  EXPECT_GT(smear.at(15, 11)[1], 0.0);
  EXPECT_EQ(smear.at(15, 19)[1], 0.0);
  // Falloff 100 keeps only the first tap: the source.
  ExpectNear(Render(host, dot, {kKindSmear, 0.0f, 10.0f, 100.0f}), Read(dot), kInteger ? 1.0 : 1e-5, "falloff 100");
}

// Every path of taps through a smear's cascade carries a weight that halves every
// u = (1 - falloff / 100) * length pixels of its displacement; how many paths reach a distance
// is the plan's affair. A falloff far below the slider's range makes the weights even, so the
// trail of a white row divided by that even trail halves every u pixels up the column.
TEST(DirectionalBlurRenderer, ASmearsWeightHalvesEveryFalloffDistance) {
  if constexpr (kInteger) GTEST_SKIP() << "the ratio of faint trails needs float levels";
  constexpr long kSide = 96, kLine = 80;
  const PixWorld line = MakeWorld(8, kSide, [](long, long y) {
    const double v = y == kLine ? 1.0 : 0.0;
    return Px{1.0, v, v, v};
  });
  TapHost host;
  for (const auto& [length, falloff] : {std::pair{40.0f, 0.0f}, {40.0f, 50.0f}, {60.0f, 75.0f}}) {
    SCOPED_TRACE(testing::Message() << "length " << length << " falloff " << falloff);
    const Image trail = Read(Render(host, line, {kKindSmear, 0.0f, length, falloff}));
    const Image even = Read(Render(host, line, {kKindSmear, 0.0f, length, -1e7f}));
    auto ratio = [&](long d) { return trail.at(4, kLine - d)[1] / even.at(4, kLine - d)[1]; };
    const double u = (1.0 - falloff / 100.0) * length;
    for (long d : {long(u) / 2, long(u), 2 * long(u), long(length) - 1}) {
      if (d < long(length)) EXPECT_NEAR(ratio(d) / ratio(0), std::pow(0.5, double(d) / u), 0.02) << d;
    }
    EXPECT_EQ(trail.at(4, kLine + 1)[1], 0.0) << "nothing below the row";
  }
}

// Taps beyond the edges read the edge pixels, and a blur along the rows stays on its row: a
// horizontal blur of a picture whose rows each have one colour leaves it as it is (a tap a hair
// above its row once took 1/256 of the row above). Where every tap reads transparent pixels the output is
// transparent, whatever colour they hold.
TEST(DirectionalBlurRenderer, EdgesExtendAndTransparencyStays) {
  const PixWorld rows = MakeWorld(12, 12, [](long, long y) { return Px{1.0, y < 6 ? 0.2 : 0.9, 0.5, 0.1}; });
  TapHost host;
  const Image along = Read(Render(host, rows, {kKindBlur, 90.0f, 30.0f}));
  const Image source = Read(rows);
  for (long y : {0L, 5L, 6L, 11L}) {
    for (long x : {0L, 6L, 11L}) {
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(along.at(x, y)[c], source.at(x, y)[c], kInteger ? 1.0 : 1e-5) << x << "," << y;
    }
  }
  // Opaque in the right quarter only; a vertical blur keeps every column's alpha.
  const PixWorld partly = MakeWorld(16, 16, [](long x, long) { return Px{x >= 12 ? 1.0 : 0.0, 0.7, 0.3, 0.9}; });
  for (float direction : {0.0f, 90.0f}) {
    const Image out = Read(Render(host, partly, {kKindBlur, direction, 6.0f}));
    for (long y : {0L, 8L, 15L}) {
      EXPECT_EQ(out.at(2, y), (Px{0.0, 0.0, 0.0, 0.0})) << direction;
      EXPECT_GT(out.at(14, y)[0], 0.0) << direction;
    }
  }
}

TEST(DirectionalBlurRenderer, DraftIsDeterministicForFixedBlocks) {
  const PixWorld source = MakeWorld(40, 40, [](long x, long y) { return Smooth(x, y, 40, 40); });
  TapHost draft;
  draft.quality = 0;
  const PixWorld a = Render(draft, source, {kKindBlur, 30.0f, 20.0f});
  EXPECT_TRUE(SamePixels(a, Render(draft, source, {kKindBlur, 30.0f, 20.0f})));
  TapHost high;
  EXPECT_TRUE(SamePixels(Render(high, source, {kKindBlur, 30.0f, 20.0f}), Render(high, source, {kKindBlur, 30.0f, 20.0f})));
}

// One horizontal 3-tap "Blur" pass at nearest pixels, worked by hand: pixel 2 of the middle row
// reads pixels 3 (transparent), 2 (half covered) and 1 (opaque) with weights 1/3. The integer
// builds premultiply each sample, sum from 0.5, truncate and divide colour by the alpha sum.
TEST(DirectionalBlurRenderer, OnePassIntegerArithmeticIsPinned) {
  PixWorld source = MakeWorld(5, 5, [](long, long) { return Px{0, 0, 0, 0}; });
  PutPinnedPixels(source, 1, 2);
  TapHost host;
  KeyFrame key(&host);
  key.SetParamValue(kKindID, ParameterValue::FromInt(kKindBlur));
  key.SetParamValue(kBlurLengthID, ParameterValue::FromFloat(2.0f));
  PixWorld dest(5, 5);
  DirectionalBlurParams params(&host, dest);
  DirectionalBlurRenderer renderer(&host, key, params);
  renderer.SetupParams(dest);
  params.mAngle = 0.0;  // along the row
  params.mInterpolation = 0;
  params.mLowQuality = false;
  params.mTapOffsets = {1.0f, 0.0f, -1.0f};  // centred, as the plan lays them out for a blur
  renderer.RenderOnePass(source, dest, 3, 1.0f, 1.0f);
  const Pix got = dest.Line(2).pixels[2];
  if constexpr (BuildTraits::kWhiteLevel == 255) {
    // Premultiplied (128, 128, 32, 5) and (255, 200, 100, 0): a third of their sum plus 0.5,
    // truncated, is 128, 109, 44, 2; colour times 255 / 128, truncated.
    EXPECT_EQ(got.alpha, 128);
    EXPECT_EQ(got.red, 217);
    EXPECT_EQ(got.green, 87);
    EXPECT_EQ(got.blue, 3);
  } else if constexpr (BuildTraits::kWhiteLevel == 32768) {
    // (c a) >> 15: (16384, 16320, 4096, 640) and (32768, 25600, 12800, 0); sums 16384, 13973,
    // 5632, 213; each colour times 2^31 / 16384, shifted right by 16.
    EXPECT_EQ(got.alpha, 16384);
    EXPECT_EQ(got.red, 27946);
    EXPECT_EQ(got.green, 11264);
    EXPECT_EQ(got.blue, 426);
  } else {
    const double a0 = 1.0, a1 = 128.0 / 255.0, alpha = (a0 + a1) / 3.0;
    EXPECT_NEAR(got.alpha, alpha, 1e-6);
    EXPECT_NEAR(got.red, (a0 * 200 + a1 * 255) / 255.0 / 3.0 / alpha, 1e-6);
    EXPECT_NEAR(got.green, (a0 * 100 + a1 * 64) / 255.0 / 3.0 / alpha, 1e-6);
    EXPECT_NEAR(got.blue, (a1 * 10) / 255.0 / 3.0 / alpha, 1e-6);
  }
}

class DirectionalBlurFilterTest : public filtertest::FilterHostTest {};

TEST_F(DirectionalBlurFilterTest, TableStorageOverlaysAndSupervision) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 124u);
  const uint32_t own[] = {kKindID, kDirectionID, kBlurLengthID, kFalloffID, 0x74};
  for (size_t i = 0; i < std::size(own); ++i) EXPECT_EQ(table[9 + i].mParamID, own[i]) << i;
  EXPECT_STREQ(table[11].mName, "Blur Length");
  const auto apply = std::count_if(table.begin(), table.end(), [](const AEParamInfo& r) {
    return r.mText != nullptr && std::string(r.mText) == "Unused|Blur Length";
  });
  EXPECT_EQ(apply, 1);

  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  std::unique_ptr<FilterCallbacks> callbacks(AERegistry::BuildCallbacks(kFilterID));
  EXPECT_NE(callbacks, nullptr);
  for (uint32_t stored = 1; stored <= 4; ++stored) EXPECT_EQ(hosted.StoredID(own[stored - 1]), stored);
  EXPECT_EQ(hosted.Declared(kDirectionID).param_type, PF_Param_ANGLE);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  for (int kind : {1, 0}) {
    hosted.SetPopup(kKindID, kind);
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kKindID)), 0);
    EXPECT_EQ(hosted.Enabled(kFalloffID), kind == 1);
  }
  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].dial);
  EXPECT_EQ(calls[0].param, int(kBlurLengthID));
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorBlue));
  EXPECT_TRUE(calls[1].dial);
  EXPECT_EQ(calls[1].param, int(kDirectionID));
  EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorRed));
  hosted.Finish();

  SetCurrentParamDesciption(kFilterID, true, true);
  DirectionalBlurFilter filter;
  EXPECT_TRUE(filter.HasAudioReactor());
  EXPECT_EQ(filter.GetFilterNameStringID(), 210);
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 2);
}

}  // namespace
