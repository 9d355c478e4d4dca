// The Beat Reactor of "KRV Directional Blur" (on "Blur Length") and "KRV Spiral Blur" (on
// "Zoom" or "Spin Amount") through the test host: the level is added to the user's value in the
// key frame before the render, which then looks as a plain render at that value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CenteredFilterHarness.h"
#include "filters/blur/directional/DirectionalBlurFilter.h"
#include "filters/blur/spiralblur/SpiralBlurFilter.h"
#include "params/KeyFrame.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/SupportsAudioReactor.h"
#include "shell/ShellHooks.h"
#include "testhost/TestPicture.h"

namespace {

using namespace GEN2;
using centredtest::Largest;

constexpr int32_t kW = 40, kH = 30;
constexpr int32_t kSecond = 2400;  // the test host's time scale

// Silence for the first half second, then a 440 Hz tone of amplitude 0.5.
testhost::LayerSource SoundLayer() {
  testhost::LayerSource layer = testhost::SolidLayer(8, 8, {1, 1, 1, 1});
  layer.mAudio = [](double t, int) {
    return t < 0.5 ? 0.0f : float(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * t));
  };
  return layer;
}

// Opaque, changing along both axes and round the middle.
testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x % 7) / 6.0f, float(y % 5) / 4.0f, float((x * 3 + y * 5) % 11) / 10.0f};
  };
  return layer;
}

// The driven parameter's value and slot A's level the reactor left, read after each render.
struct Written {
  float value = NAN, level = NAN;
};
Written& LastWritten() {
  static Written written;
  return written;
}
uint32_t& DrivenID() {
  static uint32_t id = 0;
  return id;
}
PF_Err (*sRender)(FilterShell&) = nullptr;
PF_Err RenderThenRead(FilterShell& shell) {
  const PF_Err err = sRender(shell);
  KeyFrame* keyFrame = shell.GetKeyFrame();
  if (keyFrame == nullptr) return err;
  LastWritten() = {keyFrame->GetParamValue(DrivenID()).Float(), dynamic_cast<SupportsAudioReactor&>(shell).mSlotLevels[0]};
  return err;
}

struct Case {
  const char* name;
  uint32_t filterId, drivenId;
  int applyItem;  // of "Apply Parameter"
  double value;   // the user's value of the driven parameter
  bool angle;
};

const Case kCases[] = {
    {"Directional Blur Length", DirectionalBlurFilterNS::kFilterID, DirectionalBlurFilterNS::kBlurLengthID, 1, 2.0, false},
    {"Spiral Zoom", KRVSpiralBlurFilterNS::kFilterID, KRVSpiralBlurFilterNS::kZoomID, 1, 3.0, false},
    {"Spiral Spin Amount", KRVSpiralBlurFilterNS::kFilterID, KRVSpiralBlurFilterNS::kSpinAmountID, 2, 4.0, true},
};

class MultiPassReactor : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    ShellHooks hooks = GetShellHooks();
    sRender = hooks.render;
    hooks.render = &RenderThenRead;
    InstallShellHooks(hooks);
  }

  static void SetValue(filtertest::HostedFilter& hosted, const Case& c, double value) {
    hosted.effect.Params().SetFixed(hosted.IndexOf(c.drivenId), value);
  }

  static std::vector<Pix> RenderAt(filtertest::HostedFilter& hosted, int32_t time) {
    hosted.dispatcher.SetTime(time);
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.Render(out), 0);
    std::vector<Pix> pixels;
    const PF_LayerDef& w = out.World();
    for (int y = 0; y < w.height; ++y) {
      const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
      pixels.insert(pixels.end(), row, row + w.width);
    }
    out.Release();
    return pixels;
  }

  // The same picture with the reactor off and the driven parameter at `value`.
  static std::vector<Pix> PlainRender(const Case& c, double value) {
    return centredtest::RenderPixels(c.filterId, Picture(), [&](filtertest::HostedFilter& hosted) {
      hosted.SetCheckbox(kBREnable, false);
      SetValue(hosted, c, value);
    });
  }
};

