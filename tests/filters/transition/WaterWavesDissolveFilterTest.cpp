// "KRV Water Waves Dissolve" through the test host: its descriptions, supervision and tracker
// answers, the amounts each wave step is handed, strength 0 as the plain cross-fade, "View
// Texture" ending the render at the first step and taking the shortcuts, a damaged "View
// Texture" read as "Off", the road at exactly 0 % without the texture, damaged values and the
// worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DissolvePixels.h"
#include "DissolveRender.h"
#include "FilterStepProbe.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/waterwaves/WaterWavesParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/waterwavesdissolve/WaterWavesDissolveFilter.h"
#include "params/BaseKeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

using namespace transitionparams;
using namespace WaterWavesFilterNS;

namespace {

using filtertest::HostedFilter;
using Setting = dissolvetest::Setting;
using dissolvetest::Worst;
using dissolvetest::SetDamagedPopup;
using Picture = colortest::Picture;
using dissolvetest::A;
using dissolvetest::B;
using dissolvetest::G;
using dissolvetest::MakePix;
using dissolvetest::PctDone;
using dissolvetest::R;
using dissolvetest::StepRecords;

constexpr int32_t kDissolveID = WaterWavesDissolveFilterNS::kFilterID;
constexpr uint32_t kAccelerationID = 0x71010C;
// Items are counted from 0 here, as SetPopup takes them, while the default a host is told counts
// from 1. The declared default of 1 checked further down is therefore kDissolve.
enum FilterImage { kDissolve = 0, kSourceLayer = 1, kRevealLayer = 2, kSourceAndReveal = 3, kOff = 4 };
constexpr bool kInteger = BuildTraits::kIsInteger;
// 2.5 / 255 is about 0.0098, two and a half steps of an 8-bit channel. The float build has to stay
// within 1e-5.
const double kTol = kInteger ? 2.5 / 255.0 : 1e-5;  // the integer composites round each step

// What one wave step was handed, read from its key frame after the strength has been applied.
struct WaveCall {
  float amplitude, intensity;
};
// One list shared by all tests, because the host creates the filter itself and a test holds no
// instance to ask. It grows with each wave step, so a test that reads entries by index has to
// clear it before the render it looks at.
std::vector<WaveCall>& WaveCalls() {
  static std::vector<WaveCall> calls;
  return calls;
}

// The real filter with a recorder around its wave step. Everything is forwarded, so the rendered
// pictures are those of the filter itself.
class Probed : public dissolvetest::StepProbe<WaterWavesDissolveFilterNS::WaterWavesDissolveFilter> {
 protected:
  void RunWaves(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output, ChannelProcessMap* map) override {
    // Recorded before the call is forwarded, so the entry holds exactly what the step wrote into
    // the key frame, and entry i belongs to the i-th wave step of the render.
    WaveCalls().push_back(
        {keyFrame.GetParamValue(kAmplitudeID).Float(), keyFrame.GetParamValue(kSpotIntensityID).Float()});
    WaterWavesDissolveFilter::RunWaves(keyFrame, input, output, map);
  }
};

class WaterWavesDissolve : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    sAEFilterMgr()->Init();
    // The probe takes the filter's own ID, so a render that asks for kDissolveID gets the
    // recording class. The registration follows Init, which sets the filter manager up.
    AERegistry::RegisterFilter(kDissolveID, &TAEFilterRegistrar<Probed>::CreateFilter, nullptr);
    StepRecords().clear();
    WaveCalls().clear();
  }
  void TearDown() override {
    // Replaces the worker count left by OneAndSixteenWorkersAgree. It stands in TearDown because a
    // failed ASSERT leaves the test body early, and the count would otherwise carry over into
    // later tests.
    MPSetProcessorsForTesting(0);
    FilterHostTest::TearDown();
  }
};

// Partly transparent, so that what lies behind the source shows.
Picture Source(int w, int h) {
  // Alpha rises from 0.3 in the left column to 1 in the right one, so both blended and fully
  // covered pixels occur. The division by w - 1 needs a width of at least 2; a single-pixel source
  // has to be made another way.
  return colortest::MakePicture(w, h, [=](int x, int y) {
    return MakePix(0.3 + 0.7 * double(x) / (w - 1), 0.5 + 0.5 * std::sin(0.5 * x), double((x + 2 * y) % 7) / 6, 0.4);
  });
}
// Opaque throughout, so a source laid over it gives alpha 1. The rows differ in blue, which needs
// a height of at least 2.
Picture Reveal(int w, int h) {
  return colortest::MakePicture(w, h, [=](int, int y) { return MakePix(1, 0.2, 0.1 + 0.8 * double(y) / (h - 1), 0.7); });
}

