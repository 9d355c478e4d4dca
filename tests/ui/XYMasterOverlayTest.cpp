// X-Y size overlays: where the centre, the axis points and the grips fall for both kinds,
// which part takes the mouse, and what drags of the grips and the oval write, through the
// shell's overlay hook and the test host's composition-window events. Values written are
// checked against the rule computed in doubles from the integer mouse positions sent.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "shell/FilterShell.h"
#include "ui/ContainerOverlay.h"
#include "ui/EllipseGeometry.h"
#include "ui/ScaleableOvalWidget.h"
#include "ui/WidgetFilter.h"
#include "ui/XYCircleWidget.h"
#include "ui/XYMasterOverlay.h"

namespace widgettest {
namespace {

using testhost::DrawCall;

constexpr int kWidth = 800, kHeight = 1000;
constexpr double kCx = 400.0, kCy = 500.0;  // the layer's middle, where the centre point sits
constexpr Pix32 kColour{{255, 20, 200, 240}};

class XYOverlay : public WidgetTest {
 protected:
  // Registers a type-3 overlay over X and Y (and the master when asked), grip angle given.
  static void RegisterXY(bool master, float gripAngle = kNoOvalGrip) {
    Knobs().registerWidgets = [master, gripAngle](FilterShell&, PF_EventExtra*, ContainerOverlay& container) {
      container.AddXYMasterOverlay(master ? int(kMasterID) : -1, int(kSizeXID), int(kSizeYID), kColour, gripAngle,
                                   0.0f, int(kCentreID));
    };
  }
  // Without a centre parameter the overlay sits at the default centre (fractions, vertical
  // first).
  static void RegisterScale(float gripAngle = kNoOvalGrip, uint32_t param = kScaleID, int centre = int(kCentreID),
                            Vector2 defaultCentre = Vector2{0.5f, 0.5f}) {
    Knobs().registerWidgets = [=](FilterShell&, PF_EventExtra*, ContainerOverlay& container) {
      container.AddXYMasterOverlay(int(param), kColour, gripAngle, centre, defaultCentre);
    };
  }
  // Builds an overlay during the next draw event and hands it to look.
  static void Inspect(HostedWidgets& hosted, const std::function<XYMasterOverlayData(FilterShell&)>& data,
                      const std::function<void(XYMasterOverlay&)>& look) {
    bool ran = false;
    Knobs().registerWidgets = [&](FilterShell& shell, PF_EventExtra* event, ContainerOverlay&) {
      XYMasterOverlayData d = data(shell);
      XYMasterOverlay overlay(event, shell, d);
      look(overlay);
      ran = true;
    };
    PF_EventExtra draw = hosted.events.Draw();
    ASSERT_EQ(hosted.Send(draw), 0);
    EXPECT_TRUE(ran);
    Knobs().registerWidgets = nullptr;
  }
  static XYMasterOverlayData XYData(FilterShell& shell, bool master, float gripAngle = kNoOvalGrip) {
    return XYMasterOverlayData(&shell, kXYMasterXY, master ? int(kMasterID) : -1, int(kSizeXID), int(kSizeYID),
                               kColour, gripAngle, 0.0f, int(kCentreID));
  }
  static XYMasterOverlayData ScaleData(FilterShell& shell, float gripAngle = kNoOvalGrip) {
    return XYMasterOverlayData(&shell, int(kScaleID), kColour, gripAngle, int(kCentreID), Vector2{0.5f, 0.5f});
  }
};

// ---- geometry against independent references ----

TEST(EllipseGeometry, IntersectionLiesOnTheEllipseAlongTheRay) {
  const Vector2 flat = EllipseIntersect(Vector2{0.0f, 0.005f}, 10.0f, 20.0f);
  EXPECT_EQ(flat.x, 20.0f);
  EXPECT_EQ(flat.y, 0.0f);
  const Vector2 diagonal = EllipseIntersect(Vector2{-3.0f, -4.0f}, 10.0f, 10.0f);
  EXPECT_NEAR(diagonal.x, -6.0f, 1e-4);
  EXPECT_NEAR(diagonal.y, -8.0f, 1e-4);
  // Every direction clear of the vertical meets the ellipse on the ray (checked in doubles).
  for (const double a : {3.0, 10.0, 40.0}) {
    for (const double b : {2.0, 10.0, 25.0}) {
      for (int k = 0; k < 72; ++k) {
        const double t = (k + 0.37) * M_PI / 36.0;
        const double dy = std::sin(t), dx = std::cos(t);
        if (std::fabs(dx) <= 0.011) continue;
        const Vector2 p = EllipseIntersect(Vector2{float(dy), float(dx)}, float(a), float(b));
        EXPECT_NEAR(p.y * p.y / (a * a) + p.x * p.x / (b * b), 1.0, 1e-4) << a << " " << b << " " << t;
        EXPECT_NEAR(std::atan2(double(p.x), double(p.y)), std::atan2(dy, dx), 1e-4) << a << " " << b << " " << t;
      }
    }
  }
  // A flat or thin ellipse gives a point of its axis, never NaN.
  const Vector2 thin = EllipseIntersect(Vector2{1.0f, 1.0f}, 5.0f, 0.0f);
  EXPECT_EQ(thin.x, 0.0f);
  EXPECT_EQ(thin.y, 5.0f);
  const Vector2 none = EllipseIntersect(Vector2{1.0f, 1.0f}, 0.0f, 0.0f);
  EXPECT_FALSE(std::isnan(none.x) || std::isnan(none.y));
}

TEST(EllipseGeometry, TheValueClampSendsNaNToItsLowerBound) {
  EXPECT_EQ(xyoverlay::Clamp(std::nanf(""), 2.0f, 5.0f), 2.0f);
  EXPECT_EQ(xyoverlay::Clamp(1.0f, 2.0f, 5.0f), 2.0f);
  EXPECT_EQ(xyoverlay::Clamp(3.0f, 2.0f, 5.0f), 3.0f);
  EXPECT_EQ(xyoverlay::Clamp(INFINITY, 2.0f, 5.0f), 5.0f);
}

// The distance to the outline by dense sampling of the ellipse, refined by ternary search
// around the best sample, in doubles.
double SampledDistance(double a, double b, double py, double px) {
  const auto at = [&](double t) { return std::hypot(px - a * std::cos(t), py - b * std::sin(t)); };
  constexpr int kSamples = 20000;
  const double spacing = 2.0 * M_PI / kSamples;
  double bestT = 0.0;
  for (int i = 1; i < kSamples; ++i) {
    if (at(i * spacing) < at(bestT)) bestT = i * spacing;
  }
  double lo = bestT - spacing, hi = bestT + spacing;
  for (int i = 0; i < 100; ++i) {
    const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
    (at(m1) < at(m2) ? hi : lo) = at(m1) < at(m2) ? m2 : m1;
  }
  return at(0.5 * (lo + hi));
}

TEST(EllipseGeometry, TheSearchFindsTheNearestOutlinePoint) {
  const auto search = [](float a, float b, Vector2 p) {
    float angle = std::atan2(p.x, p.y), step = 0.17453292f, best = 100000.0f;
    int iteration = 0;
    FindDistanceToEllipseRecursiveApprox(a, b, p, angle, step, best, iteration);
    EXPECT_EQ(iteration, 14);
    return best;
  };
  EXPECT_NEAR(search(10.0f, 10.0f, Vector2{0.0f, 15.0f}), 5.0f, 1e-3);
  EXPECT_NEAR(search(10.0f, 10.0f, Vector2{-9.0f, 12.0f}), 5.0f, 1e-3);
  // Near the outline, where the hit test looks, the search is within a tenth of a pixel of
  // the true distance and never below it.
  for (const float a : {60.0f, 120.0f}) {
    for (const float b : {40.0f, 90.0f}) {
      for (int k = 0; k < 24; ++k) {
        const double t = (k + 0.3) * M_PI / 12.0;
        for (const double off : {-6.0, -2.0, 0.0, 3.0, 8.0}) {
          const double px = (a + off) * std::cos(t), py = (b + off) * std::sin(t);
          const double reference = SampledDistance(a, b, py, px);
          const float found = search(a, b, Vector2{float(py), float(px)});
          EXPECT_GE(found, reference - 1e-3) << a << " " << b << " " << t << " " << off;
          EXPECT_LE(found, reference + 0.1) << a << " " << b << " " << t << " " << off;
        }
      }
    }
  }
}

// ---- placement ----

TEST_F(XYOverlay, ScaleOverlaysRunFromTheFloorRadiusToHalfTheHeight) {
  for (const int aspect : {1, 2}) {
    HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
    hosted.effect.Settings().mPixelAspect = {aspect, 1};
    for (const double value : {0.0, 100.0}) {
      hosted.effect.Params().SetFixed(kScaleIndex, value);
      Inspect(hosted, [](FilterShell& shell) { return ScaleData(shell); }, [&](XYMasterOverlay& overlay) {
        const XYMasterOverlayData& d = overlay.Data();
        const double r = value == 0.0 ? 19.0 : 490.0;
        EXPECT_NEAR(d.mCenter.y, kCx, 1e-3);
        EXPECT_NEAR(d.mCenter.x, kCy, 1e-3);
        EXPECT_NEAR(d.mYPoint.x - d.mCenter.x, r, 1e-3) << value;
        EXPECT_NEAR(d.mXPoint.y - d.mCenter.y, r / aspect, 1e-3) << value << " " << aspect;
        EXPECT_EQ(overlay.XGrip(), nullptr);
        EXPECT_FALSE(overlay.IsEnabledX() || overlay.IsEnabledY());
      });
    }
  }
  // The drawn circle: every outline point 490 frame pixels from the centre.
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  hosted.effect.Params().SetFixed(kScaleIndex, 100.0);
  RegisterScale();
  hosted.recorder.Clear();
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  const std::vector<DrawCall> calls = hosted.recorder.Calls();
  bool found = false;
  for (const DrawCall& call : calls) {
    if (call.mKind != DrawCall::Kind::kStrokePath || call.mPath.size() < 100) continue;
    found = true;
    for (const auto& step : call.mPath) {
      if (step.mKind == testhost::DrawPathStep::Kind::kClose) continue;
      EXPECT_NEAR(std::hypot(step.mX - kCx, step.mY - kCy), 490.0, 1e-2);
    }
    EXPECT_EQ(call.mPenSize, 1.5f);
  }
  EXPECT_TRUE(found);
}

TEST_F(XYOverlay, SizeOverlaysPlaceTheirGripsJustOutsideTheAxisPoints) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  hosted.effect.Settings().mPixelAspect = {2, 1};
  hosted.effect.Params().SetFixed(kSizeXIndex, 100.0);
  hosted.effect.Params().SetFixed(kSizeYIndex, 100.0);
  Inspect(hosted, [](FilterShell& shell) { return XYData(shell, false); }, [](XYMasterOverlay& overlay) {
    const XYMasterOverlayData& d = overlay.Data();
    EXPECT_EQ(d.mXDisplayMax, 100.0f);
    EXPECT_EQ(d.mXMax, 150.0f);
    EXPECT_NEAR(d.mXPoint.y - d.mCenter.y, 490.0 / 2.0, 1e-3);
    EXPECT_NEAR(d.mYPoint.x - d.mCenter.x, 490.0, 1e-3);
    ASSERT_NE(overlay.XGrip(), nullptr);
    // The view maps layer pixels one to one: frame = layer.
    EXPECT_NEAR(overlay.XGrip()->Grip().y, kCx + 245.0 + 5.0, 1e-3);
    EXPECT_NEAR(overlay.XGrip()->Grip().x, kCy, 1e-3);
    EXPECT_NEAR(overlay.YGrip()->Grip().x, kCy + 490.0 + 5.0, 1e-3);
    EXPECT_NEAR(overlay.YGrip()->Grip().y, kCx, 1e-3);
    // Grips are hit closer than 7 frame pixels.
    EXPECT_TRUE(overlay.XGrip()->OnMouseOver(int(kCx) + 250 + 6, int(kCy)));
    EXPECT_FALSE(overlay.XGrip()->OnMouseOver(int(kCx) + 250 + 7, int(kCy)));
  });
  // X = 0 is raised to a tiny radius; a master at half its display range halves both.
  hosted.effect.Settings().mPixelAspect = {1, 1};
  hosted.effect.Params().SetFixed(kSizeXIndex, 0.0);
  hosted.effect.Params().SetFixed(kMasterIndex, 50.0);
  Inspect(hosted, [](FilterShell& shell) { return XYData(shell, true); }, [](XYMasterOverlay& overlay) {
    const XYMasterOverlayData& d = overlay.Data();
    const double rx = d.mXPoint.y - d.mCenter.y;
    EXPECT_GT(rx, 0.0);
    EXPECT_NEAR(rx, 490.0 * 0.5 * 0.0001 / 100.0, 1e-6);
    EXPECT_NEAR(d.mYPoint.x - d.mCenter.x, 245.0, 1e-3);
  });
}

TEST_F(XYOverlay, ParametersWithoutADisplayRangeShowTheFloorRadius) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  Inspect(
      hosted,
      [](FilterShell& shell) {
        return XYMasterOverlayData(&shell, kXYMasterXY, -1, int(kFlatID), int(kSizeYID), kColour, kNoOvalGrip, 0.0f,
                                   int(kCentreID));
      },
      [](XYMasterOverlay& overlay) {
        EXPECT_EQ(overlay.Data().mXDisplayMax, 0.0f);
        EXPECT_EQ(overlay.Data().mXPoint.y, overlay.Data().mCenter.y);
        EXPECT_FALSE(std::isnan(overlay.Data().mXPoint.y));
      });
  Inspect(
      hosted, [](FilterShell& shell) { return XYMasterOverlayData(&shell, int(kFlatID), kColour, kNoOvalGrip, -1, Vector2{0.5f, 0.5f}); },
      [](XYMasterOverlay& overlay) {
        EXPECT_NEAR(overlay.Data().mYPoint.x - overlay.Data().mCenter.x, 19.0, 1e-4);
        EXPECT_NEAR(overlay.Data().mCenter.y, kCx, 1e-4);
      });
}

