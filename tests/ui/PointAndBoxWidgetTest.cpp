// Point and box widgets: hover tests per host, drags that move a point by the mouse's travel
// in layer pixels, labels, colours by parameter, where a parameter point is read from, and
// the box's component sizes and zones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "params/KeyFrame.h"
#include "ui/OverlayColors.h"
#include "ui/OverlayFixture.h"
#include "ui/OverlayWidgets.h"
#include "ui/ParamPointWidget.h"

namespace overlaytest {
namespace {

using testhost::DrawCall;

// Drives point and box widgets through a simulated host and checks the hover states, positions,
// parameter values and recorded drawing that come back. A test either puts a factory in
// Knob().widget and sends events, or uses Knob().action to call a widget directly on the filter
// object of a running host call; pure box geometry needs no host. Widgets do not carry state from
// one event to the next, so tests keep the hover state, point and drag start in locals that the
// factory captures. Vector2 and ShortPoint hold the vertical coordinate first, while mouse
// positions and FixedBox arguments are horizontal first.
constexpr uint32_t kAvid = PF_APPL_ID_AVID;

class Widgets : public OverlayTest {};

// Runs check during one host call of the given host (the Avid host gets no overlay events,
// so the check runs after the command on the call's filter object).
void DuringCall(testhost::HostProfile profile, const std::function<void(FilterShell&, HostedOverlay&)>& check) {
  HostedOverlay hosted(std::move(profile));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Guards both ways: the check runs once even if the command arrives again, and a call that never
  // reaches the filter fails the test instead of passing with nothing checked.
  bool ran = false;
  Knob().action = [&](FilterShell& shell) {
    // Setup and other commands also pass through the action, so it waits for the one command this
    // helper sends.
    if (shell.GetCommand() != PF_Cmd_UPDATE_PARAMS_UI || ran) return;
    ran = true;
    check(shell, hosted);
  };
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_TRUE(ran);
  // The action holds references to this function's locals and must not outlive them.
  Knob().action = nullptr;
}

// Mouse position in x, y order against a point at (100, 100), with the expected hit and mouse-over
// state: 3 is the centre, 2 the vertical arm, 1 the horizontal arm and 0 nothing.
struct HoverCase {
  int x, y;
  bool over;
  int state;
};

void ExpectHovers(testhost::HostProfile profile, const std::vector<HoverCase>& cases) {
  // Taken before the profile is moved into DuringCall, because the failure messages still need it.
  const std::string host = profile.Describe();
  DuringCall(std::move(profile), [&](FilterShell&, HostedOverlay&) {
    for (const HoverCase& c : cases) {
      // Starts at a value that is no state, so a miss must really write 0 to pass.
      int state = -1;
      EXPECT_EQ(PointWidget::CalcMouseOverStatusHost(state, Vector2{100.0f, 100.0f}, c.x, c.y), c.over)
          << host << " (" << c.x << ", " << c.y << ")";
      EXPECT_EQ(state, c.state) << host << " (" << c.x << ", " << c.y << ")";
    }
  });
}

TEST_F(Widgets, PointsAreHoveredWithinEachHostsReach) {
  // Offsets of 5 and 6 pixels hit (squared distance 61), 6 and 6 miss (72).
  ExpectHovers(testhost::HostProfile::AfterEffects(), {{105, 106, true, 3}, {106, 106, false, 0}});
  // The reach is wider here: 9 pixels off on both axes still counts as the centre.
  ExpectHovers(testhost::HostProfile::Premiere(13, 2), {{105, 106, true, 3}, {106, 106, true, 3}, {109, 109, true, 3}});
  // Here the handle is a crosshair. Its centre takes offsets up to 5 on both axes, 6 already falls
  // on an arm, 12 is still on it, and 15, the tip of the drawn line, is out.
  ExpectHovers(testhost::HostProfile::Application(kAvid, 13, 2),
               {{105, 105, true, 3}, {100, 112, true, 2}, {112, 100, true, 1}, {106, 100, true, 1}, {100, 115, false, 0}});
  // Even a mouse exactly on the point is not over it in this host.
  ExpectHovers(testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2), {{100, 100, false, 0}});
}

TEST_F(Widgets, HoverChangesMarkTheEventAndRefreshTheHost) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  Vector2 point{50.0f, 40.0f};  // layer (40, 50)
  int state = 0;
  Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) {
    auto widget = std::make_unique<FixedPointWidget>(event, shell, point);
    widget->SetMouseOverState(state);  // what the widget's owner keeps between events
    return widget;
  };
  // The mouse is 3 pixels right of and 2 below the point, so the state goes from 0 to a hit. That
  // change is what marks the event handled and asks for a refresh.
  PF_EventExtra over = hosted.events.AdjustCursor({43, 52});
  ASSERT_EQ(hosted.Send(over), 0);
  EXPECT_NE(over.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
  EXPECT_NE(hosted.dispatcher.LastOut().out_flags & PF_OutFlag_REFRESH_UI, 0);
  // Still over, state unchanged: nothing to redraw.
  state = 3;
  PF_EventExtra again = hosted.events.AdjustCursor({44, 52});
  ASSERT_EQ(hosted.Send(again), 0);
  EXPECT_EQ(again.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
}

TEST_F(Widgets, DraggingAPointMovesItByTheMousesTravelInLayerPixels) {
  testhost::CompView view;
  view.mZoom = 2.0;
  view.mPanX = 30.0;
  HostedOverlay hosted(testhost::HostProfile::AfterEffects(), view);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  Vector2 point{20.0f, 10.0f};  // layer (10, 20): frame (50, 40)
  // A separate copy, because point changes with each drag step while travel is measured from where
  // the drag began. Using point itself would add the first step's 5 pixels again to the second
  // step's 10.
  Vector2 start = point;
  Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) {
    auto widget = std::make_unique<FixedPointWidget>(event, shell, point);
    // The owner's part: the hovered handle and the drag's start point.
    widget->SetMouseOverState(PointWidget::kCentre);
    widget->SetOrigPoint(start);
    return widget;
  };
  // The click lands one frame pixel off the handle on both axes. The point must keep that offset
  // and move by the travel, not jump to the mouse.
  const auto steps = hosted.events.PlayGesture(hosted.Sender(), {{51, 41}, {61, 47}, {71, 61}});
  ASSERT_EQ(steps.size(), 6u);  // hover, click, two drags, idle, draw
  // Without this flag on the click the host would send no drags.
  EXPECT_TRUE(steps[1].mSendDrag);
  // The click's layer position rides in continuation values 1 and 2, as 16.16 fixed.
  EXPECT_EQ(steps[1].mRefcon[1], 65536 * 21 / 2);
  // The click at frame (51, 41) is layer ((51 - 30) / 2, 41 / 2) = (10.5, 20.5), hence the halves
  // of 21 and 41.
  EXPECT_EQ(steps[1].mRefcon[2], 65536 * 41 / 2);
  EXPECT_TRUE(steps[3].mLastTime);
  EXPECT_FLOAT_EQ(point.y, 10.0f + 10.0f);  // (71 - 51) / 2
  EXPECT_FLOAT_EQ(point.x, 20.0f + 10.0f);  // (61 - 41) / 2
}