dissolvetest::Rendered Render(const Picture& source, const Picture* reveal, const Setting& set) {
  return dissolvetest::RenderTransition(kDissolveID, source, reveal, set);
}



TEST_F(WaterWavesDissolve, DescriptionsAnswersAndSupervision) {
  HostedFilter hosted{uint32_t(kDissolveID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  struct Slider {
    uint32_t id;
    double min, max, smin, smax, dephault;
  };
  // The columns are the valid range, the range the slider shows and the default. The valid range
  // can be far wider: the amplitude accepts -10000 to 10000 but its slider shows 0 to 100.
  const Slider sliders[] = {
      {kEaseInID, -100, 100, -100, 100, 30},   {kEaseOutID, -100, 100, -100, 100, 30},
      {kWaveCountID, 0, 100, 1, 10, 5},        {kAmplitudeID, -10000, 10000, 0, 100, 30},
      {kSpeedID, -1000, 10000, 0, 100, 20},    {kWavelengthID, 2, 1000, 5, 100, 20},
      {kWavelengthSpreadID, 0, 1000, 0, 90, 45}, {kSpotIntensityID, 0, 2000, 0, 300, 100},
      {kManualFocusID, 1, 500, 1, 500, 100},   {kSpotWidthID, 0, 400, 0, 100, 15},
      {kReflectionsID, 0, 100, 0, 100, 0},     {kRandomSeedID, 0, 32767, 0, 200, 1},
      {0x7A0008, -1000, 1000, 0, 100, 0},      {kAccelerationID, 1, 10000, 25, 400, 100},
  };
  for (const Slider& s : sliders) {
    SCOPED_TRACE(testing::Message() << std::hex << s.id);
    const PF_ParamDef d = hosted.Declared(s.id);
    // Sliders are declared in 16.16 fixed point, so a default of 30 is stored as 1966080. The
    // largest value here, the seed's 32767, becomes 2147418112 and still fits a 32-bit int.
    EXPECT_EQ(d.u.fd.valid_min, int(s.min * 65536));
    EXPECT_EQ(d.u.fd.valid_max, int(s.max * 65536));
    EXPECT_EQ(d.u.fd.slider_min, int(s.smin * 65536));
    EXPECT_EQ(d.u.fd.slider_max, int(s.smax * 65536));
    EXPECT_EQ(d.u.fd.dephault, int(s.dephault * 65536));
  }
  EXPECT_EQ(hosted.Declared(kFilterImageID).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kSpotFocusID).u.pd.dephault, 3);  // "Normal"
  const PF_ParamDef spot = hosted.Declared(kSpotColorID), left = hosted.Declared(kLeftColorID);
  EXPECT_EQ(spot.u.cd.dephault.alpha, 255);
  EXPECT_EQ(spot.u.cd.dephault.red, 150);
  EXPECT_EQ(spot.u.cd.dephault.green, 255);
  EXPECT_EQ(spot.u.cd.dephault.blue, 255);
  EXPECT_EQ(left.u.cd.dephault.red, 0);
  EXPECT_EQ(left.u.cd.dephault.green, 192);
  EXPECT_EQ(left.u.cd.dephault.blue, 0);
  // The point's two coordinates, and the two checkboxes without controls.
  const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kDissolveID));
  EXPECT_NEAR(map.DefaultValue(kSpotlightXID).Float(), 0.65f, 1e-6);
  EXPECT_NEAR(map.DefaultValue(kSpotlightYID).Float(), 0.65f, 1e-6);
  // Both exist in the parameter map with the default 0, so the renderer can read them, but the
  // host never gets a control for them.
  for (uint32_t id : {kAlphaFromWaveID, kLightOnlyID}) {
    EXPECT_TRUE(map.exists(id));
    EXPECT_FALSE(hosted.Has(id));
    EXPECT_EQ(map.DefaultValue(id).Int(), 0);
  }
  // "Manual Focus" only for "Manual".
  for (int focus : {5, 0, 1, 2, 3, 4, 5}) {
    hosted.SetPopup(kSpotFocusID, focus);
    // Setting the popup only stores the value. The enabling rules run when the host reports the
    // change, so the state is read after this call.
    EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kSpotFocusID)), 0);
    EXPECT_EQ(hosted.Enabled(kManualFocusID), focus == kFocusManual) << focus;
  }
  hosted.Finish();

  sAEFilterMgr()->Init();
  std::unique_ptr<FilterShell> filter(AERegistry::BuildFilter(kDissolveID, false));
  ASSERT_NE(filter, nullptr);
  std::string items;
  // The return value is the number of items in the string, with "None" counted as one of them.
  EXPECT_EQ(filter->BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Spotlight");
  EXPECT_EQ(filter->GetMTApplyParam(0), 0);  // no tracker group
}

