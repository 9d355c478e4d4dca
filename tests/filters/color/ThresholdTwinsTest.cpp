// The obsolete twins of "KRV Threshold" and "KRV ThresholdRGB" through the test host: old
// thresholds counted in 256ths and hard, the ThresholdRGB twin inverting the channels whose box
// is off, their 0..1 mix, their opacity and the Beat Reactor record the RGB twin keeps.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/color/threshold/ThresholdFilterObs.h"
#include "filters/color/thresholdrgb/ThresholdRGBFilterObs.h"
#include "reactor/ReactorParamIds.h"
#include "shell/sequence/AudioReactorSequence.h"

namespace {

using namespace colortest;
using filtertest::HostedFilter;

class ThresholdTwins : public filtertest::FilterHostTest {};

constexpr double kWhite = double(kBuildWhiteLevel);
constexpr int kW = 64, kH = 3;

// Row 0: greys from black to white with the two old thresholds' own values at columns 0 and 1
// (127/256 and 128/256 where the build can hold them); rows 1 and 2: colours varying apart.
Pix PictureAt(int x, int y) {
  const double u = double(x) / (kW - 1);
  if (y == 0) {
    const double grey = x == 0 ? 127.0 / 256 : x == 1 ? 0.5 : u;
    const Channel c = Channel(grey * kWhite);
    return Pix{{Channel(kWhite), c, c, c}};
  }
  return Pix{{Channel(kWhite * (1 - 0.5 * u)), Channel(u * kWhite), Channel(kWhite * (1 - u)),
              Channel(kWhite * std::fmod(u + 0.4 * y, 1.0))}};
}

std::vector<Pix> RenderWith(int32_t id, const std::function<void(HostedFilter&)>& set) {
  HostedFilter hosted{uint32_t(id)};
  hosted.host.SetRequireBalancedSuites(true);
  hosted.BindSource(LayerOf(MakePicture(kW, kH, PictureAt)));
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.Render(out), 0);
  std::vector<Pix> pixels = PixelsOf(out);
  out.Release();
  hosted.Finish();
  return pixels;
}

// A hard threshold of t (0..1) on a channel value, a value equal to it giving black; a
// threshold of 0 turns every value white.
double Hard(Channel v, double t, bool invert) {
  const double level = t < 0.0001 || double(v) > t * kWhite ? kWhite : 0.0;
  return invert ? kWhite - level : level;
}

template <class Filter>
ThresholdParams RecordOf(HostedFilter& hosted) {
  ThresholdParams params;
  filtertest::InCall(hosted, [&](FilterShell& f) { params = dynamic_cast<Filter&>(f).ReadThresholdParams(); });
  return params;
}

TEST_F(ThresholdTwins, OldThresholdCountsIn256thsAndIsHard) {
  using namespace ThresholdFilterObsNS;
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ThresholdParams params = RecordOf<ThresholdFilter>(hosted);
  EXPECT_EQ(params.mMode, kThresholdLuminance);
  EXPECT_EQ(params.mLevel, 0.49609375f);
  EXPECT_EQ(params.mBlueLevel, 0.49609375f);
  EXPECT_EQ(params.mSoftness, 0.0f);
  EXPECT_EQ(params.mConstrain, 0);
  hosted.SetPopup(kMeasureID, 1);
  EXPECT_EQ(RecordOf<ThresholdFilter>(hosted).mMode, kThresholdEachChannel);
  hosted.Finish();

  // The luminance of a grey is the grey; the default threshold's own value goes black.
  const std::vector<Pix> luminance = RenderWith(kFilterID, [](HostedFilter&) {});
  for (int x = 0; x < kW; ++x) {
    const Pix src = PictureAt(x, 0), got = luminance[size_t(x)];
    ASSERT_EQ(double(got.red), Hard(src.red, 127.0 / 256, false)) << x;
    ASSERT_EQ(got.blue, got.red);
    ASSERT_EQ(got.alpha, src.alpha);
  }
  if (!BuildTraits::kIsInteger || kBuildWhiteLevel % 256 == 0) {
    EXPECT_EQ(luminance[0].red, 0);
  }

  // "RGB Channels" with "Invert": each channel against the one threshold, inverted.
  const std::vector<Pix> channels = RenderWith(kFilterID, [](HostedFilter& h) {
    h.SetPopup(kMeasureID, 1);
    h.SetSlider(kThresholdID, 64);
    h.SetCheckbox(kInvertID, true);
  });
  for (int y = 1; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Pix src = PictureAt(x, y), got = channels[size_t(y * kW + x)];
      ASSERT_EQ(double(got.red), Hard(src.red, 0.25, true)) << x;
      ASSERT_EQ(double(got.green), Hard(src.green, 0.25, true)) << x;
      ASSERT_EQ(double(got.blue), Hard(src.blue, 0.25, true)) << x;
      ASSERT_EQ(got.alpha, src.alpha);
    }
  }
}