// ---- hover ----

PF_Point At(double x, double y) { return {int32_t(std::lround(x)), int32_t(std::lround(y))}; }

bool Handled(const PF_EventExtra& event) { return (event.evt_out_flags & PF_EO_HANDLED_EVENT) != 0; }

TEST_F(XYOverlay, GripsWinOverTheOvalAndChangesMarkTheEvent) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  hosted.effect.Params().SetFixed(kSizeXIndex, 50.0);  // rX = rY = 245
  hosted.effect.Params().SetFixed(kSizeYIndex, 50.0);
  RegisterXY(false);
  struct Step {
    PF_Point at;
    int state;
    bool handled;
  };
  const Step steps[] = {
      {At(kCx + 245.0, kCy - 20.0), XYMasterOverlay::kOval, true},   // on the outline, clear of the grip
      {At(kCx + 244.0, kCy - 21.0), XYMasterOverlay::kOval, false},  // still the oval
      {At(kCx + 247.0, kCy), XYMasterOverlay::kXGrip, true},         // grip and outline overlap
      {At(kCx, kCy + 247.0), XYMasterOverlay::kYGrip, true},
      {At(kCx, kCy), XYMasterOverlay::kNone, true},
      {At(kCx, kCy), XYMasterOverlay::kNone, false},
  };
  for (const Step& step : steps) {
    PF_EventExtra hover = hosted.events.AdjustCursor(step.at);
    ASSERT_EQ(hosted.Send(hover), 0);
    EXPECT_EQ(ContainerOverlay::mMouseOverState, step.state) << step.at.h << " " << step.at.v;
    EXPECT_EQ(Handled(hover), step.handled) << step.at.h << " " << step.at.v;
  }
}

