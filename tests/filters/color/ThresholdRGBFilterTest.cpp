// "KRV ThresholdRGB" through the test host: its table with the Beat Reactor rows, the channels'
// own thresholds and inversions, "Lock Thresholds" and "Apply Mode"'s supervision, the reactor
// driving "Red Threshold", and the opacity decision it shares with Color Offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/color/coloroffset/ColorOffsetFilter.h"
#include "filters/color/thresholdrgb/ThresholdRGBFilter.h"
#include "image/PixWorld.h"
#include "platform/files/FileDescriptor.h"
#include "reactor/ExternalFileManagerBase.h"
#include "reactor/ReactorParamIds.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"
#include "testhost/LayerSource.h"

using namespace ThresholdRGBFilterNS;

namespace {

using namespace colortest;
using filtertest::HostedFilter;

// The tests check parameter rows, control states and rendered pixels of a filter whose channels
// are thresholded separately. Rendering goes through RenderWith, which takes the settings and a
// time, and ExpectChannels compares the result with PictureAt and Ramp for three given thresholds.
// The reactor test feeds in the synthetic sound of SoundLayer and reads the threshold back from
// where red crosses half white. The tests of control states, opacity and file warnings set up
// their own hosts, because they need calls or a host profile that RenderWith does not offer.
class ThresholdRGBHost : public filtertest::FilterHostTest {};

constexpr double kWhite = double(kBuildWhiteLevel);
constexpr uint32_t kApplyModeID = 0x840027, kApplyMixID = 0x840028;

TEST_F(ThresholdRGBHost, TableWithTheReactorRows) {
  ASSERT_EQ(sParamArray().size(), 156u);
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // This filter registers callbacks, and its dynamic query must be the one from its own namespace.
  std::unique_ptr<FilterCallbacks> callbacks(AERegistry::BuildCallbacks(kFilterID));
  ASSERT_NE(callbacks, nullptr);
  EXPECT_EQ(callbacks->dynamicQuery, &DoDynamicQuery);
  std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->GetFilterName(), "KRV ThresholdRGB");
  EXPECT_EQ(f->GetFilterNameStringID(), 179);
  EXPECT_EQ(f->GetMyOutFlags(), 0x100004);
  EXPECT_FALSE(f->ConvertsKRVSmallNumberParams());
  const AEParamInfo* rows = f->GetAEParamInfoArray();
  EXPECT_EQ(rows[1].mParamID, 1);
  // Thirteen rows from index 8 to 20, so own[4] is row 12 and own[9] is row 17, the two whose
  // names are checked below.
  const uint32_t own[] = {0x84002E, 0x7C0002, 0x7C0003, 0x7C0004, 0x7C0005, 0x7C0006, 0x7C0007,
                          0x7C000A, 0x7C000B, 0x7C000C, 0x840027, 0x840028, 0x74};
  for (size_t i = 0; i < std::size(own); ++i) EXPECT_EQ(rows[8 + i].mParamID, own[i]) << i;
  EXPECT_STREQ(rows[12].mName, "Blue Threshold");
  EXPECT_STREQ(rows[17].mName, "Invert Blue Channel");
  EXPECT_EQ(rows[21].mParamID, 0x400828);
  EXPECT_EQ(rows[58].mParamID, 0x610021);
  EXPECT_EQ(rows[88].mParamID, 0xCA4);
  EXPECT_EQ(rows[155].mParamID, 0xBBA);
  // The three popups sit 13 rows apart and share one list. Entry 0 is "Unused", so the value 1
  // picks "Red Threshold", as the reactor tests below do.
  for (int row : {99, 112, 125}) EXPECT_STREQ(rows[row].mText, "Unused|Red Threshold|Green Threshold|Blue Threshold");
  f.reset();
  hosted.Finish();
}

TEST_F(ThresholdRGBHost, LockThresholdsAndNormalGreyTheirControls) {
  HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The starting states are checked only after this update, before any control has been changed.
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_TRUE(hosted.Enabled(kGreenThresholdID));
  EXPECT_FALSE(hosted.Enabled(kApplyMixID));  // "Normal"
  hosted.ChangeCheckbox(kLockThresholdsID, true);
  EXPECT_FALSE(hosted.Enabled(kGreenThresholdID));
  EXPECT_FALSE(hosted.Enabled(kBlueThresholdID));
  EXPECT_TRUE(hosted.Enabled(kRedThresholdID));
  hosted.SetPopup(kApplyModeID, 3);
  // SetPopup is followed by an explicit change report, so that the filter can re-evaluate which
  // controls are enabled. The lock is still on at this point, so the two rules are exercised
  // together.
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kApplyModeID)), 0);
  EXPECT_TRUE(hosted.Enabled(kApplyMixID));
  hosted.ChangeCheckbox(kLockThresholdsID, false);
  EXPECT_TRUE(hosted.Enabled(kBlueThresholdID));
  hosted.Finish();
}

constexpr int kW = 64, kH = 3;

