// The freehand curve control on its parameter's value handle: the action widgets, strokes
// painted by click and drag events, the cursor, drawing, the curve for filters, and reading
// the stream form (a stream in error is no change).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "compat/MemoryHandles.h"
#include "params/curve/CurveEdits.h"
#include "params/curve/CurveStreamForm.h"
#include "pixelops/blur/Noise2.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"
#include "shell/common/HostIdentification.h"
#include "shell/curve/FreehandCurveControl.h"

namespace {

using freehand::CurvePoint;

GraphData Shape(int32_t kind) {
  GraphData curve;
  curve.Init(kind);
  return curve;
}

class FreehandControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHostIdentification();
    FreehandCurveControl::s_EditMode = 0;
    FreehandCurveControl::s_MouseRelative = 2;
    FreehandCurveControl::s_CurrentFreehandChoice = 0;
    FreehandCurveControl::sRandomSeed = 0;
    SetValue(Shape(0));
  }
  void TearDown() override {
    if (mValue != nullptr) DisposeHandle(mValue);
    if (PF_ArbitraryH d = mControl.OwnRecord().u.arb_d.dephault) DisposeHandle(d);
  }

  void SetValue(const GraphData& curve, Size size = 1028) {
    if (mValue != nullptr) DisposeHandle(mValue);
    mValue = NewHandle(size);
    std::memcpy(*mValue, &curve, std::min<size_t>(size_t(size), sizeof curve));
    mControl.OwnRecord().u.arb_d.value = mValue;
    mControl.OwnRecord().uu.change_flags = 0;
  }
  GraphData Value() const {
    GraphData curve;
    std::memcpy(&curve, *mValue, sizeof curve);
    return curve;
  }
  bool Changed() const { return mControl.OwnRecord().uu.change_flags == PF_ChangeFlag_CHANGED_VALUE; }
  void ClearChanged() { mControl.OwnRecord().uu.change_flags = 0; }

  // An event on the control placed at (100, 50) in its window.
  static PF_EventExtra Event(PF_EventType type, CurvePoint inControl) {
    PF_EventExtra event{};
    event.e_type = type;
    event.effect_win.area = PF_EA_CONTROL;
    event.effect_win.current_frame = PF_LRect{100, 50, 419, 212};
    const PF_Point p{100 + inControl.h, 50 + inControl.v};
    if (type == PF_Event_ADJUST_CURSOR) {
      event.u.adjust_cursor.screen_point = p;
    } else {
      event.u.do_click.screen_point = p;
      event.u.do_click.num_clicks = 1;
    }
    return event;
  }

  FreehandCurveControl mControl{3, "Curve", 0x610026, 6, true};
  Handle mValue = nullptr;
};

TEST_F(FreehandControl, DeclaresAnArbitraryDataParameterWithItsDefaultCurve) {
  EXPECT_EQ(mControl.OwnRecord().param_type, PF_Param_ARBITRARY_DATA);
  EXPECT_EQ(mControl.GetWidth(), 319);
  EXPECT_EQ(mControl.GetHeight(), 162);
  EXPECT_EQ(mControl.OwnRecord().flags & PF_ParamFlag_START_COLLAPSED, 0);
  EXPECT_TRUE(mControl.IsPictureSeparator());
  FreehandCurveControl collapsed{4, "Curve", 7, 0, false};
  EXPECT_NE(collapsed.OwnRecord().flags & PF_ParamFlag_START_COLLAPSED, 0);

  EXPECT_EQ(mControl.Param_Setup(), 0);
  PF_ArbitraryH dephault = mControl.OwnRecord().u.arb_d.dephault;
  ASSERT_NE(dephault, nullptr);
  EXPECT_EQ(GetHandleSize(dephault), 1028);
  EXPECT_EQ(std::memcmp(*dephault, Shape(6).mData, 1028), 0);
  EXPECT_EQ(mControl.OwnRecord().u.arb_d.id, 3);
}

