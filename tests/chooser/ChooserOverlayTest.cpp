// The chooser's composition-window widgets driven through the test host as a host sends its
// events (hover, click, drags, the last one released, idle, draw): the box's drag table with
// and without Shift, which shapes get which widget, when the events go on to the tracker, the
// space bar in Premiere Pro CS3, the generic point handles the chooser takes its points from,
// and recorded drawings written to build/golden for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "chooser/ChooserHostFixture.h"
#include "chooser/overlay/PCBoxWidget.h"
#include "chooser/overlay/PCPointWidget.h"
#include "image/BuildPixel.h"
#include "shell/ShellServices.h"
#include "ui/UiServices.h"
#include "shell/entry/Dispatch.h"
#include "shell/registry/AERegistry.h"
#include "testhost/CompWindowEvents.h"
#include "testhost/DrawRecorder.h"
#include "testhost/PngEncoder.h"
#include "ui/AEFilterShellAllPointsWidget.h"
#include "ui/AEFilterShellOverlayWidget.h"
#include "ui/AEOverlay.h"

namespace choosertest {
namespace {

using namespace pixelchooser;
using testhost::DrawCall;

// The layer size that the session gives to the effect. It matters to the pictures too, as kArea
// and the PNG size are built from it, so the box and its handles must fit in 200 x 100 to be seen
// whole.
constexpr int kLayerWidth = 200, kLayerHeight = 100;
constexpr PF_LRect kArea{0, 0, kLayerWidth, kLayerHeight};
constexpr DRAWBOT_ColorRGBA kBackground{0.2f, 0.2f, 0.25f, 1.0f};

// Counts what reaches the tracker's handler.
int sTrackerCalls = 0;

// Counts each tracker event and then passes it to the base class unchanged, so the filter answers
// as it would without the counter. If the count doesn't rise, the event was not passed on to the
// tracker.
class OverlayChooserFilter : public ChooserTableFilter {
 public:
  PF_Err HandleTrackerOverlay(bool* handled, PF_EventExtra* event) override {
    ++sTrackerCalls;
    return ChooserTableFilter::HandleTrackerOverlay(handled, event);
  }
};

FilterShell* CreateOverlayChooser() { return new OverlayChooserFilter(); }

bool sSpaceBarHeld = false;
// Answers true for key code 49 while sSpaceBarHeld is set and false for other codes, so a test
// holds the key by setting a flag.
bool SpaceBarProbe(int keyCode) { return keyCode == 49 && sSpaceBarHeld; }

struct Point {
  double x, y;
};

// One complete session. The members are initialised in the order they are declared, and later ones
// use earlier ones: the effect is a reference obtained from the host, the dispatcher drives that
// effect, and the events point to the recorder. The recorder comes first and is therefore
// destroyed last, after everything that may still hold its address. Keep this order when adding
// members.
struct HostedOverlayChooser {
  // The comma expressions fix an order inside the initialisers: the world format is written before
  // the profile is moved into the host, and the host is given the module before the effect is
  // added. The profile is taken by value, so a profile in a test's table survives the move.
  explicit HostedOverlayChooser(testhost::HostProfile profile)
      : module(&KrvMultifilterEntry, &KrvMain),
        host((profile.mWorldFormat = ModuleFormatOfBuild(), std::move(profile))),
        effect((host.UseModule(module), host.AddEffect(kChooserFilterId))),
        dispatcher(effect),
        events(&recorder) {
    effect.Settings().mWidth = kLayerWidth;
    effect.Settings().mHeight = kLayerHeight;
  }
  // Ties the host's worlds to the pixel depth this build is compiled for. A depth other than 32 or
  // 64 falls through to the 128-bit format.
  static PF_PixelFormat ModuleFormatOfBuild() {
    return kBuildBitsPerPixel == 32   ? PF_PixelFormat_ARGB32
           : kBuildBitsPerPixel == 64 ? PF_PixelFormat_ARGB64
                                      : PF_PixelFormat_ARGB128;
  }
  // Looks a parameter up by its ID so that tests don't depend on the order of the parameters. The
  // search starts at 1 because index 0 is the layer the effect is applied to. An unknown ID
  // records a failure but doesn't stop the test; the caller carries on with index 0.
  int IndexOf(uint32_t id) const {
    const testhost::ParamStore& params = effect.Params();
    for (int i = 1; i < params.Count(); ++i) {
      if (uint32_t(params.Declared(i).uu.id) == id) return i;
    }
    ADD_FAILURE() << "no parameter " << std::hex << id;
    return 0;
  }
  // Popup values count from 1 in the effect API, so the zero-based choice 5 is stored as 6.
  void SetPopup(uint32_t id, int zeroBased) { effect.Params().SetPopup(IndexOf(id), zeroBased + 1); }
  void SetPoints(Point p1, Point p2) {
    effect.Params().SetPoint(IndexOf(kPoint1ID), p1.x, p1.y);
    effect.Params().SetPoint(IndexOf(kPoint2ID), p2.x, p2.y);
  }
  // Point parameters are 16.16 fixed-point numbers: a stored 3276800 divided by 65536 is 50
  // pixels.
  Point Value(uint32_t id) const {
    const PF_ParamDef def = effect.Params().ValueAt(IndexOf(id), 0);
    return {def.u.td.x_value / 65536.0, def.u.td.y_value / 65536.0};
  }
  // The events are passed by reference, so what the filter writes into one is there for the
  // gesture player to read. The returned steps start with the hover at index 0 and the click at
  // index 1, which the tests rely on.
  std::vector<testhost::GestureStep> Drag(std::vector<PF_Point> path, PF_Modifiers modifiers = PF_Mod_NONE) {
    return events.PlayGesture([this](PF_EventExtra& e) { return dispatcher.Event(e); }, path, modifiers);
  }
  // Takes the event by value, so the flags the filter writes are lost to the caller. A test that
  // reads evt_out_flags has to call dispatcher.Event itself.
  PF_Err Send(PF_EventExtra event) { return dispatcher.Event(event); }
  // Records one draw event alone.
  std::vector<DrawCall> DrawNow() {
    // Without this the calls recorded by an earlier gesture's own draw would be counted along with
    // the new ones.
    recorder.Clear();
    EXPECT_EQ(Send(events.Draw()), 0);
    return recorder.Calls();
  }
  // Paints whatever the recorder holds at this moment, so call it straight after DrawNow. The bit
  // depth in the name keeps builds of different depths from overwriting each other's pictures.
  std::filesystem::path WriteGolden(const std::string& name) const {
    return testhost::png::WriteGolden(name + "_" + std::to_string(kBuildBitsPerPixel), kLayerWidth, kLayerHeight,
                                      recorder.Rasterize(kArea, kBackground));
  }

