// The rotation dial: where its tip lies, when the mouse hovers it, how drags accumulate
// turns and snap with shift, and its labels, through the shell's overlay hook and the test
// host's composition-window events. Expected angles come from the integer mouse positions
// sent, in doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "ui/ContainerOverlay.h"
#include "ui/RotationWidget.h"
#include "ui/WidgetFilter.h"

namespace widgettest {
namespace {

using testhost::DrawCall;

constexpr int kWidth = 800, kHeight = 1000;
// HostedWidgets places the centre point at half the layer's size, so these must stay half of
// kWidth and kHeight.
constexpr double kCx = 400.0, kCy = 500.0;
constexpr Pix32 kColour{{255, 240, 120, 20}};

class Dial : public WidgetTest {
 protected:
  // The hook stays in Knobs() after this returns, so that hover, click and drag events of one test
  // all find the dial. It therefore captures the radius by value.
  static void Register(RotationWidgetRadius radius = kRotationRadiusNormal) {
    Knobs().registerWidgets = [radius](FilterShell&, PF_EventExtra*, ContainerOverlay& container) {
      container.AddRotationOverlay(int(kAngleID), 0.0f, kColour, radius, int(kCentreID));
    };
  }
  // Builds a dial during the next draw event and hands it to look.
  static void Inspect(HostedWidgets& hosted, RotationWidgetRadius radius, const std::function<void(RotationWidget&)>& look) {
    // The expectations sit inside the hook, which would pass silently if the draw event never
    // reached it; ran turns that into a failure.
    bool ran = false;
    Knobs().registerWidgets = [&](FilterShell& shell, PF_EventExtra* event, ContainerOverlay&) {
      RotationWidget dial(event, shell, int(kAngleID), 0.0f, kColour, radius, int(kCentreID));
      look(dial);
      ran = true;
    };
    PF_EventExtra draw = hosted.events.Draw();
    ASSERT_EQ(hosted.Send(draw), 0);
    EXPECT_TRUE(ran);
    // The hook refers to ran and look, which end with this call, so it is dropped before a later
    // event can run it.
    Knobs().registerWidgets = nullptr;
  }
};

// Mouse positions are whole pixels, so a computed point is rounded to the nearest one. Tests
// needing the exact angle must work it out again from the rounded point, as Turned does.
PF_Point At(double x, double y) { return {int32_t(std::lround(x)), int32_t(std::lround(y))}; }
bool Handled(const PF_EventExtra& event) { return (event.evt_out_flags & PF_EO_HANDLED_EVENT) != 0; }

// The point at an angle (degrees clockwise from north) and distance from the centre.
PF_Point OnDial(double degrees, double r) {
  // North is up while y grows downwards, hence the sine for x and the subtracted cosine for y: at
  // radius 55, 0 degrees gives (400, 445) and 90 degrees gives (455, 500).
  const double a = degrees * M_PI / 180.0;
  return At(kCx + r * std::sin(a), kCy - r * std::cos(a));
}

TEST_F(Dial, TheTipLiesAtTheDialsRadiusInTheAnglesDirection) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  const struct {
    RotationWidgetRadius kind;
    double r;
  } kinds[] = {{kRotationRadiusNormal, 55}, {kRotationRadiusSmall, 35}, {kRotationRadiusMedium, 55},
               {kRotationRadiusLarge, 75}};
  const struct {
    double angle, dx, dy;
  } directions[] = {{0, 0, -1}, {90, 1, 0}, {-90, -1, 0}};
  for (const auto& k : kinds) {
    for (const auto& d : directions) {
      hosted.effect.Params().SetFixed(kAngleIndex, d.angle);
      Inspect(hosted, k.kind, [&](RotationWidget& dial) {
        EXPECT_EQ(dial.GetRadius(), int(k.r));
        const Vector2 tip = dial.CalcTipHandleCenter(dial.GetRotation(), dial.GetCenter());
        // The vector is expected to carry the horizontal position in y and the vertical one in x:
        // at 90 degrees with radius 55, y is 455 and x is 500.
        EXPECT_NEAR(tip.y, kCx + k.r * d.dx, 1e-3) << k.kind << " " << d.angle;
        EXPECT_NEAR(tip.x, kCy + k.r * d.dy, 1e-3) << k.kind << " " << d.angle;
      });
    }
  }
}

TEST_F(Dial, TheMouseHoversTheTipCloserThanNinePixels) {
  for (const double pan : {-0.1, 0.0}) {
    // A pan of -0.1 lifts the tip to 444.9, 8.9 pixels from the mouse, which hovers; without a pan
    // the distance is exactly 9, which does not. The limit itself is thus outside.
    testhost::CompView view;
    view.mPanY = pan;
    HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight, view);
    Register();
    // The tip at frame (400, 445 + pan); the mouse 9 pixels above 445.
    PF_EventExtra hover = hosted.events.AdjustCursor({400, 436});
    ASSERT_EQ(hosted.Send(hover), 0);
    EXPECT_EQ(ContainerOverlay::mMouseOverState, pan < 0.0 ? 1 : 0) << pan;
  }
}