TEST_F(FreehandControl, WidgetActionsActOncePerPressAndMarkTheParameterChanged) {
  struct Case {
    int32_t widget;
    int32_t shape;  // -1: compare with the edit below
  };
  const Case shapes[] = {{86, 2}, {87, 3}, {88, 0}, {89, 1}};
  for (const Case& c : shapes) {
    SetValue(Shape(9));
    mControl.UpdateControlValue(c.widget, 0.0f, false);
    EXPECT_EQ(std::memcmp(*mValue, Shape(9).mData, 1024), 0) << "no action without the press";
    EXPECT_FALSE(Changed());
    mControl.UpdateControlValue(c.widget, 0.0f, true);
    EXPECT_EQ(std::memcmp(*mValue, Shape(c.shape).mData, 1024), 0) << c.widget;
    EXPECT_TRUE(Changed()) << c.widget;
  }

  SetValue(Shape(9));
  mControl.UpdateControlValue(42, 0.0f, true);
  GraphData mirrored = Shape(9);
  freehand::MirrorCurve(mirrored);
  EXPECT_EQ(std::memcmp(*mValue, mirrored.mData, 1024), 0);
  EXPECT_TRUE(Changed());

  SetValue(Shape(9));
  mControl.UpdateControlValue(43, 0.0f, true);
  GraphData inverted = Shape(9);
  freehand::InvertCurve(inverted);
  EXPECT_EQ(std::memcmp(*mValue, inverted.mData, 1024), 0);

  SetValue(Shape(2));  // largest value 1: normalising changes nothing
  mControl.UpdateControlValue(44, 0.0f, true);
  EXPECT_FALSE(Changed());

  mControl.UpdateControlValue(85, 0.0f, true);
  EXPECT_EQ(FreehandCurveControl::s_EditMode, 1);
  EXPECT_EQ(mControl.EditModePicture(), 8008);
  EXPECT_FALSE(Changed()) << "the edit-mode switch is no change of the curve";
  mControl.UpdateControlValue(85, 0.0f, true);
  EXPECT_EQ(FreehandCurveControl::s_EditMode, 0);
  EXPECT_EQ(mControl.EditModePicture(), 8007);
}

TEST_F(FreehandControl, TwentyNextShapePressesRunThroughShapes4To22AndBackTo4) {
  for (int press = 0; press < 20; ++press) {
    mControl.UpdateControlValue(90, 0.0f, true);
    const int32_t expected = press < 19 ? 4 + press : 4;
    EXPECT_EQ(std::memcmp(*mValue, Shape(expected).mData, 1024), 0) << press;
  }
}

TEST_F(FreehandControl, SoftenDragsFromTheSnapshotTakenAtThePress) {
  GraphData jagged;
  for (int i = 0; i <= 256; ++i) jagged.mData[i] = i % 2 == 0 ? 0.0f : 1.0f;
  SetValue(jagged);
  mControl.UpdateControlValue(41, 0.0f, true);
  EXPECT_EQ(std::memcmp(*mValue, jagged.mData, 1024), 0);
  mControl.UpdateControlValue(41, 5.0f, false);
  GraphData five = jagged;
  freehand::SoftenCurve(five, jagged, 5.0f);
  EXPECT_EQ(std::memcmp(*mValue, five.mData, 1024), 0);
  mControl.UpdateControlValue(41, 2.0f, false);
  GraphData two = jagged;
  freehand::SoftenCurve(two, jagged, 2.0f);
  EXPECT_EQ(std::memcmp(*mValue, two.mData, 1024), 0);
  EXPECT_TRUE(Changed());
}

TEST_F(FreehandControl, RandomCurvesFollowTheSeedCounterAndStayInRange) {
  mControl.UpdateControlValue(91, 0.0f, true);
  const GraphData first = Value();
  GraphData expected;
  freehand::RandomCurve(expected, 1, Noise2);
  EXPECT_EQ(std::memcmp(first.mData, expected.mData, 1024), 0);
  mControl.UpdateControlValue(91, 0.0f, true);
  EXPECT_NE(std::memcmp(Value().mData, first.mData, 1024), 0);
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(first.mData[i] >= 0.0f && first.mData[i] <= 1.0f);
  EXPECT_TRUE(Changed());
}