Pix PictureAt(int x, int y) {
  const double u = double(x) / (kW - 1);
  // Red rises with the column and is the same in each row, which the search for the crossing
  // relies on. Green wraps at 1: in row 0 the last column has u = 1 and a green of 0. Alpha runs
  // from half to full, so a filter that forced it opaque would be noticed.
  return Pix{{Channel(kWhite * (0.5 + 0.5 * u)), Channel(u * kWhite), Channel(kWhite * std::fmod(u + 0.37 * y, 1.0)),
              Channel(kWhite * (1 - u))}};
}

std::vector<Pix> RenderWith(const std::function<void(HostedFilter&)>& set, int32_t time = 0) {
  HostedFilter hosted(kFilterID);
  // Source and setup come before the settings, and the pixels are copied before the world is
  // released.
  hosted.BindSource(LayerOf(MakePicture(kW, kH, PictureAt)));
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.dispatcher.Render(time, &out), 0);
  std::vector<Pix> pixels = PixelsOf(out);
  out.Release();
  hosted.Finish();
  return pixels;
}

// A clamped ramp of threshold t, softness 0.1, written out.
double Ramp(double v, double t) {
  // A threshold of 0.3 gives a ramp from 0.25 to 0.35. Near the ends the ramp narrows around t:
  // 0.98 gives 0.96 to 1.
  double low = t - 0.05, high = t + 0.05;
  if (high > 1) low = 2 * t - 1, high = 1;
  else if (low < 0) low = 0, high = 2 * t;
  // Avoids dividing by zero at the ends: t = 0 turns everything white, t = 1 everything black.
  if (high - low < 0.0001) return high < 0.0001 ? 1.0 : (v <= low ? 0.0 : 1.0);
  return std::clamp((v - low) / (high - low), 0.0, 1.0);
}

void ExpectChannels(const std::vector<Pix>& out, double red, double green, double blue, bool invertGreen) {
  const double tolerance = BuildTraits::kIsInteger ? 1.0 : 1e-5;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Pix src = PictureAt(x, y), got = out[size_t(y * kW + x)];
      auto level = [](Channel v) { return double(v) / kWhite; };
      ASSERT_NEAR(double(got.red), kWhite * Ramp(level(src.red), red), tolerance) << x;
      const double g = Ramp(level(src.green), green);
      // Inverted after the ramp: with a threshold of 0.1, a green of 0.05 or less gives 0 and is
      // expected as white.
      ASSERT_NEAR(double(got.green), kWhite * (invertGreen ? 1 - g : g), tolerance) << x;
      ASSERT_NEAR(double(got.blue), kWhite * Ramp(level(src.blue), blue), tolerance) << x;
      ASSERT_EQ(got.alpha, src.alpha);
    }
  }
}

TEST_F(ThresholdRGBHost, EachChannelItsOwnThresholdUnlessLocked) {
  auto set = [](bool lock) {
    return [=](HostedFilter& h) {
      h.SetSlider(kRedThresholdID, 30);
      h.SetSlider(kGreenThresholdID, 10);
      h.SetSlider(kBlueThresholdID, 90);
      h.SetCheckbox(kInvertGreenID, true);
      h.SetCheckbox(kLockThresholdsID, lock);
    };
  };
  ExpectChannels(RenderWith(set(false)), 0.3, 0.1, 0.9, true);
  // Locked, all three channels follow red's 30, although the sliders for green and blue still hold
  // 10 and 90. The inversion of green is not part of the lock and stays in force.
  ExpectChannels(RenderWith(set(true)), 0.3, 0.3, 0.3, true);
}

TEST_F(ThresholdRGBHost, NormalIgnoresApplyMix) {
  const std::vector<Pix> full = RenderWith([](HostedFilter&) {});
  const std::vector<Pix> low = RenderWith([](HostedFilter& h) { h.SetSlider(kApplyMixID, 20); });
  for (size_t i = 0; i < full.size(); ++i) ASSERT_TRUE(Same(full[i], low[i])) << i;
  const std::vector<Pix> screened = RenderWith([](HostedFilter& h) { h.SetPopup(kApplyModeID, 4); });
  // Shows only that the mode changes the picture, not the exact blend. The three-iterator form
  // needs both pictures to be the same size, which RenderWith ensures.
  EXPECT_FALSE(std::equal(full.begin(), full.end(), screened.begin(), Same));
}

testhost::LayerSource SoundLayer() {
  testhost::LayerSource layer = testhost::SolidLayer(8, 8, {1, 1, 1, 1});
  layer.mAudio = [](double t, int) {
    // The loudness swings slowly with a period of 4: it is 0.5 at t = 0, 1 at t = 1 and 0 at t =
    // 3. This gives the reactor a level that differs between frames.
    const double envelope = 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * 0.25 * t);
    return float(envelope * std::sin(2.0 * std::numbers::pi * 440.0 * t));
  };
  return layer;
}

