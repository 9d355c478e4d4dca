// The readers at explicit times of the older filters, through the test host.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/params/KRVFilterShell.h"
#include "shell/params/TableFilter.h"

using namespace paramtest;

namespace {

enum : uint32_t { kAngle = Id(1), kColour = Id(2), kPoint = Id(3), kSlider = Id(5), kPopup = Id(6) };
constexpr int kAngleIndex = 1, kColourIndex = 2, kPointIndex = 3, kSliderIndex = 4, kPopupIndex = 5;

class LegacyReaders : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    Filter().descriptions = {{kAngle, Slider(-720.0f, 720.0f, 0.0f, kParamTypeAngle)},
                           {kColour, ParamDescriptor(Pix32{{255, 0, 0, 0}}, kParamTypeColour, 0)},
                           {kPoint, Slider(0.0f, 1.0f, 0.5f, kParamTypePoint)},
                           {Id(4), Slider(0.0f, 1.0f, 0.5f)},
                           {kSlider, Slider(-10.0f, 10.0f, 0.0f)},
                           {kPopup, Word(0, kParamTypePopup)}};
    Filter().table = {Entry(kAngle, "Angle"), Entry(kColour, "Colour"), Entry(kPoint, "Point"),
                    Entry(kSlider, "Slider"), Entry(kPopup, "Popup", 3, "a|b|c")};
  }
};

TEST_F(LegacyReaders, ReadersConvertToTheUnitsOfTheOlderFilters) {
  for (const testhost::HostProfile& profile :
       {testhost::HostProfile::AfterEffects(13, 2), testhost::HostProfile::Premiere(13, 2)}) {
    TearDown();
    SetUp();
    HostedEffect hosted(profile);
    hosted.effect.Settings().mWidth = 720;
    hosted.effect.Settings().mHeight = 486;
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    testhost::ParamStore& params = hosted.effect.Params();
    params.SetFixed(kAngleIndex, 0.0, 0);
    params.SetFixed(kAngleIndex, 360.0, 2400);
    params.SetColor(kColourIndex, PF_Pixel{0, 10, 20, 30});
    params.SetPoint(kPointIndex, 360.0, 243.0);
    params.SetFixed(kSliderIndex, -2.5);
    params.SetPopup(kPopupIndex, 3);
    double quarter = 0, full = 0, degrees = 0, slider = 0;
    int colour = 0, raw = 0, popup = 0, check = 0;
    std::pair<double, double> point;
    Filter().action = [&](FilterShell& f) {
      if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM) return;
      KRVFilterShell legacy(&f);
      PF_InData* in = f.GetInData();
      quarter = legacy.Get_512_Angle(in, kAngle, 600, 100, 2400);
      full = legacy.Get_512_Angle(in, kAngle, 2400, 100, 2400);
      degrees = legacy.Get_Angle(in, kAngle, 1200, 100, 2400);
      colour = legacy.Get_Color(in, kColour, 0, 100, 2400);
      point = legacy.Get_Point(in, kPoint, 0, 100, 2400);
      slider = legacy.Get_Fix_Slider(in, kSlider, 0, 100, 2400);
      raw = legacy.Get_RawFix_Slider(in, kSlider, 0, 100, 2400);
      popup = legacy.Get_PopUp(in, kPopup, 0, 100, 2400);
      check = legacy.Get_Checkbox(in, kPopup, 0, 100, 2400);
    };
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(1), 0);
    EXPECT_DOUBLE_EQ(quarter, 128.0) << profile.Describe();
    EXPECT_DOUBLE_EQ(full, 512.0);
    EXPECT_DOUBLE_EQ(degrees, 180.0);
    uint8_t bytes[4];
    std::memcpy(bytes, &colour, 4);
    EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{255, 10, 20, 30}));
    EXPECT_DOUBLE_EQ(point.first, 0.5) << profile.Describe();
    EXPECT_DOUBLE_EQ(point.second, 0.5);
    EXPECT_DOUBLE_EQ(slider, -2.5);
    EXPECT_EQ(raw, -163840);
    EXPECT_EQ(popup, 3);
    EXPECT_EQ(check, 1);
    const testhost::CommandRecord last = hosted.host.Log().Commands().back();
    EXPECT_EQ(last.mCounts.mCheckouts, 9);
    EXPECT_EQ(last.mCounts.mCheckins, 9);
  }
}

TEST_F(LegacyReaders, ALayerWithoutSizeAndARefusedCheckoutDoNotFail) {
  HostedEffect hosted(testhost::HostProfile::Premiere(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetFixed(kSliderIndex, 4.0);
  hosted.effect.Settings().mWidth = 0;
  hosted.effect.Settings().mHeight = 0;
  std::pair<double, double> point{7, 7};
  double unknown = -1, current = 0;
  Filter().action = [&](FilterShell& f) {
    if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM) return;
    KRVFilterShell legacy(&f);
    point = legacy.Get_Point(f.GetInData(), kPoint, 0, 100, 2400);
    // An identifier without a control has no host index: the blank record is read.
    unknown = legacy.Get_Fix_Slider(f.GetInData(), Id(99), 0, 100, 2400);
    // A check-out the host refuses (time scale 0) reads the record of the call instead.
    current = legacy.Get_Fix_Slider(f.GetInData(), kSlider, 0, 100, 0);
  };
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(1), 0);
  EXPECT_DOUBLE_EQ(point.first, 0.0);
  EXPECT_DOUBLE_EQ(point.second, 0.0);
  EXPECT_DOUBLE_EQ(unknown, 0.0);
  EXPECT_DOUBLE_EQ(current, 4.0);
}

TEST_F(LegacyReaders, FinalCutFieldsAtAnOddIndexReadOneTimeStepEarlier) {
  HostedEffect hosted(testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  hosted.effect.Settings().mTimeStep = 50;
  hosted.effect.Settings().mLocalTimeStep = 100;
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  std::vector<int32_t> times;
  hosted.host.SetCheckoutHook([&](testhost::Effect&, PF_ParamIndex, int32_t time) { times.push_back(time); });
  Filter().action = [](FilterShell& f) {
    if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM) return;
    KRVFilterShell(&f).Get_Fix_Slider(f.GetInData(), kSlider, 400, 50, 2400);
  };
  hosted.dispatcher.SetTime(150);  // field index 3
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(1), 0);
  hosted.dispatcher.SetTime(200);  // field index 4
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(1), 0);
  EXPECT_EQ(times, (std::vector<int32_t>{350, 400}));
}

}  // namespace