  testhost::DrawRecorder recorder;
  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
  testhost::CompWindowEvents events;
};

class ChooserOverlay : public ChooserHostTest {
 protected:
  void SetUp() override {
    ChooserHostTest::SetUp();
    // The fixture's tear-down clears the shell's hooks; events need the overlay root's.
    InstallShellServices();
    InstallUiServices();
    AERegistry::RegisterFilter(kChooserFilterId, &CreateOverlayChooser, nullptr);
    ResetOverlayClassState();
    // The hover states are static members and outlive a session. A part left hovered by one test
    // would change what the next one draws, so both are cleared before each test.
    PCBoxWidget::mPCBoxMouseOverState = 0;
    PCPointWidget::mPCPointMouseOverState = 0;
    sTrackerCalls = 0;
    sSpaceBarHeld = false;
    AEOverlay::SetHeldKeyProbe(&SpaceBarProbe);
  }
  // Ends a session and checks what it left behind. The teardown comes first, so that leaks and
  // live drawing objects are counted after the effect has had its chance to release them. The
  // checks are EXPECTs, so one failure doesn't hide the rest.
  static void Finish(HostedOverlayChooser& hosted) {
    EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
    hosted.host.CheckLeaks();
    EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
    EXPECT_EQ(hosted.recorder.LiveObjects(), 0);
    EXPECT_EQ(hosted.recorder.Misuses(), 0);
  }
  void TearDown() override {
    AEOverlay::SetHeldKeyProbe(nullptr);
    ResetOverlayClassState();
    ChooserHostTest::TearDown();
  }
  // A session with the chooser on and the given shape over a 200 x 100 layer, the box from
  // (40, 30) to (160, 80).
  void Start(HostedOverlayChooser& hosted, int shape, int viewMode = 1) {
    // A failure here leaves only Start, and the calling test goes on. Setup has to come before the
    // setters, because they find their parameters among the declared ones.
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetPopup(kViewModeID, viewMode);
    hosted.SetPopup(kShapeID, shape);
    hosted.SetPoints({40, 30}, {160, 80});
  }
};

// The tolerance of 0.001 pixel is far wider than one fixed-point step, 1/65536 or about 0.000015,
// so rounding in storage can't fail a test while an error of a whole pixel does.
void ExpectPoint(Point actual, Point expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// Compares colours as rounded 8-bit values, which hides small float differences. Alpha is not
// compared.
bool SameColour(const DRAWBOT_ColorRGBA& c, int r, int g, int b) {
  return std::lround(c.red * 255.0f) == r && std::lround(c.green * 255.0f) == g && std::lround(c.blue * 255.0f) == b;
}

// ---- the box ----

// Grabbing each part of the box at (40, 30)-(160, 80) and dragging it; expected points
// worked out by hand from the box's rules.
TEST_F(ChooserOverlay, TheBoxsDragTableMovesThePointsOfEachPartWithAndWithoutShift) {
  // The grabbed side follows the cursor and, without Shift, the opposite side moves as far the
  // other way. Corner 6 dragged by (7, 4) takes Point 1 from (40, 30) to (47, 34) and Point 2 from
  // (160, 80) to (153, 76); with Shift, Point 2 stays. An edge ignores movement along itself, so
  // state 2 uses only the 4. State 1 moves both points alike, and Shift keeps only the larger of
  // the two movements.
  struct Case {
    int state;
    PF_Point grab;
    int dx, dy;
    bool shift;
    Point p1, p2;
  };
  const Case cases[] = {
      {1, {100, 55}, 7, 4, false, {47, 34}, {167, 84}},
      {1, {100, 55}, 7, 4, true, {47, 30}, {167, 80}},
      // Inside with Shift by (12, 3): both points move 12 pixels horizontally only.
      {1, {100, 55}, 12, 3, true, {52, 30}, {172, 80}},
      {1, {100, 55}, 3, -12, true, {40, 18}, {160, 68}},
      {2, {100, 30}, 7, 4, false, {40, 34}, {160, 76}},
      {2, {100, 30}, 7, 4, true, {40, 34}, {160, 80}},
      {3, {100, 80}, 7, 4, false, {40, 26}, {160, 84}},
      {3, {100, 80}, 7, 4, true, {40, 30}, {160, 84}},
      {4, {40, 55}, 7, 4, false, {47, 30}, {153, 80}},
      {4, {40, 55}, 7, 4, true, {47, 30}, {160, 80}},
      // The right edge by 10 pixels: the left edge goes 10 pixels the other way, unless Shift.
      {5, {160, 55}, 10, 0, false, {30, 30}, {170, 80}},
      {5, {160, 55}, 10, 0, true, {40, 30}, {170, 80}},
      {6, {40, 30}, 7, 4, false, {47, 34}, {153, 76}},
      {6, {40, 30}, 7, 4, true, {47, 34}, {160, 80}},
      {7, {160, 30}, 7, 4, false, {33, 34}, {167, 76}},
      {7, {160, 30}, 7, 4, true, {40, 34}, {167, 80}},
      {8, {40, 80}, 7, 4, false, {47, 26}, {153, 84}},
      {8, {40, 80}, 7, 4, true, {47, 30}, {160, 84}},
      {9, {160, 80}, 7, 4, false, {33, 26}, {167, 84}},
      {9, {160, 80}, 7, 4, true, {40, 30}, {167, 84}},
  };
  for (const Case& c : cases) {
    const std::string what = "state " + std::to_string(c.state) + (c.shift ? " with Shift" : "");
    HostedOverlayChooser hosted(testhost::HostProfile::AfterEffects());
    Start(hosted, 1);
    const PF_Point end{c.grab.h + c.dx, c.grab.v + c.dy};
    // Hover, press, a drag half-way, the release at the end.
    const PF_Point half{c.grab.h + c.dx / 2, c.grab.v + c.dy / 2};
    // The half-way point is cut to whole pixels, (7, 4) giving (3, 2) and (3, -12) giving (1, -6).
    // The expected points don't depend on it, as the release is sent at the full distance.
    const auto steps = hosted.Drag({c.grab, half, {end.h, end.v}}, c.shift ? PF_Mod_SHIFT_KEY : PF_Mod_NONE);
    // Has to stop the test, because the index size() - 3 below would wrap around on a shorter
    // list.
    ASSERT_GE(steps.size(), 4u) << what;
    EXPECT_EQ(PCBoxWidget::mPCBoxMouseOverState, 0) << what;
    // An idle and a draw event follow the release, which makes it the third step from the end.
    const testhost::GestureStep& release = steps[steps.size() - 3];
    EXPECT_TRUE(release.mLastTime) << what;
    EXPECT_FALSE(release.mSendDrag) << what;
    EXPECT_EQ(release.mRefcon[1], 0) << what;
    ExpectPoint(hosted.Value(kPoint1ID), c.p1, what + ", Point 1");
    ExpectPoint(hosted.Value(kPoint2ID), c.p2, what + ", Point 2");
    Finish(hosted);
  }
}

TEST_F(ChooserOverlay, TheHoveredPartIsTheBoxStateAndItsChangeAsksForARedraw) {
  HostedOverlayChooser hosted(testhost::HostProfile::AfterEffects());
  Start(hosted, 3);
  struct Case {
    PF_Point at;
    int state;
  };
  // Parts of the box, then Point 2's handle just off its corner arms, then nothing.
  const Case cases[] = {{{100, 55}, 1}, {{100, 31}, 2}, {{101, 79}, 3}, {{41, 60}, 4}, {{158, 50}, 5},
                        {{41, 31}, 6},  {{159, 31}, 7}, {{41, 79}, 8},  {{160, 80}, 9}, {{165, 86}, 9},
                        {{5, 5}, 0}};
  int before = 0;
  for (const Case& c : cases) {
    PF_EventExtra hover = hosted.events.AdjustCursor(c.at);
    EXPECT_EQ(hosted.dispatcher.Event(hover), 0);
    EXPECT_EQ(PCBoxWidget::mPCBoxMouseOverState, c.state) << c.at.h << ", " << c.at.v;
    // The handled flag is expected only when the hovered part changes. Going from (160, 80) to
    // (165, 86) stays in state 9, so that second hover must not ask for a redraw.
    EXPECT_EQ((hover.evt_out_flags & PF_EO_HANDLED_EVENT) != 0, c.state != before) << c.at.h << ", " << c.at.v;
    before = c.state;
  }
  Finish(hosted);
}

TEST_F(ChooserOverlay, DraggingPointOnePastPointTwoTurnsTheBoxYellow) {
  HostedOverlayChooser hosted(testhost::HostProfile::AfterEffects());
  Start(hosted, 1);
  std::vector<DrawCall> calls = hosted.DrawNow();
  ASSERT_EQ(calls.size(), 12u);
  EXPECT_TRUE(SameColour(calls[0].mColour, 230, 32, 0));
  // Point 1's corner to beyond Point 2, without Shift (Point 2 moves the other way).
  hosted.Drag({{40, 30}, {180, 90}});
  // The corner moves by (140, 60), so Point 1 lands on (180, 90) and Point 2 is pushed to (160 -
  // 140, 80 - 60) = (20, 20). The points have then changed sides on both axes.
  const Point p1 = hosted.Value(kPoint1ID), p2 = hosted.Value(kPoint2ID);
  ASSERT_GT(p1.x, p2.x);
  calls = hosted.DrawNow();
  ASSERT_EQ(calls.size(), 12u);
  for (const DrawCall& call : calls) EXPECT_TRUE(SameColour(call.mColour, 255, 255, 16));
  Finish(hosted);
}

// ---- which widget, and who takes the event ----

TEST_F(ChooserOverlay, ShapesWithoutAWidgetIgnoreClicksAndDrawNothing) {
  // "Distance to Edge", and "Distance to Effect Center" where the filter offers it.
  for (const auto& [variant, shape] : {std::pair{PCVariant::A, 6}, std::pair{PCVariant::C, 10}}) {
    // The configuration is set before the session is created, and both fields are written on each
    // pass so that nothing carries over from the previous variant.
    Config().variant = variant;
    Config().options = variant == PCVariant::C ? kOptionEffectCenter : 0;
    HostedOverlayChooser hosted(testhost::HostProfile::AfterEffects());
    Start(hosted, shape);
    const auto steps = hosted.Drag({{40, 30}, {60, 50}});
    for (const testhost::GestureStep& step : steps) EXPECT_EQ(step.mResult, 0) << "shape " << shape;
    // Step 1 is the click. A widget that takes it asks for drag events, so a false here means that
    // nothing was grabbed.
    EXPECT_FALSE(steps[1].mSendDrag) << "shape " << shape;
    ExpectPoint(hosted.Value(kPoint1ID), {40, 30}, "shape " + std::to_string(shape));
    ExpectPoint(hosted.Value(kPoint2ID), {160, 80}, "shape " + std::to_string(shape));
    EXPECT_TRUE(hosted.DrawNow().empty()) << "shape " << shape;
    Finish(hosted);
  }
}

TEST_F(ChooserOverlay, WithTheShapeWidgetHiddenEveryEventGoesToTheTracker) {
  HostedOverlayChooser hosted(testhost::HostProfile::AfterEffects());
  Start(hosted, 1);
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(kShowShapeWidgetID), false);
  const auto steps = hosted.Drag({{160, 55}, {170, 55}});
  // The click lies on the box's right edge, which the drag table shows can be grabbed, so it is
  // the cleared checkbox that leaves Point 2 in place.
  EXPECT_FALSE(steps[1].mSendDrag);
  ExpectPoint(hosted.Value(kPoint2ID), {160, 80}, "Point 2");
  EXPECT_TRUE(hosted.DrawNow().empty());
  // Hover, click, idle, the draw of the gesture and the draw above.
  EXPECT_GE(sTrackerCalls, 4);
  Finish(hosted);
}

TEST_F(ChooserOverlay, AStandAloneChooserShowsItsWidgetsWithTheViewOff) {
  for (const bool standAlone : {false, true}) {
    Config().options = standAlone ? kOptionStandAlone : 0;
    HostedOverlayChooser hosted(testhost::HostProfile::AfterEffects());
    Start(hosted, 1, 0);
    // Cleared after Start so that the count below covers the single draw event. The count is
    // checked before the drag, whose events could add to it.
    sTrackerCalls = 0;
    EXPECT_EQ(hosted.DrawNow().size(), standAlone ? 12u : 0u) << standAlone;
    EXPECT_EQ(sTrackerCalls, standAlone ? 0 : 1) << standAlone;
    hosted.Drag({{160, 55}, {170, 55}});
    ExpectPoint(hosted.Value(kPoint2ID), {standAlone ? 170.0 : 160.0, 80}, "stand-alone " + std::to_string(standAlone));
    Finish(hosted);
  }
}

// Only After Effects (5 and later) and Premiere Pro (CS3 and later) are asked about the space bar.
TEST_F(ChooserOverlay, TheSpaceBarKeepsClicksFromTheWidgetsInTheHostsThatPanWithIt) {
  // Each case presses on the right edge and drags it 10 pixels. Where the click is kept from the
  // widget, Point 2 stays at x = 160, otherwise it reaches 170. Premiere Pro 12.3 lies just below
  // the first version that is asked, so there the held key changes nothing.
  struct Case {
    testhost::HostProfile host;
    bool space, ignored;
  };
  const Case cases[] = {{testhost::HostProfile::Premiere(12, 4), false, false},
                        {testhost::HostProfile::Premiere(12, 4), true, true},
                        {testhost::HostProfile::AfterEffects(), true, true},
                        {testhost::HostProfile::Premiere(12, 3), true, false}};
  for (const Case& c : cases) {
    const std::string what = c.host.Describe() + (c.space ? " with the space bar" : "");
    HostedOverlayChooser hosted(c.host);
    Start(hosted, 1);
    sSpaceBarHeld = c.space;
    const auto steps = hosted.Drag({{160, 55}, {170, 55}});
    EXPECT_EQ(steps[1].mSendDrag, !c.ignored) << what;
    ExpectPoint(hosted.Value(kPoint2ID), {c.ignored ? 160.0 : 170.0, 80}, what);
    Finish(hosted);
  }
}

TEST_F(ChooserOverlay, ClearingTheHoverForgetsTheWidgetsStateBetweenEvents) {
  HostedOverlayChooser hosted(testhost::HostProfile::AfterEffects());
  Start(hosted, 1);
  // The hover of one event is what the next event's widget draws with.
  PF_EventExtra hover = hosted.events.AdjustCursor({160, 55});
  hosted.dispatcher.Event(hover);
  // Makes sure there is a hover to clear; otherwise the final check for 0 would pass without
  // proving anything.
  ASSERT_EQ(PCBoxWidget::mPCBoxMouseOverState, BoxWidget::kMiddle13);
  bool ran = false;
  // The hook hands the test the live filter object, and UpdateParamsUI is sent just to trigger it.
  // The flag catches a hook that never ran, which would skip the checks inside unnoticed.
  AfterCommand() = [&](ChooserTableFilter& filter) {
    ran = true;
    EXPECT_EQ(filter.ClearAllMouseOverStates(nullptr), 0);
  };
  hosted.dispatcher.UpdateParamsUI();
  // The lambda refers to locals of this test, so it must not stay installed after they are gone.
  AfterCommand() = nullptr;
  EXPECT_TRUE(ran);
  EXPECT_EQ(PCBoxWidget::mPCBoxMouseOverState, 0);
  Finish(hosted);
}

TEST_F(ChooserOverlay, ANullEventAnswersAnInternalError) {
  HostedOverlayChooser hosted(testhost::HostProfile::AfterEffects());
  Start(hosted, 1);
  bool ran = false;
  AfterCommand() = [&](ChooserTableFilter& filter) {
    ran = true;
    // Both entry points have to answer a null event with an error code instead of reading from it.
    EXPECT_EQ(filter.HandlePixelChooserOverlay(nullptr), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(filter.HandleCompWindowEvent(nullptr), PF_Err_INTERNAL_STRUCT_DAMAGED);
  };
  hosted.dispatcher.UpdateParamsUI();
  AfterCommand() = nullptr;
  EXPECT_TRUE(ran);
  Finish(hosted);
}

// The generic point handles keep Point 1 and Point 2 only in Premiere Pro while the
// chooser's widgets are hidden.
TEST_F(ChooserOverlay, TheGenericPointHandlesLeaveTheChoosersPointsToItsWidgets) {
  struct Case {
    testhost::HostProfile host;
    int viewMode;
    bool kept;
  };
  const Case cases[] = {{testhost::HostProfile::AfterEffects(), 1, false},
                        {testhost::HostProfile::AfterEffects(), 0, false},
                        {testhost::HostProfile::Premiere(13, 2), 1, false},
                        {testhost::HostProfile::Premiere(13, 2), 0, true}};
  for (const Case& c : cases) {
    const std::string what = c.host.Describe() + " view " + std::to_string(c.viewMode);
    HostedOverlayChooser hosted(c.host);
    Start(hosted, 1, c.viewMode);
    bool ran = false;
    AfterCommand() = [&](ChooserTableFilter& filter) {
      ran = true;
      // The root widget starts out with handles for both points, which the first assertion
      // confirms, and the adjust call then takes them out or leaves them. The lookup reads the
      // list anew on each call, so it sees that change.
      AEFilterShellOverlayWidget root(nullptr, filter);
      const auto has = [&root](uint32_t id) {
        const auto& points = root.AllPoints().Points();
        return std::any_of(points.begin(), points.end(), [id](const ParamPointStruct& p) { return p.mParamID == int(id); });
      };
      // Inside the lambda a failed assertion leaves only the lambda, which is why the flag is set
      // before it.
      ASSERT_TRUE(has(kPoint1ID) && has(kPoint2ID)) << what;
      EXPECT_EQ(filter.IsPCOverlayActive(), c.viewMode != 0) << what;
      filter.CustomFilterShellOverlayWidgetAdjust(root);
      EXPECT_EQ(has(kPoint1ID), c.kept) << what;
      EXPECT_EQ(has(kPoint2ID), c.kept) << what;
    };
    hosted.dispatcher.UpdateParamsUI();
    AfterCommand() = nullptr;
    EXPECT_TRUE(ran) << what;
    Finish(hosted);
  }
}

// ---- the point widget ----

TEST_F(ChooserOverlay, PointShapesDragPointOneThroughTheirNamedHandle) {
  struct Case {
    int shape;
    const char* name;
  };
  for (const Case& c : {Case{5, "PixelChooser"}, Case{7, "Clock Wipe Center"}, Case{8, "PixelChooser Gradient Start"},
                        Case{9, "PixelChooser Distance To Line"}}) {
    HostedOverlayChooser hosted(testhost::HostProfile::AfterEffects());
    Start(hosted, c.shape);
    // The press is one pixel off Point 1 and the drag covers (10, 5), so the point ends at (50,
    // 35) and not under the cursor at (51, 36): the grab offset is kept.
    hosted.Drag({{41, 31}, {51, 36}});
    ExpectPoint(hosted.Value(kPoint1ID), {50, 35}, c.name);
    ExpectPoint(hosted.Value(kPoint2ID), {160, 80}, c.name);
    EXPECT_EQ(PCPointWidget::mPCPointMouseOverState, 0) << c.name;
    // Hovered, the handle's label names it above its coordinates.
    PF_EventExtra hover = hosted.events.AdjustCursor({50, 35});
    hosted.dispatcher.Event(hover);
    std::vector<std::u16string> texts;
    for (const DrawCall& call : hosted.DrawNow()) texts.push_back(call.mText);
    const std::string name = c.name;
    // The names are plain ASCII, so widening them character by character gives the right UTF-16
    // text.
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::u16string(name.begin(), name.end())), texts.end()) << c.name;
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"50 x 35"), texts.end()) << c.name;
    Finish(hosted);
  }
}