TEST_F(Widgets, AVerticalArmDragKeepsTheHorizontalPositionExactly) {
  DuringCall(testhost::HostProfile::Application(kAvid, 13, 2), [](FilterShell& shell, HostedOverlay& hosted) {
    Vector2 point{100.0f, 100.3f};
    PF_EventExtra click = hosted.events.Click({100, 112});
    FixedPointWidget down(&click, shell, point);
    ASSERT_TRUE(down.OnMouseDown(100, 112));
    EXPECT_EQ(down.GetMouseOverState(), PointWidget::kVerticalArm);
    // Copied after OnMouseDown so that the drag carries the click position stored in the event's
    // continuation values.
    PF_EventExtra drag = click;
    drag.e_type = PF_Event_DRAG;
    FixedPointWidget move(&drag, shell, point);
    move.SetMouseOverState(down.GetMouseOverState());
    move.SetOrigPoint(point);
    // The mouse travels 73 pixels across and 28 down from the click. The vertical arm takes just
    // the 28, so 100 becomes 128.
    ASSERT_TRUE(move.OnMouseMove(173, 140));
    // Compared with EXPECT_EQ, not EXPECT_FLOAT_EQ: the locked coordinate must come back bit for
    // bit.
    EXPECT_EQ(point.y, 100.3f);
    EXPECT_FLOAT_EQ(point.x, 128.0f);
    // A fresh widget that was never over the handle moves nothing.
    FixedPointWidget idle(&drag, shell, point);
    EXPECT_FALSE(idle.OnMouseMove(0, 0));
  });
}

