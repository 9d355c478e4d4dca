// The colour wheel and slider widgets inside a custom control of the filter's own (type 28)
// that keeps their values, driven by the test host with scripted clicks, drags and releases:
// what each takes, the values it writes, and what it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "GoldenPng.h"
#include "shell/FilterShell.h"
#include "shell/controls/AECustomControl.h"
#include "shell/controls/ECWColorWheelControl.h"
#include "shell/controls/ECWSliderControl.h"
#include "shell/params/TableFilter.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"

using namespace paramtest;

namespace {

using testhost::DrawCall;

constexpr short kWheel = 1;
constexpr short kBasic = 2;
constexpr short kStandard = 3;
constexpr short kGranular = 4;
constexpr short kNarrow = 5;
constexpr short kHidden = 6;

// Widget rectangles in the control (top, left, bottom, right).
constexpr ShortRect kWheelRect{10, 10, 110, 110};  // scale 1: usable radius 49 around (60, 60)
constexpr ShortRect kBasicRect{10, 130, 23, 290};
constexpr ShortRect kStandardRect{40, 130, 53, 290};
constexpr ShortRect kGranularRect{70, 130, 83, 180};  // a 40-pixel track
constexpr ShortRect kNarrowRect{100, 130, 113, 140};  // as wide as its two insets
constexpr ShortRect kHiddenRect{120, 130, 133, 290};

std::map<std::pair<short, int>, float>& Values() {
  static std::map<std::pair<short, int>, float> values;
  return values;
}

class WidgetBench : public AECustomControl {
 public:
  WidgetBench(long controlNumber, const char* name, uint32_t id) : AECustomControl(controlNumber, name, id) {
    SetControlSize(300, 150);
  }
  void InitializeSelf() override {
    if (mBuilt || mOwner == nullptr || !mOwner->ControlWasHit(mHostIndex)) return;
    AddColorWheelControl(kWheel, mOwner, kWheelRect, nullptr, 1.0f);
    AddSliderControl(kBasic, mOwner, kBasicRect, kSliderStyleBasic, false);
    AddSliderControl(kStandard, mOwner, kStandardRect, kSliderStyleStandard, false);
    AddSliderControl(kGranular, mOwner, kGranularRect, kSliderStyleGranular, false);
    AddSliderControl(kNarrow, mOwner, kNarrowRect, kSliderStyleStandard, false);
    AddSliderControl(kHidden, mOwner, kHiddenRect, kSliderStyleStandard, true);
    mBuilt = true;
  }
  long DrawCustomControl(PF_EventExtra* event, bool* handled) override {
    DrawWidgets(event);
    *handled = true;
    return 0;
  }
  float GetCustomFloat(short widget, int which) override { return Values()[{widget, which}]; }
  void SetCustomFloat(float value, short widget, int which) override { Values()[{widget, which}] = value; }

 private:
  bool mBuilt = false;
};

class HostedWidgets : public TableFilterTest {
 protected:
  static constexpr PF_LRect kFrame{20, 30, 320, 180};

  void SetUp() override {
    TableFilterTest::SetUp();
    Values().clear();
    ECWColorWheelControl::sDownControlID = -1;
    TableSpec& s = Filter();
    s.descriptions = {{Id(1), Word(0, 28)}};
    s.table = {Entry(Id(1), "Bench")};
    s.customInit = [](FilterShell&, int n, const AEParamInfo& entry) -> AEControl* {
      return new WidgetBench(n, entry.mName, static_cast<uint32_t>(entry.mParamID));
    };
    ASSERT_EQ(mHosted.dispatcher.Setup(), 0);
  }
  void TearDown() override {
    EXPECT_EQ(mRecorder.LiveObjects(), 0);
    EXPECT_EQ(mHosted.dispatcher.Teardown(), 0);
    EXPECT_EQ(mHosted.host.Problems().Total(), 0u) << mHosted.host.Problems().Describe();
    ECWColorWheelControl::sDownControlID = -1;
    TableFilterTest::TearDown();
  }
  testhost::EffectWindowEvents Events() { return {1, kFrame, mRecorder.Context()}; }
  std::vector<testhost::GestureStep> Gesture(const std::vector<PF_Point>& path, PF_Modifiers modifiers = 0) {
    return Events().PlayGesture(
        [this, modifiers](PF_EventExtra& e) {
          e.u.do_click.modifiers = modifiers;
          return mHosted.dispatcher.Event(e);
        },
        path);
  }
  // A point relative to the control's top-left corner.
  PF_Point At(int h, int v) { return Events().InFrame(h, v); }
  std::vector<DrawCall> Draw() {
    mRecorder.Clear();
    PF_EventExtra draw = Events().Draw();
    EXPECT_EQ(mHosted.dispatcher.Event(draw), 0);
    return mRecorder.Calls();
  }
  float Value(short widget, int which = 0) { return Values()[{widget, which}]; }