TEST_F(Dial, AllDialsShareOneState) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  bool ran = false;
  Knobs().registerWidgets = [&](FilterShell& shell, PF_EventExtra* event, ContainerOverlay&) {
    // The two dials differ in radius and centre, so a state set through one and cleared through
    // the other can only agree if it belongs to the class.
    RotationWidget first(event, shell, int(kAngleID), 0.0f, kColour, kRotationRadiusSmall, int(kCentreID));
    RotationWidget second(event, shell, int(kAngleID), 0.0f, kColour, kRotationRadiusLarge, -1);
    first.SetMouseOverState(1);
    EXPECT_EQ(second.GetMouseOverState(), 1);
    second.ClearMouseOverState();
    EXPECT_EQ(first.GetMouseOverState(), 0);
    ran = true;
  };
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  EXPECT_TRUE(ran);
}

TEST_F(Dial, HoverMarksTheEventWhenTheStateChangesOrTheMouseMovesOverTheTip) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  Register();
  // The order matters, since each answer depends on the state and mouse position the step before
  // left behind. The tip is at (400, 445), so (402, 447) and (403, 446) are both about 3 pixels
  // away.
  const struct {
    PF_Point at;
    bool handled;
  } steps[] = {
      {{400, 300}, false},  // nowhere near
      {{402, 447}, true},   // onto the tip
      {{402, 447}, false},  // still, over the tip
      {{403, 446}, true},   // moving over it
      {{400, 300}, true},   // off again
  };
  for (const auto& step : steps) {
    PF_EventExtra hover = hosted.events.AdjustCursor(step.at);
    ASSERT_EQ(hosted.Send(hover), 0);
    EXPECT_EQ(Handled(hover), step.handled) << step.at.h << " " << step.at.v;
  }
}

// Mouse positions around the centre from `from` degrees clockwise through `sweep` degrees.
std::vector<PF_Point> Around(double from, double sweep, double r = 55.0) {
  std::vector<PF_Point> path;
  // Neighbouring points are at most 30 degrees apart, far below the half turn at which the
  // direction between two positions becomes ambiguous. A sweep of 540 gives 18 steps and 19
  // points.
  const int steps = int(std::ceil(std::fabs(sweep) / 30.0));
  for (int i = 0; i <= steps; ++i) path.push_back(OnDial(from + sweep * i / steps, r));
  return path;
}

// The clockwise angle the integer mouse positions turn through, in degrees.
double Turned(const std::vector<PF_Point>& path) {
  double total = 0.0;
  for (size_t i = 1; i < path.size(); ++i) {
    // With the horizontal offset first and the negated vertical one second, atan2 measures
    // clockwise from north, like OnDial.
    const double a0 = std::atan2(path[i - 1].h - kCx, -(path[i - 1].v - kCy));
    const double a1 = std::atan2(path[i].h - kCx, -(path[i].v - kCy));
    // Brings the step back to the short way round where atan2 jumps from 180 to -180 degrees: from
    // 170 to 200 degrees it reads 170 and -160, a difference of -330, which becomes 30.
    double d = a1 - a0;
    while (d > M_PI) d -= 2 * M_PI;
    while (d < -M_PI) d += 2 * M_PI;
    total += d;
  }
  return total * 180.0 / M_PI;
}