TEST_F(XYOverlay, OvalGripsSitAtTheirAngleAndNoGripLeavesOnlyTheOutline) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  hosted.effect.Params().SetFixed(kSizeXIndex, 50.0);
  hosted.effect.Params().SetFixed(kSizeYIndex, 50.0);
  Inspect(hosted, [](FilterShell& shell) { return XYData(shell, false, 15.0f); }, [](XYMasterOverlay& overlay) {
    const double t = 15.0 * M_PI / 180.0, r = 245.0 + 5.0;
    const Vector2 grip = overlay.Oval()->Grip();
    EXPECT_NEAR(grip.y, kCx + r * std::sin(t), 1e-3);
    EXPECT_NEAR(grip.x, kCy - r * std::cos(t), 1e-3);
    // Hit within 9 of the grip, although 5 or more from the outline.
    const int gx = int(std::lround(grip.y)), gy = int(std::lround(grip.x));
    EXPECT_EQ(overlay.Oval()->CalcMouseOverStatus(gx + 3, gy - 7), 1);
    EXPECT_EQ(overlay.Oval()->CalcMouseOverStatus(gx + 7, gy - 7), 0);
  });
  Inspect(hosted, [](FilterShell& shell) { return XYData(shell, false, -1000.0f); }, [](XYMasterOverlay& overlay) {
    const int top = int(kCy - 245.0);
    EXPECT_EQ(overlay.Oval()->CalcMouseOverStatus(int(kCx), top - 4), 1);
    EXPECT_EQ(overlay.Oval()->CalcMouseOverStatus(int(kCx), top - 5), 0);
    EXPECT_EQ(overlay.Oval()->CalcMouseOverStatus(int(kCx), top + 4), 1);
    EXPECT_EQ(overlay.Oval()->CalcMouseOverStatus(int(kCx), top + 5), 0);
  });
}

