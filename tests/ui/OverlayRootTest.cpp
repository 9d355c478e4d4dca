// The overlay root through the shell's installed hook: which part takes hover, click and
// drag, what survives between events, idle and draw, the tracker view, the filter's own
// handler, and lists that change between the events of one drag.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "ui/AEFilterShellAllPointsWidget.h"
#include "ui/AEFilterShellOverlayWidget.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayWidgets.h"
#include "ui/WidgetFilter.h"

namespace widgettest {
namespace {

using overlaytest::PlainCounts;
using overlaytest::PlainWidget;
using testhost::DrawCall;

constexpr int kWidth = 800, kHeight = 1000;
// Where the points sit in frame (= layer) pixels.
constexpr PF_Point kPositionAt{80, 100};
// The four points stand 80 pixels apart in one row. (600, 900), used throughout for events that
// should miss, lies on none of the handles.
constexpr PF_Point kReservedAt{160, 100};
constexpr PF_Point kLongNameAt{240, 100};
constexpr PF_Point kDisabledAt{320, 100};

bool Handled(const PF_EventExtra& event) { return (event.evt_out_flags & PF_EO_HANDLED_EVENT) != 0; }

// Coordinates are in 16.16 fixed point, so 130 pixels reads as 130 << 16 = 8519680.
PF_FixedPoint PointValue(const HostedWidgets& hosted, int index) {
  const PF_ParamDef def = hosted.effect.Params().ValueAt(index, 0);
  return {def.u.td.x_value, def.u.td.y_value};
}

class Root : public WidgetTest {};

TEST_F(Root, PointsAreCollectedInControlOrderWithTheirLabels) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  std::vector<ParamPointStruct> points;
  // The root is gone when Send returns, so its list is copied out during the event. The callback
  // stays installed and refills the list at the second hover.
  Knobs().adjust = [&](AEFilterShellOverlayWidget& root) { points = root.AllPoints().Points(); };
  PF_EventExtra hover = hosted.events.AdjustCursor({0, 0});
  ASSERT_EQ(hosted.Send(hover), 0);
  // The disabled point is left out.
  ASSERT_EQ(points.size(), 4u);
  const struct {
    uint32_t id;
    int control;
    const char* name;
  } expected[] = {{kCentreID, kCentreIndex, "Centre"},
                  {kPositionID, kPositionIndex, "Position"},
                  {kReservedID, kReservedIndex, ""},
                  {kLongNameID, kLongNameIndex, nullptr}};
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].mParamID, int32_t(expected[i].id)) << i;
    EXPECT_EQ(points[i].mControlIndex, expected[i].control) << i;
    EXPECT_FALSE(points[i].mReadFromControl) << i;
    // The name is length-prefixed: byte 0 holds the count and the text starts at byte 1. The long
    // name has 36 characters and comes back as "A Point With A Very Long Name I".
    const std::string name(reinterpret_cast<const char*>(points[i].mName + 1), points[i].mName[0]);
    if (expected[i].name != nullptr) {
      EXPECT_EQ(name, expected[i].name) << i;
    } else {
      // The host's name of the control, which keeps 31 characters.
      EXPECT_EQ(name, std::string("A Point With A Very Long Name Indeed").substr(0, 31));
    }
  }
  // With the wish gone the point has a handle again.
  Knobs().disablePoint = false;
  hover = hosted.events.AdjustCursor({0, 0});
  ASSERT_EQ(hosted.Send(hover), 0);
  EXPECT_EQ(points.size(), 5u);
}

TEST_F(Root, TheFirstControlsHandleTakesHoverAndDrag) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  // Both points now lie on the same spot, so only the control order can decide which one the mouse
  // gets.
  hosted.effect.Params().SetPoint(kReservedIndex, kPositionAt.h, kPositionAt.v);
  const auto steps = hosted.events.PlayGesture(hosted.Sender(), {kPositionAt, {130, 160}});
  // The steps begin with the hover, so index 1 is the click, which has to ask the host for drags.
  EXPECT_TRUE(steps[1].mSendDrag);
  EXPECT_EQ(PointValue(hosted, kPositionIndex).x, 130 << 16);
  EXPECT_EQ(PointValue(hosted, kPositionIndex).y, 160 << 16);
  // The covered point keeps its value, which shows that the drag moved one point and not both.
  EXPECT_EQ(PointValue(hosted, kReservedIndex).x, kPositionAt.h << 16);
  EXPECT_EQ(AEFilterShellAllPointsWidget::mMouseOverParamID, -1);
}