TEST_F(ThresholdRGBHost, TheBeatReactorDrivesTheRedThresholdAndDrawsItsGraph) {
  auto reactor = [](int showGraph) {
    return [=](HostedFilter& h) {
      // The sound layer is bound apart from the picture that RenderWith binds as the source.
      h.effect.Params().BindLayer(h.IndexOf(GEN2::kBRHostSoundLayer), std::make_shared<testhost::LayerSource>(SoundLayer()));
      h.SetCheckbox(GEN2::kBREnable, true);
      h.SetPopup(GEN2::kBRApplyParameter, 1);  // slot A on "Red Threshold"
      h.SetPopup(GEN2::kBRShowGraph, showGraph);
    };
  };
  // Where the red ramp crosses half way tells the threshold: the driven one moves with the sound.
  std::vector<int> crossings;
  for (int32_t time : {0, 2400, 4800, 7200}) {
    const std::vector<Pix> out = RenderWith(reactor(1), time);  // "No" graph
    // Finds the first column of row 0 whose red reaches half white, or kW if none does. An
    // undriven threshold of 0.5 would give 32, since 31/63 lies just below one half.
    int x = 0;
    while (x < kW && double(out[size_t(x)].red) < kWhite / 2) ++x;
    crossings.push_back(x);
  }
  const auto [low, high] = std::minmax_element(crossings.begin(), crossings.end());
  // A column is 1/63 of the range, so the threshold has to move by roughly 0.05 to pass; one
  // column of rounding is not enough.
  EXPECT_GT(*high - *low, 2) << "the threshold does not follow the sound";
  // "Yes" draws the graph over the output.
  const std::vector<Pix> plain = RenderWith(reactor(1), 2400);
  // Same time and same sound as the plain render, so only the graph can make the difference.
  const std::vector<Pix> graphed = RenderWith(reactor(0), 2400);
  EXPECT_FALSE(std::equal(plain.begin(), plain.end(), graphed.begin(), Same));
}

TEST_F(ThresholdRGBHost, ReactorFiltersKeepOpacityOnlyWhereNoGraphWillBeDrawn) {
  for (int32_t id : {kFilterID, ColorOffsetFilterNS::kFilterID}) {
    // Braces are needed: with parentheses the line would declare a function taking a uint32_t
    // named id.
    HostedFilter hosted{uint32_t(id)};
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(id, false));
    auto& filter = dynamic_cast<ReactiveColorFilter&>(*f);
    EXPECT_TRUE(filter.WouldPreserveOpacity()) << id;
    float values[4] = {};
    // The values are all zero and the answer still changes, so what counts is that the pointer is
    // set.
    filter.mGraphValues = values;  // what the reactor step leaves when a graph is to be drawn
    EXPECT_FALSE(filter.WouldPreserveOpacity()) << id;
    // The array lives on this stack frame, so the filter must let go of it before it is destroyed.
    filter.mGraphValues = nullptr;
    f.reset();
    hosted.Finish();
  }
  EXPECT_FALSE(HostSupportsPreservesOpacity());
}

// Outside After Effects the sound comes from the external file. None chosen, or one that is
// gone: the frame is the warning alone and the render answers 0. (An older Premiere Pro takes
// fewer parameters than this filter declares and shows the source with its notice instead.)
TEST_F(ThresholdRGBHost, AnExternalFileThatCannotBeUsedLeavesItsWarningAsTheFrame) {
  const std::string missing = (std::filesystem::temp_directory_path() / "krv-threshold-no-such-sound.aif").string();
  for (const auto& [path, state] :
       {std::pair{std::string(), kQTWarningNoFile}, std::pair{missing, kQTWarningNotFound}}) {
    SCOPED_TRACE(path);
    HostedFilter hosted(kFilterID, testhost::HostProfile::Premiere(13, 2));
    hosted.BindSource(LayerOf(MakePicture(kW, kH, PictureAt)));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetCheckbox(GEN2::kBREnable, true);
    hosted.SetPopup(GEN2::kBRApplyParameter, 1);
    // With an empty path no descriptor is set at all, which is the "none chosen" case.
    if (!path.empty()) {
      filtertest::InCall(hosted, [&](FilterShell& shell) {
        FileDescriptor file(path.c_str());
        dynamic_cast<SupportsAudioReactor&>(shell).SetFileDescriptor(shell, file);
      });
    }
    testhost::OwnedWorld out;
    // The unusable file is reported in the picture, not through the return value.
    EXPECT_EQ(hosted.Render(out), 0);
    const std::vector<Pix> got = PixelsOf(out);
    out.Release();
    hosted.Finish();

    PixWorld warning(kW, kH);
    const FileDescriptor file(path.c_str());
    // The expected frame comes from the same drawing routine, so the test fixes that the frame
    // holds the warning and nothing else, not how the warning looks.
    ExternalFileManagerBase::DrawFileWarning(state, &file, warning);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // The warning is read line by line through its world, while the rendered pixels are packed
        // kW to a row.
        const Pix want = warning.Line(y).pixels[x], have = got[size_t(y * kW + x)];
        ASSERT_TRUE(want.alpha == have.alpha && want.red == have.red && want.green == have.green &&
                    want.blue == have.blue)
            << x << "," << y;
      }
    }
  }
}

}  // namespace