TEST_F(Widgets, ALabelNamesThePointAboveItsRoundedCoordinates) {
  for (const bool premiere : {false, true}) {
    HostedOverlay hosted(premiere ? testhost::HostProfile::Premiere(13, 2) : testhost::HostProfile::AfterEffects());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    Vector2 point{20.5f, 10.4f};
    Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) {
      auto widget = std::make_unique<FixedPointWidget>(event, shell, point);
      // A Pascal string: the first byte, 6, is the length of the text after it.
      widget->SetName(reinterpret_cast<const unsigned char*>("\006Center"));
      widget->SetMouseOverState(PointWidget::kCentre);
      return widget;
    };
    PF_EventExtra draw = hosted.events.Draw();
    ASSERT_EQ(hosted.Send(draw), 0);
    const std::vector<DrawCall> calls = hosted.recorder.Calls();
    // After Effects draws a shadow for both lines before the lines themselves; Premiere draws no
    // shadows. The texts therefore come last in both hosts and are indexed from the end.
    ASSERT_EQ(calls.size(), premiere ? 2u : 4u);
    const DrawCall& coordinates = calls[calls.size() - 2];
    const DrawCall& name = calls.back();
    // Horizontal first, although the point holds the vertical value first: 10.4 rounds to 10 and
    // 20.5 to 21.
    EXPECT_EQ(coordinates.mText, u"10 x 21");
    EXPECT_EQ(name.mText, u"Center");
    // 7 pixels right of the point (10, 21); the name one line above the coordinates.
    EXPECT_EQ(coordinates.mOrigin.x, 17.0f);
    // The baseline is 7 pixels above the rounded point, 21 - 7 = 14, and the name is 13 pixels
    // higher, at 1.
    EXPECT_EQ(coordinates.mOrigin.y, 14.0f);
    EXPECT_EQ(name.mOrigin.x, 17.0f);
    EXPECT_EQ(name.mOrigin.y, 1.0f);
    EXPECT_EQ(name.mColour.red, 0xEA00 / 65535.0f);
    if (!premiere) {
      EXPECT_EQ(calls[0].mText, u"10 x 21");
      // Shadows sit one pixel right of and one below their text: 17 becomes 18, 14 becomes 15 and
      // 1 becomes 2.
      EXPECT_EQ(calls[0].mOrigin.x, 18.0f);
      EXPECT_EQ(calls[0].mOrigin.y, 15.0f);
      EXPECT_EQ(calls[1].mOrigin.y, 2.0f);
      EXPECT_EQ(calls[1].mColour.red, 0x8000 / 65535.0f);
    }
  }
}

TEST_F(Widgets, AnUnhoveredPointIsLabelledOnlyWhileShiftIsHeld) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  Vector2 point{20.0f, 10.0f};
  Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) {
    return std::make_unique<FixedPointWidget>(event, shell, point);
  };
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  EXPECT_TRUE(hosted.recorder.Calls().empty());
  // The draw event counts as handled even though nothing was drawn.
  EXPECT_NE(draw.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
  // The modifiers are static state of AEOverlay, not part of the event, so they are set before the
  // second draw is sent.
  AEOverlay::AEO_SetModifiers(PF_Mod_SHIFT_KEY);
  draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  // Two lines with their shadows; the count is the same although this widget was given no name.
  EXPECT_EQ(hosted.recorder.Calls().size(), 4u);
}

