// The spot-shape group in a hosted filter: supervision by shape, the dial and size handles it
// registers, and its overlay widget (outline, rings, whole-shape drags) through the shell's
// overlay root and the test host's composition-window events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/FilterShell.h"
#include "ui/AEFilterShellOverlayWidget.h"
#include "ui/OverlayColors.h"
#include "ui/spot/SpotDrawCalls.h"
#include "ui/spot/SpotShapeOverlayWidget.h"
#include "ui/spot/SpotShapeTypes.h"
#include "ui/spot/SpotTestFilter.h"

namespace spottest {
namespace {

using testhost::DrawCall;
using namespace SpotShapeParams;

// Layers are square with this side, so a layer pixel divided by kSize is the normalized value the
// dial test compares against.
constexpr int kSize = 1000;

struct At {
  double x, y;
};

// Sets the shape popup, which counts from one while the kSpot constants count from zero, then
// gives positions 1, 2 and so on the listed points. Pass at most four points, because k runs
// straight on into the position number.
void Place(HostedSpot& hosted, int shape, std::initializer_list<At> points) {
  hosted.effect.Params().SetPopup(kShapeIndex, shape + 1);
  int k = 1;
  for (const At& p : points) hosted.SetPosition(k++, p.x, p.y);
  // Positions not listed are parked at (5, 5), so a second Place on the same host leaves no
  // coordinates behind from the first.
  for (; k <= 4; ++k) hosted.SetPosition(k, 5, 5);
}

// Takes a parameter index such as kPosition1Index, not the kPosition1 value that Inspect passes to
// the widget.
bool Disabled(const HostedSpot& hosted, int index) {
  return (hosted.effect.Params().Declared(index).ui_flags & PF_PUI_DISABLED) != 0;
}

bool Handled(const PF_EventExtra& event) { return (event.evt_out_flags & PF_EO_HANDLED_EVENT) != 0; }

// Widens each byte by itself, which is right for the plain ASCII labels used here but not for
// UTF-8 text.
std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Keeps the texts in draw order, with duplicates.
std::vector<std::u16string> Strings(const std::vector<DrawCall>& calls) {
  std::vector<std::u16string> out;
  for (const DrawCall& call : calls) {
    if (call.mKind == DrawCall::Kind::kDrawString) out.push_back(call.mText);
  }
  return out;
}

// Compares whole strings, so a label that merely contains the text does not match.
bool Contains(const std::vector<std::u16string>& strings, const std::string& text) {
  for (const auto& s : strings) {
    if (s == U16(text)) return true;
  }
  return false;
}

// Returns the event after it was sent, so callers can read the out flags that were set on it.
PF_EventExtra Hover(HostedSpot& hosted, int x, int y) {
  PF_EventExtra event = hosted.events.AdjustCursor(PF_Point{x, y});
  EXPECT_EQ(hosted.Send(event), 0);
  return event;
}

// Builds the filter's overlay widget during the next draw event and hands it to look.
void Inspect(HostedSpot& hosted, const std::function<void(SpotShapeOverlayWidget&)>& look) {
  bool ran = false;
  Knobs().ownEvent = [&](FilterShell& shell, PF_EventExtra* event) {
    // Built from the filter's current options inside the event, as the widget needs a live event
    // and shell. The angle parameter is in degrees and the widget takes radians.
    SpotShapeOverlayWidget widget(event, shell, int(kPosition1), int(kPosition2), int(kPosition3),
                                  int(kPosition4), KRVSpotShape(shell.GetOption(kShape)),
                                  KRVSpotRotationAnchor(shell.GetOption(kRotateAbout)),
                                  shell.GetParamFloat(kAngle) * float(M_PI / 180.0));
    look(widget);
    ran = true;
  };
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  // Without this check, a hook that was never called would let the expectations inside look be
  // skipped unnoticed.
  EXPECT_TRUE(ran);
  // The hook refers to ran and look by reference, and both end with this call, so later events
  // must not run it.
  Knobs().ownEvent = nullptr;
}

class SpotGroup : public SpotTest {};

TEST_F(SpotGroup, TheShapeEnablesThePositionsAndRoundingItUses) {
  HostedSpot hosted(testhost::HostProfile::Premiere(13, 2), kSize, kSize);
  // One host runs through the rows in this order, so a row must also switch back on what the one
  // before it switched off: position 3 goes from off to on between rectangle and ellipse, rounding
  // between ellipse and quadrilateral.
  const struct {
    int shape;
    bool enabled[5];  // positions 1 to 4, rounding
  } rows[] = {
      {kSpotRectangle, {true, true, false, false, true}},
      {kSpotEllipse, {true, true, true, false, false}},
      {kSpotQuadrilateral, {true, true, true, true, true}},
      {kSpotCircle, {true, true, false, false, false}},
  };
  for (const auto& row : rows) {
    hosted.effect.Params().SetPopup(kShapeIndex, row.shape + 1);
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(kShapeIndex), 0);
    const int indices[5] = {kPosition1Index, kPosition2Index, kPosition3Index, kPosition4Index, kRoundingIndex};
    // On a failure the message gives the shape and i, where 0 to 3 are positions 1 to 4 and 4 is
    // rounding.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(!Disabled(hosted, indices[i]), row.enabled[i]) << row.shape << " " << i;
  }
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

TEST_F(SpotGroup, WithTheOverlayOffNothingIsRegistered) {
  HostedSpot hosted(testhost::HostProfile::AfterEffects(), kSize, kSize);
  Place(hosted, kSpotTriangle, {{200, 200}, {800, 200}, {500, 800}});
  hosted.effect.Params().SetCheckbox(kShowOverlayIndex, false);
  const std::vector<DrawCall> calls = DrawNow(hosted);
  // Registration still happens once with the overlay off, but with zero widgets and a centre of
  // (0, 0). That tells an empty registration from one that was skipped.
  EXPECT_EQ(Knobs().registrations, 1);
  EXPECT_EQ(Knobs().registeredWidgets, 0u);
  EXPECT_EQ(Knobs().registeredCentre.x, 0.0f);
  EXPECT_EQ(Knobs().registeredCentre.y, 0.0f);
  EXPECT_TRUE(Strokes(calls, kOverlayColorMagenta).empty());
}

TEST_F(SpotGroup, ACircleGetsTheDialAndTheWidthHandleButNoRoundingHandle) {
  HostedSpot hosted(testhost::HostProfile::AfterEffects(), kSize, kSize);
  Place(hosted, kSpotCircle, {{500, 500}, {600, 500}});
  std::vector<DrawCall> calls = DrawNow(hosted);
  // The dial and the width handle. In this test blue strokes stand for the width handle and green
  // ones for the rounding handle.
  EXPECT_EQ(Knobs().registeredWidgets, 2u);
  EXPECT_FALSE(Strokes(calls, kOverlayColorBlue).empty());
  EXPECT_TRUE(Strokes(calls, kOverlayColorGreen).empty());

  // A triangle with both flags has all three; without the flags only the dial.
  Place(hosted, kSpotTriangle, {{200, 200}, {800, 200}, {500, 800}});
  calls = DrawNow(hosted);
  // The count is that of the latest draw, not a running total: this test sees 2, then 3, then 1 on
  // the same host.
  EXPECT_EQ(Knobs().registeredWidgets, 3u);
  EXPECT_FALSE(Strokes(calls, kOverlayColorGreen).empty());
  Knobs().showRounding = Knobs().showWidth = false;
  DrawNow(hosted);
  EXPECT_EQ(Knobs().registeredWidgets, 1u);
}

TEST_F(SpotGroup, TheDialSitsAtTheShapesRotationCentre) {
  // Expected centres follow from the four points placed below. The rectangle gives ((200 + 600) /
  // 2, (200 + 400) / 2) = (400, 300), the triangle's row is (200 + 400 + 700) / 3, and the
  // quadrilateral's column is (200 + 600 + 700 + 200) / 4 = 425. The two rows with other pixel
  // aspects expect the same centre as the square-pixel rectangle.
  const struct {
    const char* what;
    int shape;
    int rotateAbout;
    PF_RationalScale aspect;
    double x, y;  // expected centre in layer pixels
  } rows[] = {
      {"parallelogram: middle of 1 and 3", kSpotParallelogram, kRotateAboutCenter, {1, 1}, 450, 450},
      {"rectangle: middle of 1 and 2", kSpotRectangle, kRotateAboutCenter, {1, 1}, 400, 300},
      {"triangle: the mean of 1 to 3", kSpotTriangle, kRotateAboutCenter, {1, 1}, 500, 1300 / 3.0},
      {"quadrilateral: the mean of all four", kSpotQuadrilateral, kRotateAboutCenter, {1, 1}, 425, 425},
      {"circle: position 1", kSpotCircle, kRotateAboutCenter, {1, 1}, 200, 200},
      {"about Point3", kSpotTriangle, kRotateAboutPoint3, {1, 1}, 700, 700},
      {"wide pixels keep the centre in layer pixels", kSpotRectangle, kRotateAboutCenter, {2, 1}, 400, 300},
      {"a zero denominator reads as square pixels", kSpotRectangle, kRotateAboutCenter, {3, 0}, 400, 300},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    HostedSpot hosted(testhost::HostProfile::AfterEffects(), kSize, kSize);
    hosted.effect.Settings().mPixelAspect = row.aspect;
    Place(hosted, row.shape, {{200, 200}, {600, 400}, {700, 700}, {200, 400}});
    hosted.effect.Params().SetPopup(kRotateAboutIndex, row.rotateAbout + 1);
    DrawNow(hosted);
    // The registered centre holds the row in x and the column in y, each divided by the layer
    // size. For the rectangle that is x = 0.3 and y = 0.4, so exchanged axes would fail.
    EXPECT_NEAR(Knobs().registeredCentre.y, row.x / kSize, 1e-5);
    EXPECT_NEAR(Knobs().registeredCentre.x, row.y / kSize, 1e-5);
  }
}

TEST_F(SpotGroup, TheRingAroundAHandleShiftsTheWholeShape) {
  const struct {
    const char* what;
    testhost::HostProfile profile;
    // The mouse is moved horizontally from the handle at (200, 200). On After Effects 21 pixels is
    // still on the ring and 22 is off it; on Premiere Pro the limit lies between 27 and 28.
    int inside, outside;  // distances from position 1's handle
  } rows[] = {
      {"After Effects", testhost::HostProfile::AfterEffects(), 15, 22},
      {"After Effects, the ring's edge", testhost::HostProfile::AfterEffects(), 21, 22},
      {"Premiere Pro", testhost::HostProfile::Premiere(13, 2), 27, 28},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The mouse-over state is static, so a new HostedSpot does not clear it and one row's hover
    // would reach the next.
    ResetOverlayClassState();
    HostedSpot hosted(row.profile, kSize, kSize);
    // Leaves the dial as the only registered widget. Its centre, the triangle's mean at (500,
    // 400), is far from the points hovered here.
    Knobs().showRounding = Knobs().showWidth = false;
    Place(hosted, kSpotTriangle, {{200, 200}, {800, 200}, {500, 800}});
    PF_EventExtra over = Hover(hosted, 200 + row.inside, 200);
    EXPECT_EQ(SpotShapeOverlayWidget::mSpotShapeMouseOverState, SpotShapeOverlayWidget::kRing);
    EXPECT_TRUE(Handled(over));
    EXPECT_TRUE(Contains(Strings(DrawNow(hosted)), "Shift Whole Shape"));
    over = Hover(hosted, 200 + row.outside, 200);
    EXPECT_EQ(SpotShapeOverlayWidget::mSpotShapeMouseOverState, SpotShapeOverlayWidget::kNothing);
    EXPECT_TRUE(Handled(over));  // the hover ended: the host redraws
    EXPECT_FALSE(Contains(Strings(DrawNow(hosted)), "Shift Whole Shape"));
  }
}

TEST_F(SpotGroup, ADragFromARingMovesEveryPosition) {
  const struct {
    const char* what;
    PF_Modifiers modifiers;
    // The mouse moves by (30, -10) in both rows; dx and dy are how far the positions should
    // follow. With Shift the smaller move of -10 is dropped.
    double dx, dy;
    const char* label;
  } rows[] = {
      // Shift keeps the larger of the two moves.
      {"shift", PF_Mod_SHIFT_KEY, 30, 0, "Delta: 30 x 0"},
      // An upward move reads as itself, not one pixel short.
      {"plain", PF_Mod_NONE, 30, -10, "Delta: 30 x -10"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ResetOverlayClassState();
    HostedSpot hosted(testhost::HostProfile::AfterEffects(), kSize, kSize);
    Knobs().showRounding = Knobs().showWidth = false;
    const At corners[4] = {{200, 200}, {800, 200}, {800, 800}, {200, 800}};
    Place(hosted, kSpotQuadrilateral, {corners[0], corners[1], corners[2], corners[3]});
    // 15 pixels right of position 1, which is on its ring and not on the handle itself.
    const PF_Point start{215, 200};
    Hover(hosted, start.h, start.v);
    PF_EventExtra click = hosted.events.Click(start, row.modifiers);
    ASSERT_EQ(hosted.Send(click), 0);
    // The steps below only make sense once the click has asked for drags, so the row stops here
    // otherwise.
    ASSERT_TRUE(click.u.do_click.send_drag);
    EXPECT_EQ(click.u.do_click.continue_refcon[0], SpotShapeOverlayWidget::kRing);

    // The host carries the click record on to the drags.
    PF_EventExtra drag = hosted.events.Click(PF_Point{start.h + 30, start.v - 10}, row.modifiers);
    drag.e_type = PF_Event_DRAG;
    // A newly made event has none of the click's data. The refcon slots carry kRing, stored in
    // slot 0 by the click, from one event to the next.
    std::copy(std::begin(click.u.do_click.continue_refcon), std::end(click.u.do_click.continue_refcon),
              std::begin(drag.u.do_click.continue_refcon));
    drag.u.do_click.send_drag = 1;
    ASSERT_EQ(hosted.Send(drag), 0);
    EXPECT_TRUE(Handled(drag));
    // All four corners must move by the same amount: in the plain row, position 1 goes from (200,
    // 200) to (230, 190).
    for (int k = 1; k <= 4; ++k) {
      double x = 0, y = 0;
      hosted.Position(k, &x, &y);
      EXPECT_NEAR(x, corners[k - 1].x + row.dx, 1e-3) << k;
      EXPECT_NEAR(y, corners[k - 1].y + row.dy, 1e-3) << k;
    }
    // Drawn while the drag is still going on, when both the title and the running delta must show.
    const std::vector<std::u16string> strings = Strings(DrawNow(hosted));
    EXPECT_TRUE(Contains(strings, "Shift Whole Shape"));
    EXPECT_TRUE(Contains(strings, row.label));

    // The release ends the drag and forgets its origin.
    drag.u.do_click.last_time = 1;
    // The same record is sent again, so the flags left by the drag are cleared first.
    drag.evt_out_flags = 0;
    ASSERT_EQ(hosted.Send(drag), 0);
    EXPECT_FALSE(drag.u.do_click.send_drag);
    EXPECT_EQ(SpotShapeOverlayWidget::mSpotShapeMouseOverState, SpotShapeOverlayWidget::kNothing);
    // The origin is static as well. The drag started with position 1 at column 200, so a leftover
    // would not read as zero.
    EXPECT_EQ(SpotShapeOverlayWidget::mPoint1Orig.x, 0.0f);
    double x = 0, y = 0;
    // The release repeats the drag's mouse position and must not add the move a second time:
    // column 230 stays 230 and does not become 260.
    hosted.Position(1, &x, &y);
    EXPECT_NEAR(x, corners[0].x + row.dx, 1e-3);
    EXPECT_NEAR(y, corners[0].y + row.dy, 1e-3);
  }
}

TEST_F(SpotGroup, AClickOnAHandleItselfIsNotTheWidgets) {
  HostedSpot hosted(testhost::HostProfile::AfterEffects(), kSize, kSize);
  Knobs().showRounding = Knobs().showWidth = false;
  Place(hosted, kSpotTriangle, {{200, 200}, {800, 200}, {500, 800}});
  Inspect(hosted, [](SpotShapeOverlayWidget& widget) {
    // Three pixels from the centre of handle 1. OnMouseDown turns the click down but still records
    // kHandle in the static state.
    EXPECT_FALSE(widget.OnMouseDown(203, 200));
    EXPECT_EQ(SpotShapeOverlayWidget::mSpotShapeMouseOverState, SpotShapeOverlayWidget::kHandle);
  });
}

TEST_F(SpotGroup, AQuadrilateralsHandlesAreTestedFromTheLastToTheFirst) {
  HostedSpot hosted(testhost::HostProfile::AfterEffects(), kSize, kSize);
  // Position 4 lies 15 pixels from position 1: the mouse on handle 1 is on the ring of 4,
  // which is tested first.
  Place(hosted, kSpotQuadrilateral, {{200, 200}, {800, 200}, {800, 800}, {215, 200}});
  Inspect(hosted, [](SpotShapeOverlayWidget& widget) {
    // The result is true for a ring and for a handle alike; only the static state tells them
    // apart.
    EXPECT_TRUE(widget.CalcMouseOverStatus(200, 200));
    EXPECT_EQ(SpotShapeOverlayWidget::mSpotShapeMouseOverState, SpotShapeOverlayWidget::kRing);
  });
  // A triangle does not use position 4: handle 1 decides.
  Place(hosted, kSpotTriangle, {{200, 200}, {800, 200}, {800, 800}, {215, 200}});
  Inspect(hosted, [](SpotShapeOverlayWidget& widget) {
    // The state still says kRing from the first Inspect, so kHandle shows that this call worked it
    // out afresh.
    EXPECT_TRUE(widget.CalcMouseOverStatus(200, 200));
    EXPECT_EQ(SpotShapeOverlayWidget::mSpotShapeMouseOverState, SpotShapeOverlayWidget::kHandle);
  });
}

TEST_F(SpotGroup, ShapeNoneDrawsNothingAndNeverTakesTheMouse) {
  HostedSpot hosted(testhost::HostProfile::AfterEffects(), kSize, kSize);
  Knobs().showRounding = Knobs().showWidth = false;
  Place(hosted, kSpotNone, {{200, 200}, {800, 200}, {500, 800}, {200, 800}});
  // With a triangle this point, 15 pixels from position 1, would be on the ring.
  PF_EventExtra over = Hover(hosted, 215, 200);
  EXPECT_EQ(SpotShapeOverlayWidget::mSpotShapeMouseOverState, SpotShapeOverlayWidget::kNothing);
  EXPECT_FALSE(Handled(over));
  PF_EventExtra click = hosted.events.Click(PF_Point{215, 200});
  ASSERT_EQ(hosted.Send(click), 0);
  EXPECT_FALSE(click.u.do_click.send_drag);
  // A ring hovered before the shape became None leaves no label either.
  SpotShapeOverlayWidget::mSpotShapeMouseOverState = SpotShapeOverlayWidget::kRing;
  const std::vector<DrawCall> calls = DrawNow(hosted);
  EXPECT_TRUE(Strokes(calls, kOverlayColorMagenta).empty());
  EXPECT_TRUE(Strokes(calls, kOverlayColorYellow).empty());
  // Checks for no text at all, which is stricter than looking for the ring's label.
  EXPECT_TRUE(Strings(calls).empty());
}

TEST_F(SpotGroup, TheStyleDimsTheSelectedColour) {
  HostedSpot hosted(testhost::HostProfile::AfterEffects(), kSize, kSize);
  Inspect(hosted, [](SpotShapeOverlayWidget& widget) {
    // Neither expected colour is black, so a colour that GetColors left unset would fail below.
    Pix32 normal = Pix32::Black, selected = Pix32::Black;
    widget.GetColors(normal, selected);
    const uint8_t got[2][4] = {{normal.alpha, normal.red, normal.green, normal.blue},
                               {selected.alpha, selected.red, selected.green, selected.blue}};
    const uint8_t want[2][4] = {{255, 230, 32, 0}, {255, 6, 184, 0}};
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(got[c][i], want[c][i]) << c << " " << i;
    }
    EXPECT_EQ(widget.HitRadius(), 20);
  });
}

}  // namespace
}  // namespace spottest