TEST_F(Dial, DragsAccumulateWholeTurns) {
  // The sweeps cover more than one turn, a crossing of 360 degrees upwards (350 to 370) and one
  // through zero to below a negative turn (10 to -370). A value wrapped into one turn would fail
  // each.
  const struct {
    double start, sweep;
  } cases[] = {{0.0, 540.0}, {350.0, 20.0}, {10.0, -380.0}};
  for (const auto& c : cases) {
    HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
    hosted.effect.Params().SetFixed(kAngleIndex, c.start);
    Register();
    const std::vector<PF_Point> path = Around(c.start, c.sweep);
    const auto steps = hosted.events.PlayGesture(hosted.Sender(), path);
    // Without the drag request in the answer to the click, the later positions would not arrive as
    // drags.
    EXPECT_TRUE(steps[1].mSendDrag);
    const double expected = c.start + Turned(path);
    // Rounding moves a point by at most 0.71 pixels, about 0.74 degrees at radius 55. The steps
    // between cancel out, so just the two ends count, together under 1.5.
    EXPECT_NEAR(expected, c.start + c.sweep, 1.5);  // integer positions miss the exact angles
    EXPECT_NEAR(hosted.Value(kAngleIndex), expected, std::max(1.0, std::fabs(expected)) * 1e-5) << c.start;
    // The drag's state is static and would leak into the next dial's drag, so the release has to
    // return it to zero.
    EXPECT_EQ(RotationWidget::mMouseOverState, 0);
    EXPECT_EQ(RotationWidget::mRotationOrig, 0.0f);
    EXPECT_EQ(RotationWidget::mMouseAngleOrig, 0.0f);
    EXPECT_EQ(RotationWidget::mMouseAnglePrev, 0.0f);
  }
}

TEST_F(Dial, ShiftSnapsToTheNearestFortyFiveDegreesTiesUp) {
  // Ties go towards positive infinity, not away from zero: 67.5 is 1.5 steps and becomes 90, while
  // -22.5 is -0.5 steps and becomes 0 where std::round would lead to -45.
  const struct {
    double value, snapped;
  } cases[] = {{67.0, 45.0}, {67.5, 90.0}, {-22.5, 0.0}, {-23.0, -45.0}, {0.0, 0.0}, {200.0, 180.0}};
  for (const auto& c : cases) {
    HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
    hosted.effect.Params().SetFixed(kAngleIndex, c.value);
    Register();
    // Pressed and released on the tip's centre: the drag keeps the value, then snaps it.
    const PF_Point tip = OnDial(c.value, 55.0);
    hosted.events.PlayGesture(hosted.Sender(), {tip, tip}, PF_Mod_SHIFT_KEY);
    EXPECT_NEAR(hosted.Value(kAngleIndex), c.snapped, 1e-4) << c.value;
  }
}

TEST_F(Dial, LabelsCountWholeTurns) {
  // From a full turn on, the label splits into whole turns and a remainder, both with the value's
  // sign, so -360 leaves a negative zero. The tie in -45.25 goes to the even digit.
  const struct {
    float value;
    const char* text;
  } cases[] = {{359.9f, "359.9"}, {360.0f, "1 x 0.0"},    {-360.0f, "-1 x -0.0"}, {400.0f, "1 x 40.0"},
               {-400.0f, "-1 x -40.0"}, {720.0f, "2 x 0.0"}, {-45.25f, "-45.2"},     {0.0f, "0.0"}};
  for (const auto& c : cases) EXPECT_EQ(RotationWidget::FormatAngle(c.value), c.text) << c.value;
}