TEST_F(FreehandControl, WithoutAValueTheActionsChangeNothingAndFiltersSeeOnes) {
  mControl.OwnRecord().u.arb_d.value = nullptr;
  mControl.UpdateControlValue(88, 0.0f, true);
  mControl.UpdateControlValue(91, 0.0f, true);
  EXPECT_FALSE(Changed());
  GraphData curve = Shape(3);
  mControl.CopyGraphData(curve);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(curve.mData[i], 1.0f);
  EXPECT_EQ(curve.mData[256], 0.0f);

  // A value handle shorter than a curve is no value either.
  SetValue(Shape(0), 512);
  curve = Shape(3);
  mControl.CopyGraphData(curve);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(curve.mData[i], 1.0f);
}

TEST_F(FreehandControl, FiltersGetTheCurveWithinRangeAndStoreItBack) {
  GraphData damaged = Shape(0);
  damaged.mData[5] = std::nanf("");
  damaged.mData[6] = 9.0f;
  SetValue(damaged);
  GraphData curve;
  mControl.CopyGraphData(curve);
  EXPECT_EQ(curve.mData[5], 0.0f);
  EXPECT_EQ(curve.mData[6], 1.0f);
  EXPECT_EQ(curve.mData[7], damaged.mData[7]);
  mControl.StoreGraphData(Shape(13));
  EXPECT_EQ(std::memcmp(*mValue, Shape(13).mData, 1024), 0);
  EXPECT_EQ(Value().mData[256], damaged.mData[256]);
}

