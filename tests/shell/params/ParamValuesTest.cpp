// Values through the test host: the numeric conventions of the writers and readers, timed
// sampling at the host's time scale, key-frame loading, and the readers outside a render.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "params/KeyFrame.h"
#include "shell/controls/AEControl.h"
#include "shell/host/AEHost.h"
#include "shell/params/TableFilter.h"
#include "testhost/Suites.h"

using namespace paramtest;

namespace {

enum : uint32_t {
  kSlider = Id(1),
  kColour = Id(2),
  kPopup = Id(3),
  kCheckbox = Id(4),
  kPoint = Id(5),  // and Id(6) for its vertical coordinate
  kClamped = Id(7),
  kAngle = Id(9),
};

class ParamValues : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    Filter().descriptions = {{kSlider, Slider(-50000.0f, 50000.0f, 1.0f)},
                           {kColour, ParamDescriptor(Pix32{{255, 1, 2, 3}}, kParamTypeColour, 0)},
                           {kPopup, Word(0, kParamTypePopup)},
                           {kCheckbox, Word(0, kParamTypeCheckbox)},
                           {kPoint, Slider(0.0f, 1.0f, 0.5f, kParamTypePoint)},
                           {Id(6), Slider(0.0f, 1.0f, 0.5f)},
                           {kClamped, Slider(0.0f, 1.0f, 0.5f, 37)},
                           {Id(8), Slider(0.0f, 1.0f, 0.5f)},
                           {kAngle, Slider(-360.0f, 360.0f, 0.0f, kParamTypeAngle)}};
    Filter().table = {Entry(kSlider, "Slider"),  Entry(kColour, "Colour"), Entry(kPopup, "Popup", 3, "a|b|c"),
                    Entry(kCheckbox, "Check"), Entry(kPoint, "Point"),   Entry(kClamped, "Clamped"),
                    Entry(kAngle, "Angle")};
  }
  // Host indices follow the table: 1 slider ... 7 angle.
  static constexpr int kSliderIndex = 1, kColourIndex = 2, kPopupIndex = 3, kCheckboxIndex = 4, kPointIndex = 5,
                       kClampedIndex = 6, kAngleIndex = 7;

  // Runs work on the filter object of a USER_CHANGED_PARAM call.
  void OnUserChange(HostedEffect& hosted, std::function<void(FilterShell&)> work) {
    Filter().action = [work](FilterShell& f) {
      if (f.GetCommand() == PF_Cmd_USER_CHANGED_PARAM) work(f);
    };
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(1), 0);
    Filter().action = nullptr;
  }
};

TEST_F(ParamValues, WritersFollowTheFixedColourAndPopupConventions) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  OnUserChange(hosted, [](FilterShell& f) {
    f.StoreColorParamValue(kColour, NormalizedPix{1.0f, 0.5f, -0.2f, 1.7f});
    f.StoreFloatParamValue(kSlider, 40000.0f);
    f.StorePopupParamValue(kPopup, 2);
    f.StoreCheckboxParamValue(kCheckbox, true);
  });
  const testhost::ParamStore& params = hosted.effect.Params();
  const PF_Pixel colour = params.ValueAt(kColourIndex, 0).u.cd.value;
  EXPECT_EQ(colour.alpha, 255);
  EXPECT_EQ(colour.red, 128);
  EXPECT_EQ(colour.green, 0);
  EXPECT_EQ(colour.blue, 255);
  EXPECT_EQ(params.ValueAt(kSliderIndex, 0).u.fd.value, INT_MAX);
  EXPECT_EQ(params.ValueAt(kPopupIndex, 0).u.pd.value, 3);
  EXPECT_EQ(params.ValueAt(kCheckboxIndex, 0).u.bd.value, 1);

  OnUserChange(hosted, [](FilterShell& f) {
    f.StoreFloatParamValue(kSlider, -1.5f);
    f.StoreFloatParamValue(kAngle, -40000.0f);
    f.StoreFloatParamValue(kColour, 3.0f);  // another kind: untouched
  });
  EXPECT_EQ(params.ValueAt(kSliderIndex, 0).u.fd.value, -98304);
  EXPECT_EQ(params.ValueAt(kAngleIndex, 0).u.ad.value, INT_MIN);
  EXPECT_EQ(params.ValueAt(kColourIndex, 0).u.cd.value.red, 128);
}