TEST_F(ThresholdTwins, RGBTwinInvertsTheChannelsWhoseBoxIsOff) {
  using namespace ThresholdRGBFilterObsNS;
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetSlider(kRedThresholdID, 128);
  const ThresholdParams params = RecordOf<ThresholdRGBFilter>(hosted);
  EXPECT_EQ(params.mMode, kThresholdEachChannel);
  EXPECT_EQ(params.mRedLevel, 0.5f);
  EXPECT_EQ(params.mGreenLevel, 0.49609375f);
  EXPECT_EQ(params.mSoftness, 0.0f);
  EXPECT_TRUE(params.mInvertRed && params.mInvertGreen && params.mInvertBlue);
  hosted.Finish();

  const struct {
    bool boxes;
    double red, green, blue;
  } cases[] = {{false, 128, 64, 200}, {true, 128, 64, 200}, {false, 0, 256, 127}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "boxes " << c.boxes << ", red " << c.red);
    const std::vector<Pix> out = RenderWith(kFilterID, [&](HostedFilter& h) {
      h.SetSlider(kRedThresholdID, c.red);
      h.SetSlider(kGreenThresholdID, c.green);
      h.SetSlider(kBlueThresholdID, c.blue);
      for (uint32_t id : {kInvertRedID, kInvertGreenID, kInvertBlueID}) h.SetCheckbox(id, c.boxes);
    });
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const Pix src = PictureAt(x, y), got = out[size_t(y * kW + x)];
        ASSERT_EQ(double(got.red), Hard(src.red, c.red / 256, !c.boxes)) << x;
        ASSERT_EQ(double(got.green), Hard(src.green, c.green / 256, !c.boxes)) << x;
        ASSERT_EQ(double(got.blue), Hard(src.blue, c.blue / 256, !c.boxes)) << x;
        ASSERT_EQ(got.alpha, src.alpha);
      }
    }
  }
  // A red of exactly 0.5 against 128: black before the inversion, so white with its box off.
  if (!BuildTraits::kIsInteger || kBuildWhiteLevel % 256 == 0) {
    const std::vector<Pix> out = RenderWith(kFilterID, [](HostedFilter& h) { h.SetSlider(kRedThresholdID, 128); });
    EXPECT_EQ(out[1].red, Channel(kWhite));
  }
}

TEST_F(ThresholdTwins, MixRunsFromZeroToOneAndOpacityIsKept) {
  struct Twin {
    int32_t id;
    uint32_t mixID;
  };
  const std::vector<Pix> source = MakePicture(kW, kH, PictureAt).pixels;
  for (const Twin& twin : {Twin{ThresholdFilterObsNS::kFilterID, ThresholdFilterObsNS::kMixID},
                           Twin{ThresholdRGBFilterObsNS::kFilterID, ThresholdRGBFilterObsNS::kMixID}}) {
    SCOPED_TRACE(twin.id);
    const std::vector<Pix> full = RenderWith(twin.id, [&](HostedFilter& h) { h.SetSlider(twin.mixID, 1.0); });
    for (size_t i = 0; i < source.size(); ++i) ASSERT_TRUE(Same(full[i], source[i])) << i;
    const std::vector<Pix> none = RenderWith(twin.id, [](HostedFilter&) {});
    const std::vector<Pix> half = RenderWith(twin.id, [&](HostedFilter& h) { h.SetSlider(twin.mixID, 0.5); });
    const double tolerance = BuildTraits::kIsInteger ? 1.0 : 1e-5;
    for (size_t i = 0; i < source.size(); ++i) {
      ASSERT_NEAR(double(half[i].red), (double(none[i].red) + double(source[i].red)) / 2, tolerance) << i;
      ASSERT_NEAR(double(half[i].blue), (double(none[i].blue) + double(source[i].blue)) / 2, tolerance) << i;
    }

    HostedFilter hosted{uint32_t(twin.id)};
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    filtertest::InCall(hosted, [](FilterShell& f) {
      EXPECT_TRUE(dynamic_cast<ColorCorrectionFilter&>(f).WouldPreserveOpacity());
    });
    hosted.Finish();
  }
}

// Old projects kept the reactor's record with the ThresholdRGB twin, which shows no reactor
// controls; the Threshold twin has no reactor at all.
TEST_F(ThresholdTwins, OnlyTheRGBTwinKeepsAReactorWithoutItsControls) {
  for (int32_t id : {ThresholdFilterObsNS::kFilterID, ThresholdRGBFilterObsNS::kFilterID}) {
    SCOPED_TRACE(id);
    HostedFilter hosted{uint32_t(id)};
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    EXPECT_FALSE(hosted.Has(GEN2::kBREnable));
    const bool rgb = id == ThresholdRGBFilterObsNS::kFilterID;
    filtertest::InCall(hosted, [&](FilterShell& f) {
      EXPECT_EQ(f.HasAudioReactor(), rgb);
      EXPECT_EQ(AudioReactorOf(f) != nullptr, rgb);
      EXPECT_EQ(f.GetMyOutFlags(), 0x200000);
    });
    hosted.Finish();
  }
}

}  // namespace
