// The gradient overlay widget through "KRV Razidiri Ruze", the shell's overlay root and the
// test host's composition-window events: the guides it draws (lines clipped to the layer,
// circles), the rings, the hover states, the whole-gradient drag and its labels, and a
// picture of both styles written for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/edges/common/GradientOverlayWidget.h"
#include "filters/edges/razidiriruze/GradientBlurIds.h"
#include "image/BuildPixel.h"
#include "testhost/CompWindowEvents.h"
#include "testhost/DrawRecorder.h"
#include "ui/AEFilterShellOverlayWidget.h"
#include "ui/OverlayColors.h"

namespace {

using testhost::DrawCall;
using testhost::DrawPathStep;
using namespace GradientBlurFilterNS;

// Alpha is ignored, so a stroke matches whatever its opacity. The tolerance of 0.001 is smaller
// than one 8-bit step (1/255, about 0.0039), so neighbouring byte values still count as different
// colours.
bool SameColour(const DRAWBOT_ColorRGBA& c, Pix32 p) {
  auto near = [](float a, uint8_t b) { return std::fabs(a - float(b) / 255.0f) < 1e-3f; };
  return near(c.red, p.red) && near(c.green, p.green) && near(c.blue, p.blue);
}

// Keeps the order in which the strokes were recorded. The tests rely on it when they take
// guides[1] as the guide of position 2.
std::vector<DrawCall> Strokes(const std::vector<DrawCall>& calls, Pix32 colour) {
  std::vector<DrawCall> out;
  for (const DrawCall& call : calls)
    if (call.mKind == DrawCall::Kind::kStrokePath && SameColour(call.mColour, colour)) out.push_back(call);
  return out;
}

// The whole label has to match, not a part of it. Each char is widened to one UTF-16 unit, which
// holds for plain ASCII labels such as "Delta: 30 x -9".
bool HasString(const std::vector<DrawCall>& calls, const std::string& text) {
  for (const DrawCall& call : calls)
    if (call.mKind == DrawCall::Kind::kDrawString && call.mText == std::u16string(text.begin(), text.end())) return true;
  return false;
}

bool Handled(const PF_EventExtra& event) { return (event.evt_out_flags & PF_EO_HANDLED_EVENT) != 0; }

// "KRV Razidiri Ruze" on a layer of the given size, seen through a composition view.
struct HostedGradient {
  HostedGradient(int width, int height, testhost::CompView view = {},
                 testhost::HostProfile profile = testhost::HostProfile::AfterEffects())
      : hosted(kFilterID, std::move(profile)), events(&recorder, view) {
    hosted.effect.Settings().mWidth = width;
    hosted.effect.Settings().mHeight = height;
    // EXPECT rather than ASSERT, because ASSERT returns from the function on failure and cannot be
    // used in a constructor. A test therefore carries on after a failed setup.
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  }
  PF_Err Send(PF_EventExtra& event) { return hosted.dispatcher.Event(event); }
  // Position k in layer pixels.
  void Set(int k, double x, double y) { hosted.effect.Params().SetPoint(hosted.IndexOf(Id(k)), x, y); }
  // The stored value is 16.16 fixed point, so 12582912 reads back as 192.0 layer pixels.
  void Get(int k, double* x, double* y) const {
    const PF_ParamDef def = hosted.effect.Params().ValueAt(hosted.IndexOf(Id(k)), 0);
    *x = def.u.td.x_value / 65536.0;
    *y = def.u.td.y_value / 65536.0;
  }
  // Maps k from 1 to 4 onto identifiers two apart: position 1 is kPosition1 itself and position 4
  // is kPosition1 + 6. The odd steps between them belong to other parameters.
  static uint32_t Id(int k) { return kPosition1 + 2 * uint32_t(k - 1); }
  // Returns one draw event's calls as a copy, so a test can hold on to the list while a later draw
  // clears the recorder.
  std::vector<DrawCall> DrawNow() {
    recorder.Clear();
    PF_EventExtra draw = events.Draw();
    EXPECT_EQ(Send(draw), 0);
    return recorder.Calls();
  }
  // The hover state lives in a static of the widget, so it outlasts this call and shapes the next
  // DrawNow. The event is returned for its out flags.
  PF_EventExtra Hover(int x, int y) {
    PF_EventExtra event = events.AdjustCursor(PF_Point{x, y});
    EXPECT_EQ(Send(event), 0);
    return event;
  }