TEST_F(Root, HoveringFromPointToPointMarksTheEvent) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  // An event is marked only when the hovered point changes. From none to the first point is a
  // change, one pixel further on the same handle is not, the next point is one, and leaving it for
  // the disabled point, which has no handle, is one too. Staying there is not.
  const struct {
    PF_Point at;
    int id;
    bool handled;
  } steps[] = {{kPositionAt, int(kPositionID), true},
               {{kPositionAt.h + 1, kPositionAt.v}, int(kPositionID), false},
               {kReservedAt, int(kReservedID), true},
               {kDisabledAt, -1, true},
               {kDisabledAt, -1, false}};
  for (const auto& step : steps) {
    PF_EventExtra hover = hosted.events.AdjustCursor(step.at);
    ASSERT_EQ(hosted.Send(hover), 0);
    EXPECT_EQ(AEFilterShellAllPointsWidget::mMouseOverParamID, step.id) << step.at.h;
    EXPECT_EQ(Handled(hover), step.handled) << step.at.h;
    // The refresh request follows the handled mark after an adjust-cursor event.
    EXPECT_EQ((hosted.dispatcher.LastOut().out_flags & PF_OutFlag_REFRESH_UI) != 0, step.handled) << step.at.h;
  }
}

TEST_F(Root, WhileDraggingHoverIsSkippedAndAStaleDragIsResetByTheNextClick) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  // A handler that takes nothing, so any mark or drag request seen below comes from the parts.
  Knobs().ownHandler = [](FilterShell&, PF_EventExtra*) -> PF_Err { return 0; };
  PF_EventExtra hover = hosted.events.AdjustCursor(kPositionAt);
  ASSERT_EQ(hosted.Send(hover), 0);
  PF_EventExtra click = hosted.events.Click(kPositionAt);
  ASSERT_EQ(hosted.Send(click), 0);
  ASSERT_TRUE(click.u.do_click.send_drag);
  // The count so far is the starting value; the hover and the click may already have cleared
  // states.
  const int clears = Knobs().clearAllCalls;
  // The release never comes; the mouse wanders over another point.
  PF_EventExtra wander = hosted.events.AdjustCursor(kReservedAt);
  ASSERT_EQ(hosted.Send(wander), 0);
  // The hover still names the dragged point although the mouse is on another one, because the drag
  // is still considered to be running.
  EXPECT_EQ(AEFilterShellAllPointsWidget::mMouseOverParamID, int(kPositionID));
  EXPECT_FALSE(Handled(wander));
  // A click elsewhere starts afresh: the filter clears its states and nothing is dragged.
  PF_EventExtra again = hosted.events.Click({600, 900});
  ASSERT_EQ(hosted.Send(again), 0);
  // The reset happens once, at the click. A click can only come after a release, so a drag still
  // marked as running must be a leftover.
  EXPECT_EQ(Knobs().clearAllCalls, clears + 1);
  EXPECT_FALSE(again.u.do_click.send_drag);
  // The dropped point hover marks the event, but the handler took nothing: no drag runs.
  EXPECT_TRUE(Handled(again));
  PF_EventExtra after = hosted.events.AdjustCursor(kReservedAt);
  ASSERT_EQ(hosted.Send(after), 0);
  // Hovering works again, which proves that the click ended the old drag state.
  EXPECT_EQ(AEFilterShellAllPointsWidget::mMouseOverParamID, int(kReservedID));
}