// ---- drags ----

struct GripDrag {
  const char* what;
  double xValue;
  PF_Modifiers modifiers;
  double expected;  // with the mouse moved outward by the axis point's distance
};

TEST_F(XYOverlay, DraggingAGripScalesItsSizeByTheAxisPointsNewDistance) {
  const GripDrag cases[] = {
      {"doubles", 50.0, PF_Mod_NONE, 100.0},
      {"clamped to the valid maximum", 100.0, PF_Mod_NONE, 150.0},
      {"one tenth with the command key", 50.0, PF_Mod_CMD_CTRL_KEY, 55.0},
  };
  for (const GripDrag& c : cases) {
    HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
    hosted.effect.Params().SetFixed(kSizeXIndex, c.xValue);
    hosted.effect.Params().SetFixed(kSizeYIndex, 30.0);
    RegisterXY(false);
    const double r = 4.9 * c.xValue;
    const auto steps = hosted.events.PlayGesture(
        hosted.Sender(), {At(kCx + r + 5.0, kCy), At(kCx + r + 5.0 + r / 2.0, kCy), At(kCx + 2.0 * r + 5.0, kCy)},
        c.modifiers);
    ASSERT_EQ(steps.size(), 6u) << c.what;
    EXPECT_TRUE(steps[1].mSendDrag) << c.what;
    EXPECT_FALSE(steps[3].mSendDrag) << c.what;
    EXPECT_NEAR(hosted.Value(kSizeXIndex), c.expected, c.expected * 1e-5) << c.what;
    EXPECT_NEAR(hosted.Value(kSizeYIndex), 30.0, 1e-4) << c.what;
    EXPECT_EQ(ContainerOverlay::mMouseOverState, 0) << c.what;
  }
}

