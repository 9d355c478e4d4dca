// The tracker view's overlay driven through the test host as a host sends its events: the
// target box that may pass the search box only while the drag began overlapped, shared hover
// over a shared region, the Shift-constrained centre drag, the search box's corner and its
// limits, the centre's label, and a recorded drawing written to build/golden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/ShellServices.h"
#include "ui/UiServices.h"
#include "testhost/CompWindowEvents.h"
#include "testhost/DrawRecorder.h"
#include "testhost/PngEncoder.h"
#include "tracker/TrackerHostFixture.h"
#include "tracker/TrackerParamIds.h"
#include "tracker/overlay/MTBoxWidget.h"
#include "tracker/overlay/MotionTrackerOverlayWidget.h"
#include "ui/AEFilterShellOverlayWidget.h"
#include "ui/ParamPointWidget.h"

using namespace trackertest;

namespace {

using testhost::DrawCall;

// A square layer of 200 pixels: a width w gives a box of half-size w + 1.
constexpr int kSide = 200;
constexpr PF_LRect kArea{0, 0, kSide, kSide};
constexpr DRAWBOT_ColorRGBA kBackground{0.2f, 0.2f, 0.25f, 1.0f};

struct HostedTrackerOverlay {
  HostedTrackerOverlay() : hosted(testhost::HostProfile::AfterEffects()), events(&recorder) {
    hosted.effect.Settings().mWidth = kSide;
    hosted.effect.Settings().mHeight = kSide;
  }
  testhost::ParamStore& Params() { return hosted.effect.Params(); }
  int Index(uint32_t id) const { return hosted.IndexOf(id); }
  // The tracker view on, tracker 1 at (100, 100) with the given widths.
  void Start(int target, int search) {
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    Params().SetCheckbox(Index(AEMotionTrackerFilter::kTrackOnTheFlyID), true);
    Params().SetPoint(Index(kTrackerXParms[0]), 100, 100);
    SetWidths(target, search);
  }
  void SetWidths(int target, int search) {
    Params().SetFixed(Index(kTrackerWidths[0]), target);
    Params().SetFixed(Index(kTrackerSearchWidths[0]), search);
  }
  double Slider(uint32_t id) const { return hosted.effect.Params().ValueAt(hosted.IndexOf(id), 0).u.fd.value / 65536.0; }
  std::pair<double, double> Point(uint32_t id) const {
    const PF_ParamDef def = hosted.effect.Params().ValueAt(hosted.IndexOf(id), 0);
    return {def.u.td.x_value / 65536.0, def.u.td.y_value / 65536.0};
  }
  PF_Err Send(PF_EventExtra& event) { return hosted.dispatcher.Event(event); }
  // Plays a gesture, calling after(step) with the value of a parameter after each event.
  std::vector<testhost::GestureStep> Drag(const std::vector<PF_Point>& path, PF_Modifiers modifiers = PF_Mod_NONE,
                                          uint32_t watched = 0, std::vector<double>* values = nullptr) {
    return events.PlayGesture(
        [&](PF_EventExtra& e) {
          const PF_Err result = Send(e);
          if (values != nullptr && e.e_type == PF_Event_DRAG) values->push_back(Slider(watched));
          return result;
        },
        path, modifiers);
  }
  void Hover(PF_Point at) {
    PF_EventExtra hover = events.AdjustCursor(at);
    EXPECT_EQ(Send(hover), 0);
  }
  std::vector<DrawCall> DrawNow() {
    recorder.Clear();
    PF_EventExtra draw = events.Draw();
    EXPECT_EQ(Send(draw), 0);
    return recorder.Calls();
  }