// ---- pictures ----

TEST_F(ChooserOverlay, PicturesOfTheBoxAndThePointHandle) {
  {
    HostedOverlayChooser hosted(testhost::HostProfile::AfterEffects());
    Start(hosted, 1);
    // Point 2's corner hovered: that corner selected, both points labelled.
    PF_EventExtra hover = hosted.events.AdjustCursor({160, 80});
    hosted.dispatcher.Event(hover);
    const std::vector<DrawCall> calls = hosted.DrawNow();
    // The box alone takes 12 calls, as in the tests above; the labels shown while a corner is
    // hovered add the other 8.
    EXPECT_EQ(calls.size(), 12u + 8u);
    // Only the file's existence is checked; whether the picture looks right is left to the person
    // viewing it.
    EXPECT_TRUE(std::filesystem::exists(hosted.WriteGolden("chooser_overlay_box_corner_hovered")));
    Finish(hosted);
  }
  {
    HostedOverlayChooser hosted(testhost::HostProfile::AfterEffects());
    Start(hosted, 1);
    hosted.SetPoints({150, 70}, {50, 20});
    // The block above hovered a corner, and the static state isn't tied to a session. It is
    // cleared so that this picture shows the crossed box without a hover.
    PCBoxWidget::mPCBoxMouseOverState = 0;
    hosted.DrawNow();
    EXPECT_TRUE(std::filesystem::exists(hosted.WriteGolden("chooser_overlay_box_crossed")));
    Finish(hosted);
  }
  {
    HostedOverlayChooser hosted(testhost::HostProfile::AfterEffects());
    Start(hosted, 7);
    hosted.SetPoints({100, 50}, {160, 80});
    PF_EventExtra hover = hosted.events.AdjustCursor({100, 50});
    hosted.dispatcher.Event(hover);
    EXPECT_EQ(hosted.DrawNow().size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(hosted.WriteGolden("chooser_overlay_clock_wipe_point")));
    Finish(hosted);
  }
}

}  // namespace
}  // namespace choosertest