// Widens char by char, which is right for ASCII text such as the labels compared here.
std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

TEST_F(Dial, MidDragTheDialShowsStartArcAndBothLabels) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  Register();
  const std::vector<PF_Point> path = Around(0.0, 540.0);
  // The events are sent by hand because PlayGesture ends with a release, which would clear the
  // drag state this test wants to see drawn.
  PF_EventExtra hover = hosted.events.AdjustCursor(path.front());
  ASSERT_EQ(hosted.Send(hover), 0);
  PF_EventExtra click = hosted.events.Click(path.front());
  ASSERT_EQ(hosted.Send(click), 0);
  ASSERT_TRUE(click.u.do_click.send_drag);
  for (size_t i = 1; i < path.size(); ++i) {
    // Copying the answered click carries its drag request and continuation values into the drag;
    // its output flags are cleared below so that they start empty.
    PF_EventExtra drag = click;
    drag.e_type = PF_Event_DRAG;
    drag.u.do_click.screen_point = path[i];
    drag.evt_out_flags = 0;
    ASSERT_EQ(hosted.Send(drag), 0);
  }
  const double value = hosted.Value(kAngleIndex);
  // The path begins at (400, 445) and ends at (400, 555), both exact on whole pixels, so the
  // tolerance can be far tighter than for other angles.
  EXPECT_NEAR(value, 540.0, 1e-3);
  hosted.recorder.Clear();
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  const std::vector<DrawCall> calls = hosted.recorder.Calls();
  std::vector<DrawCall> texts;
  for (const DrawCall& call : calls) {
    if (call.mKind == DrawCall::Kind::kDrawString) texts.push_back(call);
  }
  ASSERT_EQ(texts.size(), 4u);
  const double a = value * M_PI / 180.0;
  // Uses the stored value instead of 540 because the coordinates are truncated: the sine is almost
  // zero here, and a tiny change of sign would move x from 400 to 399.
  const int tx = int(kCx + 55.0 * std::sin(a)), ty = int(kCy - 55.0 * std::cos(a));
  // Each label is drawn twice, first in grey one pixel right and down as a shadow, then in white
  // on top. 540 degrees reads as one turn and 180, and the delta equals the rotation because the
  // drag began at 0.
  const struct {
    std::string text;
    float x, y, grey;
  } expected[] = {{"Rotation: 1 x 180.0", float(tx + 10), float(ty + 1), 0x8000 / 65535.0f},
                  {"Rotation: 1 x 180.0", float(tx + 9), float(ty), 1.0f},
                  {"Delta: 1 x 180.0", float(tx + 10), float(ty + 12), 0x8000 / 65535.0f},
                  {"Delta: 1 x 180.0", float(tx + 9), float(ty + 11), 1.0f}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(texts[i].mText, U16(expected[i].text)) << i;
    EXPECT_EQ(texts[i].mOrigin.x, expected[i].x) << i;
    EXPECT_EQ(texts[i].mOrigin.y, expected[i].y) << i;
    EXPECT_EQ(texts[i].mColour.red, expected[i].grey) << i;
  }
  // The arc of radius 55 between the start and the current direction.
  bool arc = false;
  for (const DrawCall& call : calls) {
    for (const auto& step : call.mPath) {
      if (step.mKind == testhost::DrawPathStep::Kind::kArc && step.mRadius == 55.0f) arc = true;
    }
  }
  EXPECT_TRUE(arc);
  EXPECT_EQ(hosted.recorder.LiveObjects(), 0);
  // The pixel depth in the name keeps builds of different depths from overwriting each other's
  // picture. The rectangle is the 200 x 200 area around the centre.
  const auto png = hosted.recorder.WritePng("overlay_dial_mid_drag_" + std::to_string(kBuildBitsPerPixel),
                                            PF_LRect{300, 400, 500, 600}, DRAWBOT_ColorRGBA{0.25f, 0.25f, 0.3f, 1.0f});
  EXPECT_TRUE(std::filesystem::exists(png));
}

}  // namespace
}  // namespace widgettest