  testhost::DrawRecorder recorder;
  HostedTracker hosted;
  testhost::CompWindowEvents events;
};

class TrackerOverlay : public TrackerHostTest {
 protected:
  void SetUp() override {
    TrackerHostTest::SetUp();
    // The fixture's tear-down clears the shell's hooks; events need the overlay root's.
    InstallShellServices();
    InstallUiServices();
    ResetOverlayClassState();
    MotionTrackerOverlayWidget::ResetClassState();
  }
  void TearDown() override {
    MotionTrackerOverlayWidget::ResetClassState();
    TrackerHostTest::TearDown();
  }
  void Finish(HostedTrackerOverlay& overlay) {
    TrackerHostTest::Finish(overlay.hosted);
    EXPECT_EQ(overlay.recorder.LiveObjects(), 0);
  }
};

bool SameColour(const DRAWBOT_ColorRGBA& c, Pix32 p) {
  return std::lround(c.red * 255.0f) == p.red && std::lround(c.green * 255.0f) == p.green &&
         std::lround(c.blue * 255.0f) == p.blue;
}

TEST_F(TrackerOverlay, ATargetThatOverlappedAtMouseDownGrowsPastTheSearchBoxUntilItShrinksBack) {
  HostedTrackerOverlay overlay;
  overlay.Start(20, 22);
  // The target's right edge at 122; +40 asks for 60 (50 at most), -2 for 18, then +40 again.
  std::vector<double> widths;
  overlay.Drag({{122, 100}, {162, 100}, {120, 100}, {162, 100}}, PF_Mod_NONE, kTrackerWidths[0], &widths);
  EXPECT_EQ(widths, (std::vector<double>{50, 18, 18}));
  EXPECT_FALSE(MTBoxWidget::mPermitOverlapping);
  EXPECT_EQ(MotionTrackerOverlayWidget::mSizeOrigInner, -1);

  // Not overlapped at mouse-down (20 < 40 - 4): the target stops at the search width - 4.
  overlay.SetWidths(20, 40);
  widths.clear();
  overlay.Drag({{122, 100}, {162, 100}}, PF_Mod_NONE, kTrackerWidths[0], &widths);
  EXPECT_EQ(widths, (std::vector<double>{36}));
  Finish(overlay);
}

TEST_F(TrackerOverlay, AnEdgeHoveredOverASharedRegionLightsThatEdgeOnEveryTracker) {
  TrackerTableFilter::sTrackerCount = 4;
  TrackerTableFilter::sWithSecondCentre = true;
  HostedTrackerOverlay overlay;
  overlay.Start(20, 40);
  overlay.Params().SetPoint(overlay.Index(kTrackerXParms[1]), 150, 150);
  // Tracker 2's target box spans 128 to 172: its left edge.
  overlay.Hover({128, 150});
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(MotionTrackerOverlayWidget::mMouseOverStateBoxInner[t], BoxWidget::kMiddle02) << t;
    EXPECT_EQ(MotionTrackerOverlayWidget::mMouseOverStateBoxOuter[t], 0) << t;
  }
  const std::vector<DrawCall> calls = overlay.DrawNow();
  // Four trackers, two boxes of twelve parts each; the four left edges selected.
  ASSERT_EQ(calls.size(), 4u * 24u);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const DrawCall& c) { return SameColour(c.mColour, Pix32{{255, 64, 230, 0}}); }),
            4);
  for (const DrawCall& call : calls) EXPECT_EQ(call.mPenSize, 2.0f);
  // Leaving every box clears every state.
  overlay.Hover({5, 195});
  for (int t = 0; t < 4; ++t) EXPECT_EQ(MotionTrackerOverlayWidget::mMouseOverStateBoxInner[t], 0) << t;
  Finish(overlay);
}

TEST_F(TrackerOverlay, AShiftDragOfTheCentreKeepsTheLargerTravelOnly) {
  struct Case {
    PF_Modifiers modifiers;
    std::pair<double, double> centre;
  };
  for (const Case& c : {Case{PF_Mod_SHIFT_KEY, {100, 88}}, Case{PF_Mod_NONE, {105, 88}}}) {
    HostedTrackerOverlay overlay;
    overlay.Start(20, 40);
    // Inside the target box, away from the point's own handle: 5 right and 12 up.
    overlay.Drag({{115, 112}, {120, 100}}, c.modifiers);
    const auto centre = overlay.Point(kTrackerXParms[0]);
    EXPECT_DOUBLE_EQ(centre.first, c.centre.first) << c.modifiers;
    EXPECT_DOUBLE_EQ(centre.second, c.centre.second) << c.modifiers;
    Finish(overlay);
  }
}