TEST_F(FreehandControl, AClickInTheCurveStartsAStrokeAndDragsPaintIt) {
  SetValue(Shape(3));
  PF_EventExtra click = Event(PF_Event_DO_CLICK, CurvePoint{15 + 10, 131});
  EXPECT_EQ(mControl.HandleEvent(&click), 0);
  EXPECT_TRUE(click.u.do_click.send_drag);
  EXPECT_NE(click.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
  EXPECT_NE(click.evt_out_flags & PF_EO_NEVER_UPDATE, 0);
  EXPECT_FALSE(Changed()) << "the click itself paints nothing";

  PF_EventExtra drag = Event(PF_Event_DRAG, CurvePoint{15 + 20, 4});
  drag.u.drag.continue_refcon[0] = click.u.do_click.continue_refcon[0];
  EXPECT_EQ(mControl.HandleEvent(&drag), 0);
  EXPECT_NE(drag.evt_out_flags & PF_EO_NEVER_UPDATE, 0);
  EXPECT_TRUE(Changed());
  const GraphData painted = Value();
  for (int i = 10; i <= 20; ++i) EXPECT_NEAR(painted.mData[i], (i - 10) / 10.0f, 1e-6f) << i;
  EXPECT_EQ(painted.mData[9], 0.0f);
  EXPECT_EQ(painted.mData[21], 0.0f);

  // The next drag continues from where the last one was.
  PF_EventExtra last = Event(PF_Event_DRAG, CurvePoint{15 + 30, 131});
  last.u.drag.continue_refcon[0] = drag.u.drag.continue_refcon[0];
  last.u.drag.last_time = true;
  mControl.HandleEvent(&last);
  EXPECT_EQ(last.evt_out_flags & PF_EO_NEVER_UPDATE, 0);
  for (int i = 20; i <= 30; ++i) EXPECT_NEAR(Value().mData[i], (30 - i) / 10.0f, 1e-6f) << i;

  // A click far outside the band asks for no drags.
  PF_EventExtra outside = Event(PF_Event_DO_CLICK, CurvePoint{300, 150});
  mControl.HandleEvent(&outside);
  EXPECT_FALSE(outside.u.do_click.send_drag);
}

TEST_F(FreehandControl, TheCursorFollowsTheEditModeAndTheCurve) {
  SetValue(Shape(2));  // all 1: every point inside lies on or below it
  PF_EventExtra event = Event(PF_Event_ADJUST_CURSOR, CurvePoint{100, 60});
  mControl.HandleEvent(&event);
  EXPECT_EQ(event.u.adjust_cursor.set_cursor, PF_Cursor_CROSSHAIRS);
  EXPECT_NE(event.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
  FreehandCurveControl::s_EditMode = 1;
  event = Event(PF_Event_ADJUST_CURSOR, CurvePoint{100, 60});
  mControl.HandleEvent(&event);
  EXPECT_EQ(event.u.adjust_cursor.set_cursor, PF_Cursor_PEN_ADD);
  SetValue(Shape(3));
  event = Event(PF_Event_ADJUST_CURSOR, CurvePoint{100, 60});
  mControl.HandleEvent(&event);
  EXPECT_EQ(event.u.adjust_cursor.set_cursor, PF_Cursor_PEN_DELETE);
  event = Event(PF_Event_ADJUST_CURSOR, CurvePoint{5, 60});  // left of the curve
  mControl.HandleEvent(&event);
  EXPECT_EQ(event.u.adjust_cursor.set_cursor, PF_Cursor_NONE);
  EXPECT_EQ(event.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
}

struct RecordingPainter : freehand::CurvePainter {
  struct Fill {
    PF_LRect rect;
    RGBColor colour;
  };
  void FillRect(const PF_LRect& rect, const RGBColor& colour) override { fills.push_back({rect, colour}); }
  std::vector<Fill> fills;
};

TEST_F(FreehandControl, DrawsOneColumnPerEntryUpToItsRow) {
  SetValue(Shape(0));
  PF_EventExtra event = Event(PF_Event_DRAW, CurvePoint{});
  RecordingPainter painter;
  EXPECT_EQ(mControl.DrawCustomControl(event, &painter), 0);
  EXPECT_NE(event.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
  ASSERT_EQ(painter.fills.size(), 6u + 256u);
  for (int i = 0; i < 256; ++i) {
    const RecordingPainter::Fill& column = painter.fills[6 + size_t(i)];
    const float value = static_cast<float>(i) / 256.0f;
    EXPECT_EQ(column.rect.left, 100 + 15 + i);
    EXPECT_EQ(column.rect.right, 100 + 16 + i);
    EXPECT_EQ(column.rect.top, 50 + 131 - static_cast<int>(127.0f * value)) << i;
    EXPECT_EQ(column.rect.bottom, 50 + 132);
    EXPECT_EQ(column.colour.blue, 26000);
  }
  EXPECT_EQ(painter.fills[0].rect.left, 100);
  EXPECT_EQ(painter.fills[0].rect.bottom, 212);

  // Without a drawing context the event is handled and nothing drawn; without a value,
  // nothing at all happens.
  PF_EventExtra noContext = Event(PF_Event_DRAW, CurvePoint{});
  EXPECT_EQ(mControl.HandleEvent(&noContext), 0);
  EXPECT_NE(noContext.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
  mControl.OwnRecord().u.arb_d.value = nullptr;
  PF_EventExtra noValue = Event(PF_Event_DRAW, CurvePoint{});
  RecordingPainter unused;
  mControl.DrawCustomControl(noValue, &unused);
  EXPECT_TRUE(unused.fills.empty());
  EXPECT_EQ(noValue.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
}

TEST_F(FreehandControl, AStreamAlreadyInErrorIsNoChangeOfTheParameter) {
  Handle written = nullptr;
  {
    StreamOutHandle<BigEndian> out(&written, 64);
    SetValue(Shape(16));
    EXPECT_EQ(mControl.Write(out), 0);
  }
  ASSERT_EQ(GetHandleSize(written), 1032);
  SetValue(Shape(3));
  StreamInPointer<BigEndian> in(*written, GetHandleSize(written));
  in.SetError(-39);
  EXPECT_EQ(mControl.Read(in), -39);
  EXPECT_FALSE(Changed());
  EXPECT_EQ(std::memcmp(*mValue, Shape(3).mData, 1024), 0);

  StreamInPointer<BigEndian> good(*written, GetHandleSize(written));
  EXPECT_EQ(mControl.Read(good), 0);
  EXPECT_TRUE(Changed());
  EXPECT_EQ(std::memcmp(*mValue, Shape(16).mData, 1024), 0);
  DisposeHandle(written);
}

}  // namespace