// Each step writes the strength-scaled amplitude and spotlight from the controls, so the
// incoming layer's amounts do not build on the outgoing one's.
TEST_F(WaterWavesDissolve, TheAmountsOfEachStep) {
  struct Case {
    const char* what;
    int mode;
    double percent, amplitude, intensity, acceleration;
    // The expected wave steps in the order they run, with the outgoing layer before the incoming
    // one when both are filtered.
    std::vector<WaveCall> calls;
  };
  // At 25 % the outgoing layer gets a quarter (30 to 7.5, 100 to 25) and the incoming one the
  // other three quarters (22.5 and 75). Acceleration 400 turns 10 % into a strength of 0.4, hence
  // 12 and 40. The dissolved picture at 30 % has strength 0.6, and the reveal at 80 % has the
  // remaining 0.2. The negative amplitude keeps its sign.
  const std::vector<Case> cases = {
      {"defaults, both layers", kSourceAndReveal, 25, 30, 100, 100, {{7.5f, 25}, {22.5f, 75}}},
      {"a negative amplitude", kSourceAndReveal, 60, -200, 40, 100, {{-120, 24}, {-80, 16}}},
      {"acceleration 400", kSourceLayer, 10, 30, 100, 400, {{12, 40}}},
      {"the dissolved picture", kDissolve, 30, 30, 100, 100, {{18, 60}}},
      {"the reveal", kRevealLayer, 80, 50, 200, 100, {{10, 40}}},
  };
  const Picture source = Source(12, 8), reveal = Reveal(12, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WaveCalls().clear();
    const auto r = Render(source, &reveal, [&](HostedFilter& h) {
      PctDone(h, c.percent);
      h.SetPopup(kFilterImageID, c.mode);
      h.SetSlider(kAmplitudeID, c.amplitude);
      h.SetSlider(kSpotIntensityID, c.intensity);
      h.SetSlider(kAccelerationID, c.acceleration);
    });
    ASSERT_EQ(r.err, 0);
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(WaveCalls().size(), c.calls.size());
    for (size_t i = 0; i < c.calls.size(); ++i) {
      EXPECT_NEAR(WaveCalls()[i].amplitude, c.calls[i].amplitude, 1e-4) << i;
      EXPECT_NEAR(WaveCalls()[i].intensity, c.calls[i].intensity, 1e-4) << i;
    }
  }
}

// At strength 0 the waves copy their input: the render is the plain cross-fade.
TEST_F(WaterWavesDissolve, StrengthZeroIsThePlainCrossFade) {
  const Picture source = Source(30, 18), reveal = Reveal(30, 18);
  for (int mode : {kDissolve, kSourceLayer}) {
    SCOPED_TRACE(mode);
    // Renders the same layers with the same controls apart from the filter image, so any
    // difference between two results comes from the waves.
    auto at = [&](int filterImage) {
      return Render(source, &reveal, [&](HostedFilter& h) {
        PctDone(h, 20);
        h.SetPopup(kFilterImageID, filterImage);
        h.SetSlider(kFilterDelayID, 100);  // holds the waves back: strength 0 at 20 %
      });
    };
    WaveCalls().clear();
    const auto calm = at(mode);
    // The wave step still runs at strength 0, and the amplitude it gets is exactly 0. The check
    // stands before the kOff render, so the first entry belongs to the calm one.
    ASSERT_FALSE(WaveCalls().empty());
    EXPECT_EQ(WaveCalls()[0].amplitude, 0.0f);
    const auto plain = at(kOff);
    // No tolerance, in integer builds either: the step has to hand its input on unchanged rather
    // than compute it again.
    EXPECT_EQ(Worst(calm.pixels, plain.pixels), 0.0);
  }
}