TEST_F(ParamValues, SetWritersChangeOnlyWhatDiffers) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetPopup(kPopupIndex, 3);
  hosted.effect.Params().SetFixed(kSliderIndex, 4.6);
  int32_t flagsSame = -1, flagsChanged = -1, sliderSame = -1;
  OnUserChange(hosted, [&](FilterShell& f) {
    f.SetIntParam(kPopup, 2);  // the record already holds item 3
    flagsSame = f.GetParams()[kPopupIndex]->uu.change_flags;
    f.SetIntSliderParam(kSlider, 5);  // 4.6 rounds to 5
    sliderSame = f.GetParams()[kSliderIndex]->uu.change_flags;
    f.SetIntParam(kPopup, 0);
    flagsChanged = f.GetParams()[kPopupIndex]->uu.change_flags;
  });
  EXPECT_EQ(flagsSame, 0);
  EXPECT_EQ(sliderSame, 0);
  EXPECT_EQ(flagsChanged, PF_ChangeFlag_CHANGED_VALUE);
  EXPECT_EQ(hosted.effect.Params().ValueAt(kPopupIndex, 0).u.pd.value, 1);
  hosted.effect.Params().SetFixed(kSliderIndex, 4.4);
  OnUserChange(hosted, [](FilterShell& f) { f.SetIntSliderParam(kSlider, 5); });
  EXPECT_EQ(hosted.effect.Params().ValueAt(kSliderIndex, 0).u.fd.value, 327680);
}

TEST_F(ParamValues, PointsReachFiltersAsLayerFractionsVerticalFirst) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  hosted.effect.Settings().mWidth = 48;
  hosted.effect.Settings().mHeight = 96;
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetPoint(kPointIndex, 12.0, 72.0);
  hosted.effect.Params().SetPoint(kClampedIndex, -10.0, 24.0);
  float x = 0, y = 0, clampedX = 1, clampedY = 0;
  Vector2 vertical{};
  FX_D_2DPoint plain{};
  float sliderX = 0, sliderY = 0;
  OnUserChange(hosted, [&](FilterShell& f) {
    x = f.GetParamX(kPoint);
    y = f.GetParamY(kPoint + 1);
    clampedX = f.GetParamX(kClamped);
    clampedY = f.GetParamY(kClamped + 1);
    f.GetPointFromControl(static_cast<int>(f.GetControlNumber(kPoint)), &vertical, false, 0.0f);
    f.GetPointFromControl(static_cast<int>(f.GetControlNumber(kPoint)), &plain, false, 0.0f);
    f.GetPointFromControl(static_cast<int>(f.GetControlNumber(kSlider)), &sliderX, &sliderY, false, 0.0f);
    // The point's own identifier is not a vertical one.
    EXPECT_EQ(f.GetParamY(kPoint), 0.0f);
  });
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.75f);
  EXPECT_FLOAT_EQ(clampedX, 0.0f);
  EXPECT_FLOAT_EQ(clampedY, 0.25f);
  EXPECT_FLOAT_EQ(vertical.x, 0.75f);
  EXPECT_FLOAT_EQ(vertical.y, 0.25f);
  EXPECT_DOUBLE_EQ(plain.x, 0.25);
  EXPECT_DOUBLE_EQ(plain.y, 0.75);
  EXPECT_FLOAT_EQ(sliderX, 0.5f);
  EXPECT_FLOAT_EQ(sliderY, 0.5f);

  // Unclamped, a point left of the layer reads negative.
  hosted.effect.Params().SetPoint(kPointIndex, -10.0, 0.0);
  OnUserChange(hosted, [&](FilterShell& f) { x = f.GetParamX(kPoint); });
  EXPECT_NEAR(x, -0.2083f, 1e-4);
}

TEST_F(ParamValues, TimedReadersCheckOutAtTheRoundedHostTimeAndCheckBackIn) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The slider's value equals the host time (time scale 2400).
  hosted.effect.Params().SetFixed(kSliderIndex, 0.0, 0);
  hosted.effect.Params().SetFixed(kSliderIndex, 2400.0, 2400);
  hosted.effect.Params().SetFixed(kAngleIndex, 0.0, 0);
  hosted.effect.Params().SetFixed(kAngleIndex, 240.0, 2400);
  float atTime = 0, angle = 0, now = -1;
  float px = 0, py = 0;
  hosted.effect.Params().SetPoint(kPointIndex, 0.0, 0.0, 0);
  hosted.effect.Params().SetPoint(kPointIndex, 64.0, 48.0, 2400);
  OnUserChange(hosted, [&](FilterShell& f) {
    atTime = f.GetParamAtTime(kSlider, 100.6f / 2400.0f);
    angle = f.GetParamAngleAtTime(kAngle, 0.5f);
    f.GetParamPointAtTime(kPoint, 0.25f, px, py);
    now = f.GetParamFloat(kSlider);
  });
  EXPECT_FLOAT_EQ(atTime, 101.0f);  // round(2400 × s), not truncated
  EXPECT_FLOAT_EQ(angle, 120.0f);
  EXPECT_FLOAT_EQ(px, 0.25f);
  EXPECT_FLOAT_EQ(py, 0.25f);
  EXPECT_FLOAT_EQ(now, 0.0f);  // back at the call's own time
  const testhost::CommandRecord last = hosted.host.Log().Commands().back();
  EXPECT_EQ(last.mCounts.mCheckouts, 3);
  EXPECT_EQ(last.mCounts.mCheckins, 3);
}