TEST_F(Widgets, AvidDrawsACrosshairWithTheHoveredArmsSelected) {
  HostedOverlay hosted(testhost::HostProfile::Application(kAvid, 13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Avid gets no overlay events from the shell: the widget is driven on the event's call.
  Knob().action = [&](FilterShell& shell) {
    if (shell.GetCommand() != PF_Cmd_EVENT) return;
    // Drawing needs the context opened here and closed after Draw, since no overlay event does it
    // for this host.
    shell.SetupDrawContext();
    Vector2 point{60.0f, 40.0f};
    FixedPointWidget widget(shell.GetEventExtra(), shell, point);
    widget.SetMouseOverState(PointWidget::kVerticalArm);
    widget.Draw();
    shell.SetDownDrawContext();
  };
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  std::vector<DrawCall> calls = hosted.recorder.Calls();
  // Two vertical lines, two horizontal, the centre square; then the hovered point's label.
  ASSERT_EQ(calls.size(), 9u);
  for (size_t i = 5; i < 9; ++i) EXPECT_EQ(calls[i].mKind, DrawCall::Kind::kDrawString);
  const float selectedRed = 64 / 255.0f, normalRed = 230 / 255.0f;
  // Both strokes of the vertical arm take the selected colour; the horizontal pair and the centre
  // square stay normal.
  const float expectedRed[] = {selectedRed, selectedRed, normalRed, normalRed, normalRed};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(calls[i].mColour.red, expectedRed[i]) << i;
  // With the centre at (40, 60), the vertical stroke runs from 75 to 45, 15 pixels to either side.
  // Its twin lies one pixel to the left, at 39.
  EXPECT_EQ(calls[0].mPath[0].mX, 40.0f);
  EXPECT_EQ(calls[0].mPath[0].mY, 75.0f);
  EXPECT_EQ(calls[0].mPath[1].mY, 45.0f);
  EXPECT_EQ(calls[1].mPath[0].mX, 39.0f);
  EXPECT_EQ(calls[2].mPath[0].mX, 55.0f);
  EXPECT_EQ(calls[2].mPath[1].mX, 25.0f);
  // The square from (35, 55) to (45, 65), closed.
  ASSERT_EQ(calls[4].mPath.size(), 5u);
  EXPECT_EQ(calls[4].mPath[0].mX, 35.0f);
  EXPECT_EQ(calls[4].mPath[0].mY, 55.0f);
  EXPECT_EQ(calls[4].mPath[2].mX, 45.0f);
  EXPECT_EQ(calls[4].mPath[2].mY, 65.0f);
  EXPECT_EQ(hosted.recorder.LiveObjects(), 0);
}

// ---- parameter points ----

void ExpectRGB(const Pix32& c, int r, int g, int b) {
  // Compares the three colour channels and nothing else; tests that need the whole pixel use
  // memcmp.
  EXPECT_EQ(c.red, r);
  EXPECT_EQ(c.green, g);
  EXPECT_EQ(c.blue, b);
}

TEST_F(Widgets, ParameterPointsTakeTheirParametersColours) {
  DuringCall(testhost::HostProfile::AfterEffects(), [](FilterShell& shell, HostedOverlay&) {
    const auto colours = [&](int id) {
      // A null event is enough here because colours depend on the parameter ID and the host.
      ParamPointWidget widget(nullptr, shell, id, false);
      Pix32 normal, selected;
      widget.GetColors(normal, selected);
      const Pix32 select = kOverlayColorSelect;
      EXPECT_EQ(std::memcmp(&selected, &select, sizeof select), 0) << id;
      return normal;
    };
    const Pix32 search3 = colours(0x400017);
    EXPECT_EQ(std::memcmp(&search3, &kTrackerSearch3, sizeof search3), 0);
    ExpectRGB(colours(0x400002), 160, 160, 235);
    ExpectRGB(colours(919), 235, 235, 16);
    ExpectRGB(colours(956), 235, 128, 16);
    ExpectRGB(colours(0x610007), 235, 128, 16);
    ExpectRGB(colours(int(kPointID)), 0, 0, 0);  // super-black in After Effects 5 and later
  });
  DuringCall(testhost::HostProfile::Application(kAvid, 13, 2), [](FilterShell& shell, HostedOverlay&) {
    // The same parameter that is black in After Effects has its own normal colour here.
    ParamPointWidget widget(nullptr, shell, int(kPointID), false);
    ExpectRGB(widget.GetColor(false), 188, 53, 142);
    ExpectRGB(widget.GetColor(true), 64, 230, 0);
  });
}

TEST_F(Widgets, ParameterPointsReadTheKeyFrameOrTheControl) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  hosted.effect.Settings().mWidth = 200;
  hosted.effect.Settings().mHeight = 100;
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetPoint(kPointIndex, 30.0, 12.0);
  // Starts at -1 so that a result of 0 shows the value was really returned.
  Vector2 fromKeyFrame{-1, -1}, fromControl{-1, -1}, undescribed{-1, -1};
  Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) -> std::unique_ptr<AEOverlay> {
    // The key frame's value moved to (0.25, 0.75) of the layer; the control still has the host's.
    if (KeyFrame* keyFrame = shell.GetKeyFrame()) {
      keyFrame->SetParamValue(kPointID, ParameterValue::FromFloat(0.25f));
      keyFrame->SetParamValue(kPointID + 1, ParameterValue::FromFloat(0.75f));
    }
    // The last argument picks the source: false reads the key frame, true the control. Key frame
    // values are fractions of the layer, so 0.25 of 200 is 50 and 0.75 of 100 is 75; the control's
    // 30 and 12 are already pixels.
    fromKeyFrame = ParamPointWidget(event, shell, int(kPointID), false).GetValue();
    fromControl = ParamPointWidget(event, shell, int(kPointID), true).GetValue();
    // An ID with no described parameter yields the origin.
    undescribed = ParamPointWidget(event, shell, 0x600010, false).GetValue();
    return nullptr;
  };
  PF_EventExtra hover = hosted.events.AdjustCursor({0, 0});
  ASSERT_EQ(hosted.Send(hover), 0);
  EXPECT_FLOAT_EQ(fromKeyFrame.y, 50.0f);
  EXPECT_FLOAT_EQ(fromKeyFrame.x, 75.0f);
  EXPECT_FLOAT_EQ(fromControl.y, 30.0f);
  EXPECT_FLOAT_EQ(fromControl.x, 12.0f);
  EXPECT_EQ(undescribed.x, 0.0f);
  EXPECT_EQ(undescribed.y, 0.0f);
}