// "View Texture" on: the first step ends the render with the texture at full strength, in
// every mode; at exactly 0 and 100 % the shortcuts show the layers.
TEST_F(WaterWavesDissolve, ViewTextureEndsTheRenderAtTheFirstStep) {
  const Picture source = Source(24, 16), reveal = Reveal(24, 16);
  for (int texture : {kTextureCombined, kTextureIndependent})
    for (int mode : {kDissolve, kSourceLayer, kRevealLayer, kSourceAndReveal}) {
      SCOPED_TRACE(testing::Message() << texture << " " << mode);
      StepRecords().clear();
      WaveCalls().clear();
      const auto r = Render(source, &reveal, [&](HostedFilter& h) {
        PctDone(h, 10);
        h.SetPopup(kFilterImageID, mode);
        h.SetPopup(kViewTextureID, texture);
      });
      ASSERT_EQ(r.err, 0);
      // One step even for kSourceAndReveal, which runs two wave steps without the texture.
      ASSERT_EQ(StepRecords().size(), 1u);
      const auto& step = StepRecords()[0];
      EXPECT_TRUE(step.done);
      // With both layers filtered the outgoing one comes first, so the single step is a reveal
      // step only in kRevealLayer.
      EXPECT_EQ(step.reveal, mode == kRevealLayer);
      // Scaled by the progress, the source layer would get 3 and 10 here instead of 30 and 100.
      EXPECT_NEAR(WaveCalls()[0].amplitude, 30, 1e-4);  // full strength at 10 %
      EXPECT_NEAR(WaveCalls()[0].intensity, 100, 1e-4);
      // These modes filter a bare layer, so the step's input can be compared with it exactly. In
      // kDissolve the input is the dissolved picture, which is not compared here.
      if (mode == kSourceLayer || mode == kSourceAndReveal) {
        EXPECT_EQ(Worst(step.input, source.pixels), 0.0);
      }
      if (mode == kRevealLayer) {
        EXPECT_EQ(Worst(step.input, reveal.pixels), 0.0);
      }
      EXPECT_EQ(Worst(r.pixels, step.output), 0.0);
    }
  // The empty record shows that no step ran at either end, although the texture is switched on.
  for (double percent : {0.0, 100.0}) {
    StepRecords().clear();
    const auto r = Render(source, &reveal, [&](HostedFilter& h) {
      PctDone(h, percent);
      h.SetPopup(kViewTextureID, kTextureCombined);
    });
    EXPECT_TRUE(StepRecords().empty());
    EXPECT_EQ(Worst(r.pixels, percent == 0 ? source.pixels : reveal.pixels), 0.0) << percent;
  }
}

// A damaged "View Texture" (an item past the three) reads as "Off" in the step, the answer and
// the shortcut, as the renderer reads it.
TEST_F(WaterWavesDissolve, ADamagedViewTextureRendersLikeOff) {
  const Picture source = Source(24, 16), reveal = Reveal(24, 16);
  // 3 is the first item past the valid 0 to 2. The ends are included because an item taken for a
  // texture would trigger the shortcut there and return a bare layer.
  for (double percent : {0.0, 30.0, 100.0})
    for (int item : {3, 7, 254}) {
      SCOPED_TRACE(testing::Message() << percent << " " << item);
      StepRecords().clear();
      const auto damaged = Render(source, &reveal, [&](HostedFilter& h) {
        PctDone(h, percent);
        SetDamagedPopup(h, kViewTextureID, item);
      });
      ASSERT_EQ(damaged.err, 0);
      for (const auto& step : StepRecords()) EXPECT_FALSE(step.done);
      // The reference leaves "View Texture" at its default. It is rendered after the loop over the
      // records, so that loop sees the damaged render's steps alone.
      const auto off = Render(source, &reveal, [&](HostedFilter& h) { PctDone(h, percent); });
      EXPECT_EQ(Worst(damaged.pixels, off.pixels), 0.0);
    }
}