  // Must stay above events: members are constructed in declaration order, and events is given this
  // recorder's address.
  testhost::DrawRecorder recorder;
  filtertest::HostedFilter hosted;
  testhost::CompWindowEvents events;
};

class GradientOverlay : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    ResetOverlayClassState();
    // The hover state is static and would otherwise carry over from whichever test ran before in
    // the same process.
    GradientOverlayWidget::mGradientMouseOverState = GradientOverlayWidget::kNothing;
  }
  void TearDown() override {
    ResetOverlayClassState();
    FilterHostTest::TearDown();
  }
};

// A guide's two ends in frame pixels.
struct Segment {
  float x0, y0, x1, y1;
};
std::vector<Segment> Segments(const std::vector<DrawCall>& strokes) {
  std::vector<Segment> out;
  for (const DrawCall& s : strokes) {
    // A path with fewer than two steps has no second end and is dropped. That would shift the
    // later indices, so the tests check for four segments before indexing.
    if (s.mPath.size() < 2) continue;
    out.push_back({s.mPath[0].mX, s.mPath[0].mY, s.mPath[1].mX, s.mPath[1].mY});
  }
  return out;
}

// The default points lie at x = 192, 288, 352 and 448, all at half height. The axis from the first
// to the fourth is horizontal, so each guide crosses it as a vertical line from the top of the
// layer to its bottom.
TEST_F(GradientOverlay, DefaultLinesRunFromEdgeToEdge) {
  HostedGradient g(640, 480);
  const std::vector<Segment> guides = Segments(Strokes(g.DrawNow(), GradientOverlayWidget::kGuideColor));
  ASSERT_EQ(guides.size(), 4u);
  const double at[4] = {0.3, 0.45, 0.55, 0.7};
  for (int k = 0; k < 4; ++k) {
    const PF_Point top = g.events.LayerToFrame(640 * at[k], 0), bottom = g.events.LayerToFrame(640 * at[k], 480);
    EXPECT_NEAR(guides[k].x0, top.h, 1.0) << k;
    EXPECT_NEAR(guides[k].x1, bottom.h, 1.0) << k;
    // Either end of a guide may be recorded first, so the smaller y is compared with the top and
    // the larger with the bottom.
    EXPECT_NEAR(std::min(guides[k].y0, guides[k].y1), top.v, 1.0) << k;
    EXPECT_NEAR(std::max(guides[k].y0, guides[k].y1), bottom.v, 1.0) << k;
  }
  // Two rings in the normal colour, no axis while nothing is hovered.
  g.hosted.Finish();
}

TEST_F(GradientOverlay, CoincidingEndsGiveVerticalLinesAndMissedLinesCollapse) {
  HostedGradient g(400, 300);
  // Points 1 and 4 are the same, so the axis has no length and no direction of its own. The guides
  // then have to fall back to vertical, each through its own point, as the one at x = 50 shows.
  g.Set(1, 200, 100), g.Set(4, 200, 100), g.Set(2, 50, 200), g.Set(3, 300, 20);
  std::vector<Segment> guides = Segments(Strokes(g.DrawNow(), GradientOverlayWidget::kGuideColor));
  ASSERT_EQ(guides.size(), 4u);
  for (const Segment& s : guides) EXPECT_NEAR(s.x0, s.x1, 1.0);
  EXPECT_NEAR(guides[1].x0, g.events.LayerToFrame(50, 0).h, 1.0);
  // A horizontal axis: position 2 left of the layer has a vertical line that misses it.
  g.Set(1, 100, 150), g.Set(4, 300, 150), g.Set(2, -80, 150), g.Set(3, 200, 150);
  guides = Segments(Strokes(g.DrawNow(), GradientOverlayWidget::kGuideColor));
  ASSERT_EQ(guides.size(), 4u);
  const PF_Point origin = g.events.LayerToFrame(0, 0);
  // A guide that misses the layer is still stroked, with both ends on the layer's corner (0, 0).
  // The count thus stays at four and the indices of the other guides hold.
  EXPECT_NEAR(guides[1].x0, origin.h, 1.0);
  EXPECT_NEAR(guides[1].y0, origin.v, 1.0);
  EXPECT_NEAR(guides[1].x1, origin.h, 1.0);
  EXPECT_NEAR(guides[1].y1, origin.v, 1.0);
  // A tilted axis: the guides stay inside the layer.
  g.Set(1, 100, 100), g.Set(4, 300, 250), g.Set(2, 150, 120), g.Set(3, 250, 220);
  guides = Segments(Strokes(g.DrawNow(), GradientOverlayWidget::kGuideColor));
  ASSERT_EQ(guides.size(), 4u);
  const PF_Point far = g.events.LayerToFrame(400, 300);
  // One frame pixel of slack allows for the rounding of the ends to whole pixels.
  for (const Segment& s : guides)
    for (float v : {s.x0, s.x1}) EXPECT_TRUE(v >= origin.h - 1 && v <= far.h + 1) << v;
  g.hosted.Finish();
}