TEST_F(XYOverlay, DraggingTheOvalScalesBothSizesAndLeavesTheMaster) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  hosted.effect.Params().SetFixed(kSizeXIndex, 50.0);  // radius 245 with the master at 100
  hosted.effect.Params().SetFixed(kSizeYIndex, 50.0);
  RegisterXY(true);
  const PF_Point down = At(kCx + 245.0 * std::cos(M_PI / 4), kCy - 245.0 * std::sin(M_PI / 4));
  const PF_Point up = At(kCx + 490.0 * std::cos(M_PI / 4), kCy - 490.0 * std::sin(M_PI / 4));
  hosted.events.PlayGesture(hosted.Sender(), {down, up});
  const double ratio = std::hypot(up.h - kCx, up.v - kCy) / std::hypot(down.h - kCx, down.v - kCy);
  EXPECT_NEAR(hosted.Value(kSizeXIndex), 50.0 * ratio, 50.0 * ratio * 1e-5);
  EXPECT_NEAR(hosted.Value(kSizeYIndex), 50.0 * ratio, 50.0 * ratio * 1e-5);
  EXPECT_NEAR(ratio, 2.0, 0.01);
  EXPECT_EQ(hosted.Value(kMasterIndex), 100.0);

  // With the command key the pointer counts a tenth of its travel from the press.
  const double x = hosted.Value(kSizeXIndex), r = 245.0 * ratio;
  const PF_Point fineDown = At(kCx, kCy - r);
  const PF_Point fineUp = At(kCx + 300.0, kCy - r - 200.0);
  hosted.events.PlayGesture(hosted.Sender(), {fineDown, fineUp}, PF_Mod_CMD_CTRL_KEY);
  const double ex = fineDown.h + 0.1 * (fineUp.h - fineDown.h) - kCx;
  const double ey = fineDown.v + 0.1 * (fineUp.v - fineDown.v) - kCy;
  const double fine = std::hypot(ex, ey) / (kCy - fineDown.v);
  EXPECT_NEAR(hosted.Value(kSizeXIndex), x * fine, x * fine * 1e-5);
}