TEST_F(Widgets, DraggingAParameterPointWritesTheHostParameter) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  hosted.effect.Settings().mWidth = 200;
  hosted.effect.Settings().mHeight = 100;
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetPoint(kPointIndex, 30.0, 12.0);
  // Must equal the host's point (30, 12), vertical first, because the result is this start plus
  // the travel.
  Vector2 start{12.0f, 30.0f};
  Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) {
    auto widget = std::make_unique<ParamPointWidget>(event, shell, int(kPointID), true);
    widget->SetMouseOverState(PointWidget::kCentre);
    widget->SetOrigPoint(start);
    return widget;
  };
  hosted.events.PlayGesture(hosted.Sender(), {{31, 13}, {45, 20}});
  const PF_ParamDef value = hosted.effect.Params().ValueAt(kPointIndex, 0);
  // The mouse moves 14 across and 7 down, so (30, 12) becomes (44, 19), stored as 16.16 fixed.
  EXPECT_EQ(value.u.td.x_value, 44 * 65536);
  EXPECT_EQ(value.u.td.y_value, 19 * 65536);
}

// ---- boxes ----

TEST_F(Widgets, BoxComponentSizesFollowTheShorterSide) {
  OverlayFilter filter;
  struct Case {
    float x3, y3;
    // Arm length, gap, then the lengths of the horizontal and vertical middles.
    // ComputeBoxComponentSizes returns the gap last instead, so the two orders must not be mixed
    // up.
    int k, g, m01, m02;
  };
  // A middle is what two arms and two gaps leave of a side. For 100 x 60 with arm 16 and gap 5
  // that is 100 - 42 = 58 and 60 - 42 = 18. The arm stays at 20 for both 70 and 100 on the shorter
  // side, and the 4 x 4 box has middles of 0.
  const Case cases[] = {{100, 60, 16, 5, 58, 18}, {200, 100, 20, 5, 150, 50}, {4, 4, 1, 1, 0, 0},
                        {40, 10, 2, 2, 32, 2},    {40, 26, 5, 5, 20, 6},      {70, 70, 20, 5, 20, 20}};
  for (const Case& c : cases) {
    FixedBox box(nullptr, filter, 0, 0, c.x3, c.y3);
    Vector2 c0, c1, c2, c3;
    box.GetBoxCorners(c0, c1, c2, c3);
    int k = 0, m01 = 0, m02 = 0, g = 0;
    box.ComputeBoxComponentSizes(c0, c1, c2, c3, k, m01, m02, g);
    EXPECT_EQ(k, c.k) << c.x3 << " x " << c.y3;
    EXPECT_EQ(g, c.g) << c.x3 << " x " << c.y3;
    EXPECT_EQ(m01, c.m01) << c.x3 << " x " << c.y3;
    EXPECT_EQ(m02, c.m02) << c.x3 << " x " << c.y3;
  }
}