  HostedEffect mHosted{testhost::HostProfile::AfterEffects(13, 2)};
  testhost::DrawRecorder mRecorder;
};

// Rectangles painted in a grey level, as (top, left, bottom, right) in window pixels.
std::vector<ShortRect> PaintedIn(const std::vector<DrawCall>& calls, uint16_t grey) {
  std::vector<ShortRect> rects;
  for (const DrawCall& c : calls) {
    if (c.mKind != DrawCall::Kind::kPaintRect || std::abs(c.mColour.red - grey / 65535.0f) > 1e-4f) continue;
    rects.push_back({int16_t(c.mRect.top), int16_t(c.mRect.left), int16_t(c.mRect.top + c.mRect.height),
                     int16_t(c.mRect.left + c.mRect.width)});
  }
  return rects;
}

TEST_F(HostedWidgets, TheWheelTakesClicksWithinItsRadiusAndSetsTheClickedPoint) {
  // The corner of the wheel's square lies outside the circle: not taken, nothing written.
  auto steps = Gesture({At(12, 12)});
  EXPECT_FALSE(steps[0].mSendDrag);
  EXPECT_EQ(Values().count({kWheel, 1}), 0u);

  struct Case {
    int h, v;
    double angle, amount;
  };
  const Case cases[] = {{60, 60, 0.0, 0.0},                 // the centre
                        {109, 60, 0.0, 1.0},                // the rim, right
                        {60, 109, std::numbers::pi / 2, 1.0},  // the rim, below
                        {60 - 30, 60, std::numbers::pi, 30.0 / 49.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
    steps = Gesture({At(c.h, c.v)});
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_TRUE(steps[0].mSendDrag);
    EXPECT_EQ(steps[0].mRefcon[3], kWheel);
    EXPECT_NEAR(Value(kWheel, 0), c.angle, 1e-4);
    EXPECT_NEAR(Value(kWheel, 1), c.amount, 1e-4);
  }
  EXPECT_EQ(ECWColorWheelControl::sDownControlID, -1);
}

TEST_F(HostedWidgets, ADragMovesTheHandleByAShareOfThePointersTravelAndStopsAtTheRim) {
  // From the centre, 50 pixels right: 0.08 of it without shift, all of it with shift.
  Values()[{kWheel, 1}] = 0.0f;
  Gesture({At(60, 60), At(80, 60), At(110, 60)});
  EXPECT_NEAR(Value(kWheel, 0), 0.0, 1e-4);
  EXPECT_NEAR(Value(kWheel, 1), 50 * 0.08 / 49.0, 1e-4);

  Values()[{kWheel, 1}] = 0.0f;
  Gesture({At(60, 60), At(60, 80)}, PF_Mod_SHIFT_KEY);
  EXPECT_NEAR(Value(kWheel, 0), std::numbers::pi / 2, 1e-4);
  EXPECT_NEAR(Value(kWheel, 1), 20.0 / 49.0, 1e-4);
  EXPECT_FALSE(ECWColorWheelControl::sShiftKeyPressed);

  // Far beyond the rim the amount stays 1; the drag starts from the handle, not the press.
  Values()[{kWheel, 0}] = 0.0f;
  Values()[{kWheel, 1}] = 0.5f;
  Gesture({At(60, 60), At(200, 140), At(290, 60)}, PF_Mod_SHIFT_KEY);
  EXPECT_NEAR(Value(kWheel, 0), 0.0, 1e-4);
  EXPECT_NEAR(Value(kWheel, 1), 1.0, 1e-6);
}

TEST_F(HostedWidgets, TheHandleIsFourArmsAroundAnOpenCentreDarkerWhileDragged) {
  Values()[{kWheel, 0}] = 0.0f;
  Values()[{kWheel, 1}] = 0.5f;
  // Right of the centre (80, 90 in the window) by half the radius.
  const int16_t h = 20 + 60 + 24, v = 30 + 60;
  const std::vector<ShortRect> expected{{int16_t(v - 7), h, int16_t(v - 2), int16_t(h + 1)},
                                        {int16_t(v + 3), h, int16_t(v + 8), int16_t(h + 1)},
                                        {v, int16_t(h - 7), int16_t(v + 1), int16_t(h - 2)},
                                        {v, int16_t(h + 3), int16_t(v + 1), int16_t(h + 8)}};
  EXPECT_EQ(PaintedIn(Draw(), 32000), expected);
  ECWColorWheelControl::sDownControlID = kWheel;
  const std::vector<DrawCall> dragged = Draw();
  EXPECT_EQ(PaintedIn(dragged, 12000), expected);
  EXPECT_TRUE(PaintedIn(dragged, 32000).empty());
  ECWColorWheelControl::sDownControlID = -1;

  // Angle pi/2: below the centre.
  Values()[{kWheel, 0}] = static_cast<float>(std::numbers::pi / 2);
  const std::vector<ShortRect> below = PaintedIn(Draw(), 32000);
  ASSERT_EQ(below.size(), 4u);
  EXPECT_EQ(below[2].top, v + 24);
  EXPECT_NEAR(below[0].left, 80, 1);
}

TEST_F(HostedWidgets, SlidersWithoutATrackAndHiddenSlidersSetTheMiddle) {
  for (short widget : {kNarrow, kHidden}) {
    const ShortRect& r = widget == kNarrow ? kNarrowRect : kHiddenRect;
    Values()[{widget, 0}] = 0.9f;
    Gesture({At(r.left + 1, r.top + 5)});
    EXPECT_EQ(Value(widget), 0.5f) << widget;
    Values()[{widget, 0}] = 0.9f;
    Gesture({At(r.left + 1, r.top + 5), At(r.right - 1, r.top + 5)});
    EXPECT_EQ(Value(widget), 0.5f) << widget;
  }
  // A hidden slider draws nothing.
  Values()[{kHidden, 0}] = 0.3f;
  for (const DrawCall& c : Draw()) {
    const float top = kFrame.top + kHiddenRect.top;
    EXPECT_FALSE(c.mRect.top >= top && c.mRect.top < top + 13) << int(c.mKind);
  }
}

TEST_F(HostedWidgets, SlidersSetTheClickedPointOrTheDraggedDistance) {
  // Basic: inset 2, a 156-pixel track from 132.
  Gesture({At(132 + 39, 15)});
  EXPECT_NEAR(Value(kBasic), 0.25, 1e-6);
  Gesture({At(131, 15)});
  EXPECT_EQ(Value(kBasic), 0.0f);
  // Standard: inset 5, 150 pixels; a drag adds its distance to the value at the press.
  Values()[{kStandard, 0}] = 0.2f;
  Gesture({At(200, 45), At(230, 45)});
  EXPECT_NEAR(Value(kStandard), 0.4, 1e-6);
  Gesture({At(200, 45), At(400, 45)});
  EXPECT_EQ(Value(kStandard), 1.0f);
}

TEST_F(HostedWidgets, TheGranularTrackGrowsItsChunksTowardsTheMiddle) {
  Values()[{kGranular, 0}] = 0.5f;
  const std::vector<ShortRect> chunks = PaintedIn(Draw(), 45746);
  // 40 pixels: 9 chunks, step 4, four from each end, 1 to 4 pixels wide, and the middle one.
  ASSERT_EQ(chunks.size(), 9u);
  const int16_t left = 20 + 130 + 5, right = 20 + 180 - 5, mid = 30 + 70 + 4;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(chunks[2 * k], (ShortRect{mid, int16_t(left + 4 * k), int16_t(mid + 5), int16_t(left + 5 * k + 1)}));
    EXPECT_EQ(chunks[2 * k + 1],
              (ShortRect{mid, int16_t(right - 5 * k - 1), int16_t(mid + 5), int16_t(right - 4 * k)}));
  }
  EXPECT_EQ(chunks[8], (ShortRect{mid, int16_t(left + 17), int16_t(mid + 5), int16_t(right - 17)}));
}

TEST_F(HostedWidgets, AValueOutsideTheTrackIsDrawnAtItsNearestEnd) {
  // The basic marker's one-pixel core lies at the value's position: 152 + f x 156.
  const auto marker = [&](float value) {
    Values()[{kBasic, 0}] = value;
    const std::vector<ShortRect> inner = PaintedIn(Draw(), 6000);
    EXPECT_EQ(inner.size(), 2u);
    return inner.empty() ? -1 : inner.back().left;
  };
  EXPECT_EQ(marker(0.5f), 152 + 78);
  EXPECT_EQ(marker(-3.0f), 152);
  EXPECT_EQ(marker(1.7f), 152 + 156);
  EXPECT_EQ(marker(std::numeric_limits<float>::quiet_NaN()), 152);
  EXPECT_EQ(marker(std::numeric_limits<float>::infinity()), 152 + 156);
}

TEST_F(HostedWidgets, TheWidgetsDrawToAPicture) {
  Values()[{kWheel, 0}] = 0.7f;
  Values()[{kWheel, 1}] = 0.6f;
  Values()[{kBasic, 0}] = 0.3f;
  Values()[{kStandard, 0}] = 0.75f;
  Values()[{kGranular, 0}] = 0.5f;
  Values()[{kNarrow, 0}] = 0.5f;
  EXPECT_FALSE(Draw().empty());
  WriteGoldenPng(mRecorder, "wheel_slider_widgets", kFrame, {0.32f, 0.32f, 0.32f, 1.0f});
}

}  // namespace