TEST_F(Root, ChangedModifiersMarkTheNextIdleOnce) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  // With no change of keys beforehand, an idle event must stay unmarked; otherwise the marks below
  // would prove nothing.
  PF_EventExtra idle = hosted.events.Idle();
  ASSERT_EQ(hosted.Send(idle), 0);
  EXPECT_FALSE(Handled(idle));
  // The place is away from the handles, so the shift key is the only thing that changes.
  PF_EventExtra shift = hosted.events.AdjustCursor({600, 900}, PF_Mod_SHIFT_KEY);
  ASSERT_EQ(hosted.Send(shift), 0);
  idle = hosted.events.Idle();
  ASSERT_EQ(hosted.Send(idle), 0);
  EXPECT_TRUE(Handled(idle));
  EXPECT_NE(hosted.dispatcher.LastOut().out_flags & PF_OutFlag_REFRESH_UI, 0);
  idle = hosted.events.Idle();
  // The first idle event used up the change. Marking this one as well would have the host redraw
  // at each idle event.
  ASSERT_EQ(hosted.Send(idle), 0);
  EXPECT_FALSE(Handled(idle));
  EXPECT_EQ(hosted.dispatcher.LastOut().out_flags & PF_OutFlag_REFRESH_UI, 0);
}

// Registers two overlapping counting widgets that log their draws.
struct TwoWidgets {
  PlainCounts first, second;
  std::vector<std::string> order;
  void Register() {
    // Both widgets are built anew for each event, so counts and draw order are kept in this
    // struct, which the callbacks refer to and which must live as long as events are sent. The
    // null between the two has to be accepted.
    Knobs().registerWidgets = [this](FilterShell& shell, PF_EventExtra* event, ContainerOverlay& container) {
      auto* a = new PlainWidget(event, shell, first);
      a->onDraw = [this](PlainWidget&) { order.push_back("first"); };
      auto* b = new PlainWidget(event, shell, second);
      b->onDraw = [this](PlainWidget&) { order.push_back("second"); };
      container.AddWidget(a);
      container.AddWidget(nullptr);
      container.AddWidget(b);
    };
  }
};

TEST_F(Root, TheFirstRegisteredWidgetLiesOnTopAndTakesTheClick) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  TwoWidgets widgets;
  widgets.Register();
  // Only draws are logged, since the handler may be called for other events too.
  Knobs().ownHandler = [&](FilterShell&, PF_EventExtra* event) -> PF_Err {
    if (event->e_type == PF_Event_DRAW) widgets.order.push_back("own");
    return 0;
  };
  PF_EventExtra click = hosted.events.Click({600, 900});
  ASSERT_EQ(hosted.Send(click), 0);
  // Both widgets would take the click. The first is asked first and the second is then not asked
  // at all.
  EXPECT_EQ(widgets.first.downs, 1);
  EXPECT_EQ(widgets.second.downs, 0);
  EXPECT_EQ(ContainerOverlay::mActiveWidget, 0);
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  // Drawing runs in the reverse of the order in which the mouse is offered: the widget asked first
  // is painted last and so lies above the others.
  EXPECT_EQ(widgets.order, (std::vector<std::string>{"own", "second", "first"}));
  // With the don't-draw flag nothing is drawn.
  widgets.order.clear();
  draw = hosted.events.Draw();
  draw.evt_in_flags = PF_EI_DONT_DRAW;
  ASSERT_EQ(hosted.Send(draw), 0);
  EXPECT_TRUE(widgets.order.empty());
}

TEST_F(Root, TheTrackerViewAsksAndDrawsOnlyThePointHandles) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  TwoWidgets widgets;
  widgets.Register();
  Knobs().trackerView = true;
  Knobs().splitScreen = true;
  PF_EventExtra hover = hosted.events.AdjustCursor({600, 900});
  ASSERT_EQ(hosted.Send(hover), 0);
  PF_EventExtra click = hosted.events.Click({600, 900});
  ASSERT_EQ(hosted.Send(click), 0);
  hosted.recorder.Clear();
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  // Counts never go below zero, so a sum of 0 shows that none of the three calls was made.
  EXPECT_EQ(widgets.first.overs + widgets.first.downs + widgets.first.draws, 0);
  EXPECT_EQ(widgets.second.overs + widgets.second.downs + widgets.second.draws, 0);
  // A hovered point still takes the mouse and is labelled.
  hover = hosted.events.AdjustCursor(kPositionAt);
  ASSERT_EQ(hosted.Send(hover), 0);
  EXPECT_EQ(AEFilterShellAllPointsWidget::mMouseOverParamID, int(kPositionID));
  // Cleared again so that what is recorded can come only from the draw with the hovered point.
  hosted.recorder.Clear();
  draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  EXPECT_FALSE(hosted.recorder.Calls().empty());
}