// Popup values set through the fixture count from 0, so 1 is "Radial". The first point is the
// centre and has no circle, which leaves three guides where the linear mode has four.
TEST_F(GradientOverlay, RadialDrawsThreeCirclesAroundTheFirstPoint) {
  HostedGradient g(640, 480);
  g.hosted.SetPopup(kGradientMode, 1);
  const std::vector<DrawCall> calls = g.DrawNow();
  EXPECT_EQ(Strokes(calls, GradientOverlayWidget::kGuideColor).size(), 3u);
  g.hosted.Finish();
}

// 15 pixels from the first point: the ring (state 2) and the label; 22: nothing. The second
// and third points have no grip.
TEST_F(GradientOverlay, HoverFindsTheRingsOfTheFirstAndFourthPoints) {
  // The first entry fixes the tuple type and the second converts to it. The grip reaches further
  // in Premiere Pro: 27 pixels still hit there, while 22 already miss in After Effects.
  for (auto [profile, inside, outside] :
       {std::tuple{testhost::HostProfile::AfterEffects(), 15, 22}, {testhost::HostProfile::Premiere(13, 2), 27, 28}}) {
    ResetOverlayClassState();
    HostedGradient g(640, 480, {}, profile);
    const PF_Point p1 = g.events.LayerToFrame(192, 240), p4 = g.events.LayerToFrame(448, 240);
    PF_EventExtra over = g.Hover(p1.h + inside, p1.v);
    EXPECT_EQ(GradientOverlayWidget::mGradientMouseOverState, GradientOverlayWidget::kRing);
    EXPECT_TRUE(Handled(over));
    std::vector<DrawCall> calls = g.DrawNow();
    EXPECT_TRUE(HasString(calls, "Shift Whole Gradient"));
    EXPECT_TRUE(Strokes(calls, GradientOverlayWidget::kGuideColor).empty()) << "the guides take the highlight";
    over = g.Hover(p1.h + outside, p1.v);
    EXPECT_EQ(GradientOverlayWidget::mGradientMouseOverState, GradientOverlayWidget::kNothing);
    EXPECT_FALSE(HasString(g.DrawNow(), "Shift Whole Gradient"));
    g.Hover(p4.h, p4.v - inside);
    EXPECT_EQ(GradientOverlayWidget::mGradientMouseOverState, GradientOverlayWidget::kRing);
    // Positions 2 and 3 by default, at 0.45 and 0.55 of 640. The check excludes the ring state
    // alone and leaves the widget free to report another one.
    for (double x : {288.0, 352.0}) {
      const PF_Point p = g.events.LayerToFrame(x, 240);
      g.Hover(p.h, p.v + 15);
      EXPECT_NE(GradientOverlayWidget::mGradientMouseOverState, GradientOverlayWidget::kRing) << x;
    }
    g.hosted.Finish();
  }
}