TEST_F(TrackerOverlay, TheSearchBoxsCornerFollowsTheSmallerTravelWithinItsLimits) {
  struct Case {
    int dx, dy;
    double width;  // the search width after the drag; its half-size is width + 1
  };
  // From 40 (half-size 41) by its bottom-right corner at (142, 142).
  const Case cases[] = {{10, 3, 43}, {-10, 3, 30}, {-30, -30, 24}, {80, 90, 100}};
  for (const Case& c : cases) {
    HostedTrackerOverlay overlay;
    overlay.Start(20, 40);
    overlay.Drag({{142, 142}, {142 + c.dx, 142 + c.dy}});
    EXPECT_EQ(overlay.Slider(kTrackerSearchWidths[0]), c.width) << c.dx << ", " << c.dy;
    EXPECT_EQ(overlay.Slider(kTrackerWidths[0]), 20) << c.dx << ", " << c.dy;
    Finish(overlay);
  }
}

TEST_F(TrackerOverlay, OutsideTheTrackerViewTheOverlayTakesNothing) {
  HostedTrackerOverlay overlay;
  overlay.Start(20, 40);
  overlay.Params().SetCheckbox(overlay.Index(AEMotionTrackerFilter::kTrackOnTheFlyID), false);
  overlay.Drag({{142, 142}, {152, 145}});
  EXPECT_EQ(overlay.Slider(kTrackerSearchWidths[0]), 40);
  EXPECT_TRUE(overlay.DrawNow().empty());
  bool ran = false;
  AfterCommand() = [&](TrackerTableFilter& filter) {
    ran = true;
    bool handled = true;
    EXPECT_EQ(filter.HandleTrackerOverlay(&handled, nullptr), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_FALSE(handled);
  };
  overlay.hosted.dispatcher.UpdateParamsUI();
  AfterCommand() = nullptr;
  EXPECT_TRUE(ran);
  Finish(overlay);
}

// A box's own clear leaves the hover alone (the overlay keeps every box's state); clearing
// the filter's hover in the tracker view clears them all.
TEST_F(TrackerOverlay, OnlyTheOverlayClearsTheBoxesHover) {
  HostedTrackerOverlay overlay;
  overlay.Start(20, 40);
  overlay.Hover({142, 142});
  ASSERT_EQ(MotionTrackerOverlayWidget::mMouseOverStateBoxOuter[0], BoxWidget::kCorner3);
  bool ran = false;
  AfterCommand() = [&](TrackerTableFilter& filter) {
    ran = true;
    ParamPointWidget centre(nullptr, filter, int(kTrackerXParms[0]), false);
    MTBoxWidget box(nullptr, filter, centre, MTBoxWidget::Setup{});
    box.SetMouseOverState(BoxWidget::kCorner3);
    box.ClearMouseOverState();
    EXPECT_EQ(box.GetMouseOverState(), BoxWidget::kCorner3);
    EXPECT_EQ(MotionTrackerOverlayWidget::mMouseOverStateBoxOuter[0], BoxWidget::kCorner3);
    EXPECT_EQ(filter.ClearAllMouseOverStates(nullptr), 0);
    EXPECT_EQ(MotionTrackerOverlayWidget::mMouseOverStateBoxOuter[0], 0);
  };
  overlay.hosted.dispatcher.UpdateParamsUI();
  AfterCommand() = nullptr;
  EXPECT_TRUE(ran);
  Finish(overlay);
}

TEST_F(TrackerOverlay, PictureOfTheBoxesWithTheCentreLabelled) {
  TrackerTableFilter::sTrackerCount = 2;
  TrackerTableFilter::sWithSecondCentre = true;
  HostedTrackerOverlay overlay;
  overlay.Start(20, 40);
  overlay.Params().SetPoint(overlay.Index(kTrackerXParms[1]), 60, 150);
  // Inside tracker 1's target box: both its boxes selected, its centre labelled.
  overlay.Hover({110, 95});
  const std::vector<DrawCall> calls = overlay.DrawNow();
  ASSERT_EQ(calls.size(), 2u * 24u + 4u);
  std::vector<std::u16string> texts;
  for (const DrawCall& call : calls) texts.push_back(call.mText);
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"Tracker Center KF"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"100 x 100"), texts.end());
  const auto path = testhost::png::WriteGolden("tracker_overlay_boxes_centre_label", kSide, kSide,
                                               overlay.recorder.Rasterize(kArea, kBackground));
  EXPECT_TRUE(std::filesystem::exists(path));
  Finish(overlay);
}

}  // namespace