// Without the texture there is no shortcut: at exactly 0 % the whole road runs, and the
// partly transparent source lies over the reveal, where the other dissolves return the source.
TEST_F(WaterWavesDissolve, AtZeroPercentTheSourceLiesOverTheReveal) {
  const Picture source = Source(20, 10), reveal = Reveal(20, 10);
  const auto r = Render(source, &reveal, [](HostedFilter& h) { PctDone(h, 0); });
  ASSERT_EQ(r.err, 0);
  for (size_t i = 0; i < r.pixels.size(); ++i) {
    const Pix& s = source.pixels[i];
    const Pix& v = reveal.pixels[i];
    // Plain "over" with colours that are not multiplied by alpha. In the top left pixel the source
    // has alpha 0.3 and red 0.5 and the reveal has red 0.2, which gives 0.3 * 0.5 + 0.7 * 0.2 =
    // 0.29, and alpha 0.3 + 0.7 * 1 = 1.
    const double a = A(s);
    EXPECT_NEAR(A(r.pixels[i]), 1.0, kTol);
    EXPECT_NEAR(R(r.pixels[i]), a * R(s) + (1 - a) * R(v), kTol);
    EXPECT_NEAR(G(r.pixels[i]), a * G(s) + (1 - a) * G(v), kTol);
    EXPECT_NEAR(B(r.pixels[i]), a * B(s) + (1 - a) * B(v), kTol);
  }
}

TEST_F(WaterWavesDissolve, DamagedValuesAndOddLayersRenderDefinedImages) {
  // Each setting puts several controls outside their declared ranges at once, in a different
  // filter image: the dissolved picture by default, both layers, and the reveal with the texture
  // shown.
  const Setting damaged[] = {
      [](HostedFilter& h) {
        PctDone(h, 40);
        h.SetSlider(kAmplitudeID, 1e6);
        h.SetSlider(kSpotIntensityID, -1e6);
        h.SetSlider(kWaveCountID, 32000);
      },
      [](HostedFilter& h) {
        PctDone(h, 40);
        h.SetPopup(kFilterImageID, kSourceAndReveal);
        SetDamagedPopup(h, kViewTextureID, 255);
        SetDamagedPopup(h, kSpotFocusID, 255);
        SetDamagedPopup(h, kEdgeTreatmentID, 255);
        h.SetSlider(kWavelengthID, 0);  // divided every wave by zero before it was limited
        h.SetSlider(kAccelerationID, 0);
      },
      [](HostedFilter& h) {
        PctDone(h, 60);
        h.SetPopup(kFilterImageID, kRevealLayer);
        h.SetPopup(kViewTextureID, kTextureIndependent);
        h.SetSlider(kSpeedID, 1e5);
        h.SetSlider(0x7A0008, 1e5);
      },
  };
  for (int size : {1, 7}) {
    // Source would divide 0 by 0 for a width of 1 and put a NaN into the input itself, which the
    // check for finite results would then report.
    const Picture source = size == 1 ? colortest::MakePicture(1, 1, [](int, int) { return MakePix(0.5, 1, 0.2, 0.4); })
                                     : Source(7, 7);
    const Picture reveal = Reveal(size + 6, size + 2);  // another size than the source
    for (const Setting& set : damaged) {
      // What the picture looks like is left open here; the render has to succeed and each channel
      // has to be a finite number.
      const auto r = Render(source, &reveal, set);
      EXPECT_EQ(r.err, 0);
      for (const Pix& p : r.pixels)
        for (double v : {A(p), R(p), G(p), B(p)}) EXPECT_TRUE(std::isfinite(v));
    }
  }
}

TEST_F(WaterWavesDissolve, OneAndSixteenWorkersAgree) {
  const Picture source = Source(64, 40), reveal = Reveal(64, 40);
  for (int mode : {kDissolve, kSourceAndReveal})
    for (double percent : {25.0, 75.0})
      for (double seed : {1.0, 32767.0}) {
        SCOPED_TRACE(testing::Message() << mode << " " << percent << " " << seed);
        auto render = [&](int workers) {
          // Set before the render, as the count has to be in force when the work is split. It
          // stays at 16 after the second call, until TearDown.
          MPSetProcessorsForTesting(workers);
          return Render(source, &reveal, [&](HostedFilter& h) {
            PctDone(h, percent);
            h.SetPopup(kFilterImageID, mode);
            h.SetSlider(kRandomSeedID, seed);
          });
        };
        const auto one = render(1), sixteen = render(16);
        ASSERT_EQ(one.pixels.size(), sixteen.pixels.size());
        // Compares pixel by pixel without a tolerance, so neither the random waves nor the
        // composites may depend on how the picture was divided among the workers.
        for (size_t i = 0; i < one.pixels.size(); ++i) ASSERT_TRUE(colortest::Same(one.pixels[i], sixteen.pixels[i]));
      }
}

}  // namespace