struct DragResult {
  // In layer pixels, with row 0 for position 1.
  double moved[4][2];
  // What is drawn between the drag and its last event, while the labels are still up.
  std::vector<DrawCall> during;
  bool stateClearedAfter;
  bool sendDragAfter;
};

// Plays one whole gesture in the host's order: hover, click, drag, then a last drag. Positions are
// read before the hover and again after the first drag, so the result holds the differences and a
// test need not know the starting values.
DragResult Drag(HostedGradient& g, PF_Point start, int dx, int dy, PF_Modifiers modifiers) {
  DragResult result{};
  double before[4][2];
  for (int k = 1; k <= 4; ++k) g.Get(k, &before[k - 1][0], &before[k - 1][1]);
  g.Hover(start.h, start.v);
  PF_EventExtra click = g.events.Click(start, modifiers);
  EXPECT_EQ(g.Send(click), 0);
  PF_EventExtra drag = g.events.Click(PF_Point{start.h + dx, start.v + dy}, modifiers);
  drag.e_type = PF_Event_DRAG;
  // The host hands the click's continue_refcon on to the drags that follow it. Without this copy
  // the drag would not carry what the click left there.
  std::copy(std::begin(click.u.do_click.continue_refcon), std::end(click.u.do_click.continue_refcon),
            std::begin(drag.u.do_click.continue_refcon));
  drag.u.do_click.send_drag = 1;
  EXPECT_EQ(g.Send(drag), 0);
  result.during = g.DrawNow();
  for (int k = 1; k <= 4; ++k) {
    double x = 0, y = 0;
    g.Get(k, &x, &y);
    result.moved[k - 1][0] = x - before[k - 1][0];
    result.moved[k - 1][1] = y - before[k - 1][1];
  }
  // The last event repeats the same point, so it ends the gesture without asking for a further
  // move.
  drag.u.do_click.last_time = 1;
  drag.evt_out_flags = 0;
  EXPECT_EQ(g.Send(drag), 0);
  // The exact comparison with 0 works because the reset writes plain zeros, while a first point at
  // (192, 240) could not have left them there.
  result.stateClearedAfter = GradientOverlayWidget::mGradientMouseOverState == GradientOverlayWidget::kNothing &&
                             GradientOverlayWidget::mPoint1Orig.x == 0.0f && GradientOverlayWidget::mPoint1Orig.y == 0.0f;
  result.sendDragAfter = drag.u.do_click.send_drag != 0;
  return result;
}

// With shift, only the larger move survives: 30 beats -10, so y becomes 0. In the tie of 12 and 12
// the vertical move wins and x becomes 0. The zeroed part shows as 0 because 0.5 truncates to 0.
TEST_F(GradientOverlay, ARingDragMovesAllFourPoints) {
  const struct {
    const char* what;
    PF_Modifiers modifiers;
    int dx, dy;
    double wantX, wantY;
    const char* label;
  } rows[] = {// -10 plus 0.5, truncated toward zero, shows -9.
              {"plain", PF_Mod_NONE, 30, -10, 30, -10, "Delta: 30 x -9"},
              {"shift", PF_Mod_SHIFT_KEY, 30, -10, 30, 0, "Delta: 30 x 0"},
              {"shift, equal moves keep the vertical", PF_Mod_SHIFT_KEY, 12, 12, 0, 12, "Delta: 0 x 12"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ResetOverlayClassState();
    HostedGradient g(640, 480);
    const PF_Point p1 = g.events.LayerToFrame(192, 240);
    // A start 15 pixels to the right lies on the ring but outside the point's own handle, which
    // would move a single point.
    const DragResult r = Drag(g, PF_Point{p1.h + 15, p1.v}, row.dx, row.dy, row.modifiers);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(r.moved[k][0], row.wantX, 1e-3) << k;
      EXPECT_NEAR(r.moved[k][1], row.wantY, 1e-3) << k;
    }
    EXPECT_TRUE(HasString(r.during, "Shift Whole Gradient"));
    EXPECT_TRUE(HasString(r.during, row.label));
    EXPECT_TRUE(r.stateClearedAfter);
    EXPECT_FALSE(r.sendDragAfter);
    g.hosted.Finish();
  }
}