TEST_F(Root, TheFiltersOwnHandlerGetsWhatThePartsLeave) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  std::vector<PF_EventType> seen;
  Knobs().ownHandler = [&](FilterShell&, PF_EventExtra* event) -> PF_Err {
    seen.push_back(event->e_type);
    // Draws are logged but not marked. The drag request in the next line is what makes the gesture
    // go on with drag events.
    if (event->e_type != PF_Event_DRAW) event->evt_out_flags |= PF_EO_HANDLED_EVENT;
    if (event->e_type == PF_Event_DO_CLICK) event->u.do_click.send_drag = 1;
    return 0;
  };
  // Over a point the parts take the event and the filter is told to clear its hover.
  PF_EventExtra hover = hosted.events.AdjustCursor(kPositionAt);
  ASSERT_EQ(hosted.Send(hover), 0);
  EXPECT_TRUE(seen.empty());
  // The one clear call comes from the hover that a point handle took, without the filter's handler
  // being asked.
  EXPECT_EQ(Knobs().clearAllCalls, 1);
  // Elsewhere the filter's handler decides.
  const auto steps = hosted.events.PlayGesture(hosted.Sender(), {{600, 900}, {610, 900}});
  EXPECT_TRUE(steps[1].mSendDrag);
  // The handler sees the whole gesture in order: hover, click, one drag to the second position,
  // then idle and draw.
  EXPECT_EQ(seen, (std::vector<PF_EventType>{PF_Event_ADJUST_CURSOR, PF_Event_DO_CLICK, PF_Event_DRAG,
                                             PF_Event_IDLE, PF_Event_DRAW}));
}

TEST_F(Root, ListsThatChangeDuringADragEndIt) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  PlainCounts counts[3];
  size_t registered = 3;
  Knobs().registerWidgets = [&](FilterShell& shell, PF_EventExtra* event, ContainerOverlay& container) {
    // Only the last one takes the mouse.
    for (size_t i = 0; i < registered; ++i) container.AddWidget(new PlainWidget(event, shell, counts[i], i == 2));
  };
  PF_EventExtra click = hosted.events.Click({600, 900});
  ASSERT_EQ(hosted.Send(click), 0);
  // The index is all that is remembered between events, as the widgets themselves are rebuilt each
  // time.
  ASSERT_EQ(ContainerOverlay::mActiveWidget, 2);
  ContainerOverlay::mMouseOverState = 1;  // as a child with a hover state would leave it
  // With two widgets left, the remembered index 2 points past the end of the list, and the drag
  // must notice that before using it.
  registered = 2;
  // The drag reuses the click's data with its drag request. The output flags are cleared so that
  // Handled tells only what the drag did.
  PF_EventExtra drag = click;
  drag.e_type = PF_Event_DRAG;
  drag.evt_out_flags = 0;
  ASSERT_EQ(hosted.Send(drag), 0);
  EXPECT_FALSE(Handled(drag));
  // The drag ends and is not handed to one of the remaining widgets, whose move counts stay at 0.
  EXPECT_EQ(ContainerOverlay::mActiveWidget, -1);
  EXPECT_EQ(counts[0].moves + counts[1].moves, 0);

  // A point taken out of the tree in the middle of its drag.
  registered = 0;
  int removed = 0;
  // Runs on each root that is built. removed is still 0 during the click, so the point is there to
  // be grabbed and is missing only from the drag's root.
  Knobs().adjust = [&](AEFilterShellOverlayWidget& root) {
    root.RemovePointParam(12345);  // unknown: changes nothing
    if (removed != 0) root.RemovePointParam(removed);
  };
  PF_EventExtra pointClick = hosted.events.Click(kPositionAt);
  ASSERT_EQ(hosted.Send(pointClick), 0);
  ASSERT_EQ(AEFilterShellAllPointsWidget::mMouseOverParamID, int(kPositionID));
  removed = int(kPositionID);
  PF_EventExtra pointDrag = pointClick;
  pointDrag.e_type = PF_Event_DRAG;
  // A position other than the point's own, so that a value written by mistake would show.
  pointDrag.u.do_click.screen_point = {120, 140};
  pointDrag.evt_out_flags = 0;
  ASSERT_EQ(hosted.Send(pointDrag), 0);
  EXPECT_FALSE(Handled(pointDrag));
  EXPECT_EQ(AEFilterShellAllPointsWidget::mMouseOverParamID, -1);
  EXPECT_EQ(PointValue(hosted, kPositionIndex).x, kPositionAt.h << 16);
}