TEST_F(ParamValues, KeyFramesTakeFilterUnitsAndReadersWithoutOneAnswerDefaults) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetPopup(kPopupIndex, 3);
  hosted.effect.Params().SetFixed(kSliderIndex, 2.5);
  hosted.effect.Params().SetColor(kColourIndex, PF_Pixel{0, 10, 20, 30});
  hosted.effect.Params().SetCheckbox(kCheckboxIndex, true);
  float before = 0;
  unsigned optionBefore = 99;
  int popup = -1, check = -1;
  float slider = 0;
  Pix32 colour{};
  OnUserChange(hosted, [&](FilterShell& f) {
    // No key frame yet: the description default, and writes change nothing.
    before = f.GetFloatParam(kSlider);
    optionBefore = f.GetOption(kPopup);
    f.SetParam(kSlider, 7.0f);
    f.SetOption(kPopup, 1);
    AEHost host(&f);
    StInstallHost install(f, &host);
    ASSERT_EQ(f.DoInitKeyFrame(), 0);
    popup = f.GetIntParam(kPopup);
    check = f.GetIntParam(kCheckbox);
    slider = f.GetFloatParam(kSlider);
    colour = f.GetKeyFrame()->GetParamValue(kColour).Colour();
  });
  EXPECT_FLOAT_EQ(before, 1.0f);
  EXPECT_EQ(optionBefore, 0u);
  EXPECT_EQ(popup, 2);  // record 3, 0-based 2
  EXPECT_EQ(check, 1);
  EXPECT_FLOAT_EQ(slider, 2.5f);
  EXPECT_EQ(colour.alpha, 255);
  EXPECT_EQ(colour.blue, 30);
}

TEST_F(ParamValues, AnEffectWindowEventLoadsTheKeyFrameFromTheControls) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetFixed(kSliderIndex, 3.5);
  bool hadKeyFrame = false;
  float slider = 0;
  Filter().action = [&](FilterShell& f) {
    if (f.GetCommand() != PF_Cmd_EVENT) return;
    hadKeyFrame = f.GetKeyFrame() != nullptr;
    slider = f.GetFloatParam(kSlider);
  };
  PF_Context context{};
  context.w_type = PF_Window_EFFECT;
  PF_EventExtra event{};
  event.contextH = &context;
  event.e_type = PF_Event_DO_CLICK;
  event.effect_win.index = kSliderIndex;
  ASSERT_EQ(hosted.dispatcher.Event(event), 0);
  EXPECT_TRUE(hadKeyFrame);
  EXPECT_FLOAT_EQ(slider, 3.5f);
}

TEST_F(ParamValues, ReadingAControlOfAnotherKindAnswersNeutralValues) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetPopup(kPopupIndex, 2);
  uint8_t notPopup = 9, popup = 9, unknown = 9;
  bool popupChecked = false, unknownChecked = true;
  Vector2 untouched{7.0f, 7.0f}, slider{7.0f, 7.0f};
  OnUserChange(hosted, [&](FilterShell& f) {
    notPopup = f.GetParameterPopup(kSlider);
    notPopup = f.GetParameterPopup(kSlider);  // reported once, answered each time
    popup = f.GetParameterPopup(kPopup);
    unknown = f.GetParameterPopup(Id(99));
    popupChecked = f.IsChecked(f.GetControlNumber(kPopup));
    unknownChecked = f.IsParameterChecked(Id(99));
    f.GetPointControlAtFrame(-1, 0, untouched);
    f.GetPointControlAtFrame(static_cast<short>(f.GetControlNumber(kSlider)), 0, slider);
  });
  EXPECT_EQ(notPopup, 0);
  EXPECT_EQ(popup, 1);
  EXPECT_EQ(unknown, 0);
  EXPECT_TRUE(popupChecked);
  EXPECT_FALSE(unknownChecked);
  EXPECT_FLOAT_EQ(untouched.x, 7.0f);
  EXPECT_FLOAT_EQ(slider.x, 0.0f);
  EXPECT_FLOAT_EQ(slider.y, 0.0f);
}

TEST_F(ParamValues, AnimationIsAskedOfTheHostsStreamsWithEverySuiteReleased) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetFixed(kAngleIndex, 0.0, 0);
  hosted.effect.Params().SetFixed(kAngleIndex, 90.0, 2400);
  bool input = true, unknown = true, still = true, keyed = false, withoutStreams = false;
  OnUserChange(hosted, [&](FilterShell& f) {
    input = f.ParameterIsAnimated(0);
    unknown = f.ParameterIsAnimated(static_cast<int>(Id(99)));
    still = f.ParameterIsAnimated(static_cast<int>(kSlider));
    keyed = f.ParameterIsAnimated(static_cast<int>(kAngle));
  });
  EXPECT_FALSE(input);
  EXPECT_FALSE(unknown);
  EXPECT_FALSE(still);
  EXPECT_TRUE(keyed);
  // Without the stream suite the answer stays on the safe side.
  hosted.host.Suites().Withdraw(kAEGPStreamSuite, kAEGPStreamSuiteVersion4);
  OnUserChange(hosted, [&](FilterShell& f) { withoutStreams = f.ParameterIsAnimated(static_cast<int>(kSlider)); });
  EXPECT_TRUE(withoutStreams);
  EXPECT_EQ(testhost::LiveStreams(), 0);
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

}  // namespace