TEST_F(XYOverlay, TheOvalsDragStartsFromAtLeastATenth) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  hosted.effect.Params().SetFixed(kSizeXIndex, 0.05);  // a flat oval, 0.245 pixels wide
  hosted.effect.Params().SetFixed(kSizeYIndex, 50.0);
  RegisterXY(false);
  hosted.events.PlayGesture(hosted.Sender(), {At(kCx, kCy - 245.0), At(kCx, kCy - 490.0)});
  EXPECT_NEAR(hosted.Value(kSizeXIndex), 0.2, 0.2 * 1e-5 + 1.0 / 65536.0);
  EXPECT_NEAR(hosted.Value(kSizeYIndex), 100.0, 100.0 * 1e-5);
}

TEST_F(XYOverlay, AllSizeOverlaysShareOneHoverState) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  Knobs().registerWidgets = [](FilterShell& shell, PF_EventExtra* event, ContainerOverlay&) {
    XYMasterOverlayData a = XYData(shell, false), b = ScaleData(shell);
    XYMasterOverlay first(event, shell, a), second(event, shell, b);
    first.SetMouseOverState(XYMasterOverlay::kYGrip);
    EXPECT_EQ(second.GetMouseOverState(), XYMasterOverlay::kYGrip);
    second.ClearMouseOverState();
    EXPECT_EQ(first.GetMouseOverState(), XYMasterOverlay::kNone);
  };
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
}

TEST_F(XYOverlay, DraggingAScaleOvalMapsTheNewRadiusBackThroughTheRadiusRule) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  hosted.effect.Params().SetFixed(kScaleIndex, 50.0);  // radius 19 + 471 / 2
  RegisterScale();
  const double r0 = 19.0 + 471.0 * 0.5;
  const PF_Point down = At(kCx, kCy - r0);
  const PF_Point up = At(kCx - 100.0, kCy - 300.0);
  hosted.events.PlayGesture(hosted.Sender(), {down, up});
  const double ratio = std::hypot(up.h - kCx, up.v - kCy) / std::hypot(down.h - kCx, down.v - kCy);
  const double expected = 100.0 * (ratio * r0 - 19.0) / 471.0;
  EXPECT_NEAR(hosted.Value(kScaleIndex), expected, expected * 1e-5);
}

TEST_F(XYOverlay, NothingIsWrittenWithoutARangeOrFromTheCentreOfATinyOval) {
  // A scale overlay over a parameter without a display range: hit at the floor radius, and
  // the drag writes nothing.
  {
    HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
    RegisterScale(kNoOvalGrip, kFlatID);
    const auto steps = hosted.events.PlayGesture(hosted.Sender(), {At(kCx, kCy - 19.0), At(kCx, kCy - 200.0)});
    EXPECT_TRUE(steps[1].mSendDrag);
    EXPECT_EQ(hosted.Value(kFlatIndex), 0.0);
    EXPECT_EQ(hosted.effect.Params().KeyCount(kFlatIndex), 0);
  }
  // At a tenth of the size the scale circle at 0 is under 2 frame pixels: its centre hits the
  // outline, and a click there has no ratio to scale by.
  {
    testhost::CompView view;
    view.mZoom = 0.1;
    HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight, view);
    hosted.effect.Params().SetFixed(kScaleIndex, 0.0);
    // Clear of the centre point's handle: at (200, 750) in the layer.
    RegisterScale(kNoOvalGrip, kScaleID, -1, Vector2{0.75f, 0.25f});
    const auto steps = hosted.events.PlayGesture(hosted.Sender(), {At(20.0, 75.0), At(50.0, 75.0)});
    EXPECT_NE(steps[0].mOutFlags & PF_EO_HANDLED_EVENT, 0);  // the oval is hovered
    EXPECT_FALSE(steps[1].mSendDrag);
    EXPECT_EQ(hosted.Value(kScaleIndex), 0.0);
  }
}

}  // namespace
}  // namespace widgettest