TEST_F(Widgets, BoxZonesPreferCornersThenMiddlesThenTheStrictInside) {
  OverlayFilter filter;
  // A 200 x 100 box from (50, 50): arms of 20, gaps of 5, middles of 150 and 50.
  FixedBox box(nullptr, filter, 50, 50, 250, 150);
  struct Case {
    int x, y, zone;
  };
  const Case cases[] = {
      {54, 50, BoxWidget::kCorner0},  {246, 52, BoxWidget::kCorner1}, {50, 146, BoxWidget::kCorner2},
      {250, 150, BoxWidget::kCorner3}, {150, 48, BoxWidget::kMiddle01}, {150, 153, BoxWidget::kMiddle23},
      {47, 100, BoxWidget::kMiddle02}, {252, 100, BoxWidget::kMiddle13}, {150, 100, BoxWidget::kInside},
      {150, 40, BoxWidget::kOutside}, {72, 52, BoxWidget::kCorner0},   {300, 100, BoxWidget::kOutside},
  };
  // One box serves all the cases, so a state left from the case before must be overwritten, also
  // by kOutside.
  for (const Case& c : cases) {
    EXPECT_EQ(box.CalcMouseOverStatus(c.x, c.y), c.zone != BoxWidget::kOutside) << c.x << ", " << c.y;
    EXPECT_EQ(box.GetMouseOverState(), c.zone) << c.x << ", " << c.y;
  }
  Vector2 c0, c1, c2, c3;
  box.GetBoxCorners(c0, c1, c2, c3);
  // On a border line is never inside; one pixel in is.
  EXPECT_FALSE(box.CalcMouseOverRectangle(ShortPoint{100, 50}, c0, c1, c2, c3));
  EXPECT_FALSE(box.CalcMouseOverRectangle(ShortPoint{150, 120}, c0, c1, c2, c3));
  EXPECT_TRUE(box.CalcMouseOverRectangle(ShortPoint{100, 51}, c0, c1, c2, c3));
  EXPECT_TRUE(box.CalcMouseOverRectangle(ShortPoint{149, 249}, c0, c1, c2, c3));
  // Coinciding corners leave no inside.
  EXPECT_FALSE(box.CalcMouseOverRectangle(ShortPoint{100, 100}, c0, c0, c2, c3));
}

TEST_F(Widgets, ATiltedBoxIsInsideBetweenItsParallelEdges) {
  OverlayFilter filter;
  // Diamond-ish parallelogram: c0 (100, 100), c1 (200, 150), c2 (50, 200).
  FixedBox box(nullptr, filter, 0, 0, 1, 1);
  const Vector2 c0{100, 100}, c1{150, 200}, c2{200, 50}, c3{250, 150};
  // Measured along the edges from c0, (140, 170) lies 0.6 of the way to c1 and 0.4 of the way to
  // c2. The next point, (200, 100), is at -0.4 toward c2: outside, though an upright rectangle
  // around the corners would touch it. The last is beyond c3.
  EXPECT_TRUE(box.CalcMouseOverRectangle(ShortPoint{170, 140}, c0, c1, c2, c3));
  EXPECT_FALSE(box.CalcMouseOverRectangle(ShortPoint{100, 200}, c0, c1, c2, c3));
  EXPECT_FALSE(box.CalcMouseOverRectangle(ShortPoint{260, 150}, c0, c1, c2, c3));
}

TEST_F(Widgets, ABoxDrawsArmsAndMiddlesWithTheHoveredPartSelected) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  int state = BoxWidget::kCorner1;
  Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) {
    auto box = std::make_unique<FixedBox>(event, shell, 50, 50, 250, 150);
    box->SetMouseOverState(state);
    return box;
  };
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  std::vector<DrawCall> calls = hosted.recorder.Calls();
  // Two strokes for each of the four corners, then the four middles.
  ASSERT_EQ(calls.size(), 12u);
  const float selectedRed = 64 / 255.0f, normalRed = 230 / 255.0f;
  for (size_t i = 0; i < calls.size(); ++i) {
    // Calls 2 and 3 are the two arms of corner 1, the hovered one.
    EXPECT_EQ(calls[i].mColour.red, (i == 2 || i == 3) ? selectedRed : normalRed) << i;
  }
  // c0's arm toward c1 runs 20 pixels; the top middle leaves gaps of 5 after the arms.
  EXPECT_EQ(calls[0].mPath[0].mX, 50.0f);
  EXPECT_EQ(calls[0].mPath[1].mX, 70.0f);
  // The left arm ends at 70 and the gap at 75; on the right, 250 - 20 - 5 = 225.
  EXPECT_EQ(calls[8].mPath[0].mX, 75.0f);
  EXPECT_EQ(calls[8].mPath[1].mX, 225.0f);
  EXPECT_EQ(hosted.recorder.LiveObjects(), 0);

  // Inside, every part is selected.
  state = BoxWidget::kInside;
  // Drops the first drawing's calls so that the count below covers the second drawing alone. The
  // factory reads the new state through its reference.
  hosted.recorder.Clear();
  draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  calls = hosted.recorder.Calls();
  ASSERT_EQ(calls.size(), 12u);
  for (const DrawCall& call : calls) EXPECT_EQ(call.mColour.red, selectedRed);
}

}  // namespace
}  // namespace overlaytest