TEST_F(Root, ARootThatFailsToBuildLeavesTheEventUnhandled) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  // The failure must not reach the host as an error: Send still answers 0, and the event goes back
  // without a mark or a refresh request.
  Knobs().failRegistration = true;
  PF_EventExtra hover = hosted.events.AdjustCursor(kPositionAt);
  EXPECT_EQ(hosted.Send(hover), 0);
  EXPECT_FALSE(Handled(hover));
  EXPECT_EQ(hosted.dispatcher.LastOut().out_flags & PF_OutFlag_REFRESH_UI, 0);
}

TEST_F(Root, PremiereGivesUpPointClicksAndIgnoresMovesWithoutADrag) {
  HostedWidgets hosted(testhost::HostProfile::Premiere(13, 2), kWidth, kHeight);
  PF_EventExtra click = hosted.events.Click(kPositionAt);
  ASSERT_EQ(hosted.Send(click), 0);
  // The click lands on a handle, yet no drags are asked for, so in this host a point cannot be
  // dragged in the window.
  EXPECT_FALSE(click.u.do_click.send_drag);
  PF_EventExtra drag = hosted.events.Click(kPositionAt);
  // A move that comes without a running drag is sent by hand. The point keeps its value of 80 <<
  // 16.
  drag.e_type = PF_Event_DRAG;
  ASSERT_EQ(hosted.Send(drag), 0);
  EXPECT_FALSE(Handled(drag));
  EXPECT_EQ(PointValue(hosted, kPositionIndex).x, kPositionAt.h << 16);
}

TEST_F(Root, AvidIgnoresMovesWithoutADragAndClearingKeepsThePointHover) {
  HostedWidgets hosted(testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2), kWidth, kHeight);
  // Avid sends no composition-window events: the root is driven directly during a call.
  bool ran = false;
  Knobs().action = [&](FilterShell& shell) {
    // The action runs after each command, setup included. ran limits the check to the first
    // parameter update and is set before the first ASSERT, which would leave only this callback.
    if (shell.GetCommand() != PF_Cmd_UPDATE_PARAMS_UI || ran) return;
    ran = true;
    ASSERT_TRUE(IsRunningAVX());
    PF_EventExtra drag = hosted.events.Click({600, 900});
    drag.e_type = PF_Event_DRAG;
    AEFilterShellOverlayWidget root(&drag, shell);
    // Without a running drag the move is turned down before the parts are asked.
    EXPECT_FALSE(root.OnMouseMove(600, 900));
    // With a drag running the parts are asked; none takes this one.
    root.SetIsDragging(true);
    EXPECT_FALSE(root.OnMouseMove(600, 900));
    root.SetIsDragging(false);
    // Clearing the root's hover keeps the point's.
    AEFilterShellAllPointsWidget::mMouseOverParamID = int(kPositionID);
    ContainerOverlay::mActiveWidget = 0;
    ContainerOverlay::mMouseOverState = 2;
    root.ClearMouseOverState();
    EXPECT_EQ(AEFilterShellAllPointsWidget::mMouseOverParamID, int(kPositionID));
    EXPECT_EQ(ContainerOverlay::mActiveWidget, -1);
    EXPECT_EQ(ContainerOverlay::mMouseOverState, 0);
  };
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace widgettest