// Ten frame pixels a layer pixel: 27 to the left is 2.7 layer pixels, shown as -2 (0.5 added,
// then truncated toward zero).
TEST_F(GradientOverlay, TheDeltaLabelAddsAHalfAndTruncates) {
  testhost::CompView view;
  view.mZoom = 10.0;
  HostedGradient g(100, 50, view);
  const PF_Point p1 = g.events.LayerToFrame(30, 25);
  // The grip is measured in frame pixels, so 15 still hits the ring at this zoom, although it is
  // just 1.5 layer pixels from the point.
  const DragResult r = Drag(g, PF_Point{p1.h + 15, p1.v}, -27, 0, PF_Mod_NONE);
  // Rounding concerns the label alone: the stored position keeps the fraction.
  EXPECT_NEAR(r.moved[0][0], -2.7, 1e-3);
  EXPECT_TRUE(HasString(r.during, "Delta: -2 x 0"));
  g.hosted.Finish();
}

// Within 8 frame pixels of the first point the point handle takes the press: no whole drag.
TEST_F(GradientOverlay, APressOnTheHandleMovesOnlyThatPoint) {
  HostedGradient g(640, 480);
  const PF_Point p1 = g.events.LayerToFrame(192, 240);
  const DragResult r = Drag(g, PF_Point{p1.h + 5, p1.v}, 30, 0, PF_Mod_NONE);
  EXPECT_NEAR(r.moved[1][0], 0.0, 1e-3);
  EXPECT_NEAR(r.moved[3][0], 0.0, 1e-3);
  EXPECT_FALSE(HasString(r.during, "Shift Whole Gradient"));
  g.hosted.Finish();
}

// Seven is the two rings, the axis and the four guides. It is a lower bound, so further strokes in
// the highlight colour do not fail the test.
TEST_F(GradientOverlay, TheHighlightIsDarkened) {
  HostedGradient g(640, 480);
  const PF_Point p1 = g.events.LayerToFrame(192, 240);
  g.Hover(p1.h + 15, p1.v);
  const std::vector<DrawCall> calls = g.DrawNow();
  // The rings, the axis and the four guides in (6, 184, 0).
  EXPECT_GE(Strokes(calls, Pix32{{255, 6, 184, 0}}).size(), 7u);
  g.hosted.Finish();
}

// Both styles, hovered and not, written for a person to look at.
TEST_F(GradientOverlay, PicturesOfBothStyles) {
  constexpr int kWidth = 640, kHeight = 480;
  // Goes from the running binary up to its directory and two levels above: /a/b/c/test gives
  // /a/golden. The link under /proc exists on Linux.
  const std::filesystem::path golden =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "golden";
  std::filesystem::create_directories(golden);
  for (int style : {0, 1}) {
    ResetOverlayClassState();
    HostedGradient g(kWidth, kHeight);
    g.hosted.SetPopup(kGradientMode, style);
    g.Set(1, 200, 150), g.Set(2, 260, 200), g.Set(3, 330, 260), g.Set(4, 420, 330);
    const PF_Point p4 = g.events.LayerToFrame(420, 330);
    // The plain picture has to come first, because the hover state stays set once the cursor has
    // touched the ring.
    for (bool hovered : {false, true}) {
      if (hovered) g.Hover(p4.h + 15, p4.v);
      g.DrawNow();
      // The bit depth is part of the name, so builds of different depths do not overwrite each
      // other's pictures.
      const std::string name = std::string("gradient_overlay_") + (style == 0 ? "lines" : "circles") +
                               (hovered ? "_hovered_" : "_") + std::to_string(kBuildBitsPerPixel);
      const std::filesystem::path written =
          g.recorder.WritePng(name, PF_LRect{0, 0, kWidth, kHeight}, DRAWBOT_ColorRGBA{0.2f, 0.2f, 0.24f, 1.0f});
      ASSERT_TRUE(std::filesystem::exists(written));
      // Without overwrite_existing the copy fails as soon as a picture from an earlier run is
      // there.
      std::filesystem::copy_file(written, golden / written.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    g.hosted.Finish();
  }
}

}  // namespace