TEST_F(MultiPassReactor, TheLevelIsWrittenToTheDrivenParameterBeforeTheRender) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DrivenID() = c.drivenId;
    filtertest::HostedFilter hosted(c.filterId);
    hosted.BindSource(Picture());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.effect.Params().BindLayer(hosted.IndexOf(kBRHostSoundLayer), std::make_shared<testhost::LayerSource>(SoundLayer()));
    hosted.SetCheckbox(kBREnable, true);
    hosted.SetPopup(kBRApplyParameter, c.applyItem);
    SetValue(hosted, c, c.value);
    // The graph, which holds the levels, is drawn outside the frame; slot A's sampler box is
    // its lower left quarter, as by default.
    testhost::ParamStore& params = hosted.effect.Params();
    params.SetPoint(hosted.IndexOf(kBRGraphTopLeft), 2.0 * kW, 2.0 * kH);
    params.SetPoint(hosted.IndexOf(kBRGraphBottomRight), 3.0 * kW, 3.0 * kH);
    params.SetPoint(hosted.IndexOf(kBRSamplerCorner1), 2.0 * kW, 2.5 * kH);
    params.SetPoint(hosted.IndexOf(kBRSamplerCorner2), 2.5 * kW, 3.0 * kH);

    RenderAt(hosted, 0);
    EXPECT_EQ(LastWritten().level, 0.0f);
    EXPECT_EQ(LastWritten().value, float(c.value));

    const std::vector<Pix> loud = RenderAt(hosted, kSecond);
    const Written written = LastWritten();
    hosted.Finish();
    ASSERT_GT(written.level, 0.0f);
    // "Add to Value" over the range 0 to 100 at full strength.
    EXPECT_NEAR(written.value, float(c.value) + 100.0f * written.level, 1e-4f);

    // The host's 16.16 value and the renderer's float differ by rounding only.
    const double tolerance = BuildTraits::kIsInteger ? 1.01 : 1e-4;
    EXPECT_LE(Largest(loud, PlainRender(c, written.value)), tolerance);
    EXPECT_GT(Largest(loud, PlainRender(c, c.value)), 0.01 * double(kBuildWhiteLevel));
  }
}

}  // namespace

namespace {

// The Beat Reactor rows a host cannot use are not declared (as for "KRV Blur"): After Effects
// 13.2 declares all but the three of the external file's source; After Effects 6 has no sound
// layer and takes 128 parameters; Premiere Pro has no sound layer either. Directional Blur's one
// slot makes 124 rows, Spiral Blur's three 151.
TEST_F(MultiPassReactor, TheDeclaredReactorRowsFollowTheHost) {
  struct Case {
    int32_t filterId;
    testhost::HostProfile profile;
    int declared;
    std::vector<uint32_t> absent, present;
  };
  const std::vector<uint32_t> externalSource = {kBRAudioSource, kBRExternalFile, kBRWatchFolder};
  const Case cases[] = {
      {DirectionalBlurFilterNS::kFilterID, testhost::HostProfile::AfterEffects(13, 2), 121, externalSource, {kBRHostSoundLayer}},
      {KRVSpiralBlurFilterNS::kFilterID, testhost::HostProfile::AfterEffects(13, 2), 148, externalSource, {kBRHostSoundLayer}},
      {DirectionalBlurFilterNS::kFilterID, testhost::HostProfile::AfterEffects(12, 11), 122, {kBRAudioSource, kBRHostSoundLayer}, {}},
      {KRVSpiralBlurFilterNS::kFilterID, testhost::HostProfile::AfterEffects(12, 11), 128, {kBRAudioSource, kBRHostSoundLayer}, {}},
      {DirectionalBlurFilterNS::kFilterID, testhost::HostProfile::Premiere(13, 2), 121, {kBRHostSoundLayer}, {kBRExternalFile}},
      {KRVSpiralBlurFilterNS::kFilterID, testhost::HostProfile::Premiere(13, 2), 148, {kBRHostSoundLayer}, {kBRExternalFile}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filterId << " on " << c.profile.Describe());
    filtertest::HostedFilter hosted(uint32_t(c.filterId), c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    EXPECT_EQ(hosted.effect.Params().Count(), c.declared);
    for (uint32_t id : c.absent) EXPECT_FALSE(hosted.Has(id)) << id;
    for (uint32_t id : c.present) EXPECT_TRUE(hosted.Has(id)) << id;
    EXPECT_TRUE(hosted.Has(kBRApplyParameter));
    hosted.Finish();
  }
}

}  // namespace
