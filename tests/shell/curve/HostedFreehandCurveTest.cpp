// Freehand curve parameters made from a filter's parameter table and driven by the test host
// through the module's entry point: what they declare, strokes and every action widget played
// as effect-window gestures against the curve value, the cursor, and what the control draws.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

#include "image/BuildPixel.h"
#include "params/curve/CurveEdits.h"
#include "pixelops/blur/Noise2.h"
#include "platform/pictures/PictureFixture.h"
#include "shell/curve/FreehandCurveControl.h"
#include "shell/params/TableFilter.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"

using namespace paramtest;

namespace {

using testhost::DrawCall;

GraphData Shape(int32_t kind) {
  GraphData curve;
  curve.Init(kind);
  return curve;
}

bool SameCurve(const GraphData& a, const GraphData& b) { return std::memcmp(a.mData, b.mData, 256 * sizeof(float)) == 0; }

// Widget pictures: the soften handle is wide enough to drag along, the others are small
// squares; each has its own colour so a drawing shows which is which.
struct TestPicture {
  short id;
  uint32_t width;
  uint32_t height;
};
constexpr TestPicture kPictures[] = {{8000, 100, 12}, {8001, 12, 12}, {8002, 10, 10}, {8003, 12, 12},
                                     {8006, 12, 10},  {8007, 12, 10}, {8008, 12, 10}, {8009, 12, 10},
                                     {8010, 12, 10},  {8011, 12, 10}, {8012, 12, 10}, {8013, 12, 10}};

class HostedFreehandCurve : public TableFilterTest {
 protected:
  // The curve's area in the window.
  static constexpr PF_LRect kFrame{40, 60, 359, 222};

  void SetUp() override {
    TableFilterTest::SetUp();
    std::vector<std::pair<std::string, std::string>> names;
    for (const TestPicture& p : kPictures) {
      const std::string file = std::to_string(p.id) + ".png";
      names.emplace_back(std::to_string(p.id), file);
      const auto shade = static_cast<uint8_t>((p.id - 8000) * 18);
      std::vector<uint8_t> pixels;
      for (uint32_t i = 0; i < p.width * p.height; ++i) pixels.insert(pixels.end(), {shade, 200, uint8_t(255 - shade), 255});
      picturetest::WriteFile(mPictures.Folder() / file, picturetest::EncodePng(p.width, p.height, PNG_FORMAT_RGBA, pixels));
    }
    picturetest::WriteFile(mPictures.Folder() / kPictureNameMapFile, picturetest::NameMapText(names));
    FreehandCurveControl::s_EditMode = 0;
    FreehandCurveControl::s_MouseRelative = 2;
    FreehandCurveControl::s_CurrentFreehandChoice = 0;
    FreehandCurveControl::sRandomSeed = 0;

    TableSpec& s = Filter();
    s.descriptions = {{Id(1), Slider(0, 22, 6, 40)}, {Id(2), Slider(0, 22, 9, 41)}};
    s.table = {Entry(Id(1), "Curve"), Entry(Id(2), "Folded Curve")};
  }

  void TearDown() override {
    FreehandCurveControl::s_EditMode = 0;
    TableFilterTest::TearDown();
  }

  // Sets up the effect and gives the first curve a value handle holding curve; the host
  // takes it over.
  void Start(HostedEffect& hosted, const GraphData& curve) {
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    mValue = hosted.host.Handles().New(sizeof(GraphData));
    ASSERT_NE(mValue, nullptr);
    SetCurve(hosted, curve);
    PF_ParamDef record = hosted.effect.Params().Declared(1);
    record.u.arb_d.value = mValue;
    hosted.effect.Params().SetRecord(1, record);
  }
  void SetCurve(HostedEffect& hosted, const GraphData& curve) {
    std::memcpy(hosted.host.Handles().Lock(mValue), &curve, sizeof curve);
    hosted.host.Handles().Unlock(mValue);
  }
  GraphData Curve(HostedEffect& hosted) {
    GraphData curve;
    std::memcpy(&curve, hosted.host.Handles().Lock(mValue), sizeof curve);
    hosted.host.Handles().Unlock(mValue);
    return curve;
  }
  // The host owns the values and defaults of arbitrary-data parameters and gives them back to
  // the module (the value set by Start included) before the setdowns.
  void Finish(HostedEffect& hosted) {
    EXPECT_EQ(mRecorder.LiveObjects(), 0);
    EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
    hosted.host.CheckLeaks();
    EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  }

  testhost::EffectWindowEvents Events() { return {1, kFrame, mRecorder.Context()}; }
  testhost::EffectWindowEvents::Sender Sender(HostedEffect& hosted) {
    return [&hosted](PF_EventExtra& e) { return hosted.dispatcher.Event(e); };
  }

  picturetest::PictureFolderScope mPictures;
  testhost::DrawRecorder mRecorder;
  PF_Handle mValue = nullptr;
};

TEST_F(HostedFreehandCurve, TableMakesExpandedAndCollapsedCurvesWithTheirDefaultShapes) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, Shape(0));
  const testhost::ParamStore& params = hosted.effect.Params();
  ASSERT_EQ(params.Count(), 3);
  for (const auto& [index, shape, collapsed] : {std::tuple{1, 6, false}, std::tuple{2, 9, true}}) {
    SCOPED_TRACE(index);
    const PF_ParamDef def = params.Declared(index);
    EXPECT_EQ(def.param_type, PF_Param_ARBITRARY_DATA);
    EXPECT_NE(def.ui_flags & PF_PUI_CONTROL, 0);
    EXPECT_EQ(def.ui_width, 319);
    EXPECT_EQ(def.ui_height, 162);
    EXPECT_EQ((def.flags & PF_ParamFlag_START_COLLAPSED) != 0, collapsed);
    EXPECT_EQ(def.u.arb_d.id, index);
    ASSERT_NE(def.u.arb_d.dephault, nullptr);
    ASSERT_EQ(hosted.host.Handles().Size(def.u.arb_d.dephault), 1028u);
    GraphData stored;
    std::memcpy(&stored, hosted.host.Handles().Lock(def.u.arb_d.dephault), sizeof stored);
    hosted.host.Handles().Unlock(def.u.arb_d.dephault);
    EXPECT_TRUE(SameCurve(stored, Shape(shape)));
  }
  Finish(hosted);
}

TEST_F(HostedFreehandCurve, AStrokePaintsTheLineBetweenMousePositionsAndRendersOnceAtTheEnd) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, Shape(3));
  const testhost::EffectWindowEvents events = Events();
  // Column 15 + i shows entry i; row 4 is 1.0 and row 131 is 0.0.
  const auto steps = events.PlayGesture(Sender(hosted), {events.InFrame(15 + 10, 131), events.InFrame(15 + 20, 4),
                                                         events.InFrame(15 + 40, 131)});
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_TRUE(steps[0].mSendDrag);
  EXPECT_NE(steps[0].mOutFlags & PF_EO_HANDLED_EVENT, 0);
  EXPECT_NE(steps[1].mOutFlags & PF_EO_NEVER_UPDATE, 0);
  EXPECT_EQ(steps[2].mOutFlags & PF_EO_NEVER_UPDATE, 0);
  EXPECT_NE(hosted.host.Log().Commands().back().mOutFlags & PF_OutFlag_FORCE_RERENDER, 0);

  const GraphData painted = Curve(hosted);
  for (int i = 0; i < 256; ++i) {
    float expected = 0.0f;
    if (i >= 10 && i <= 20) expected = (i - 10) / 10.0f;
    if (i > 20 && i <= 40) expected = (40 - i) / 20.0f;
    EXPECT_NEAR(painted.mData[i], expected, 1e-6f) << i;
  }

  // A stroke coming back from right of the curve writes only from where it enters.
  SetCurve(hosted, Shape(3));
  events.PlayGesture(Sender(hosted), {events.InFrame(300, 4), events.InFrame(15 + 250, 4)});
  const GraphData entered = Curve(hosted);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(entered.mData[i], i >= 250 ? 1.0f : 0.0f) << i;

  // A panel scrolled so that the area starts left of and above the window's origin: the
  // mouse positions carried from event to event are negative and must come back exactly.
  const testhost::EffectWindowEvents scrolled(1, PF_LRect{-60, -90, 259, 72}, mRecorder.Context());
  SetCurve(hosted, Shape(3));
  scrolled.PlayGesture(Sender(hosted), {scrolled.InFrame(15 + 10, 4), scrolled.InFrame(15 + 20, 4)});
  const GraphData negative = Curve(hosted);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(negative.mData[i], i >= 10 && i <= 20 ? 1.0f : 0.0f) << i;
  Finish(hosted);
}

TEST_F(HostedFreehandCurve, EditMode1StrokesOnlyRaiseOrOnlyLowerAfterTheirStart) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  GraphData half;
  for (float& v : half.mData) v = 0.5f;
  Start(hosted, half);
  const testhost::EffectWindowEvents events = Events();
  // The edit-mode widget, pressed and released.
  events.PlayGesture(Sender(hosted), {events.InFrame(275, 6)});
  ASSERT_EQ(FreehandCurveControl::s_EditMode, 1);
  // The first drag decides: it ends below the curve, so the stroke only raises it.
  const float nearBottom = 1.0f - 126.0f / 127.0f;
  events.PlayGesture(Sender(hosted),
                     {events.InFrame(15 + 10, 131), events.InFrame(15 + 10, 130), events.InFrame(15 + 30, 4)});
  const GraphData raised = Curve(hosted);
  for (int i = 10; i <= 30; ++i) {
    const float line = nearBottom + (1.0f - nearBottom) * float(i - 10) / 20.0f;
    EXPECT_NEAR(raised.mData[i], std::max(0.5f, line), 1e-6f) << i;
  }
  EXPECT_EQ(raised.mData[31], 0.5f);
  // Ending above it, it only lowers.
  SetCurve(hosted, half);
  const float nearTop = 1.0f - 1.0f / 127.0f;
  events.PlayGesture(Sender(hosted),
                     {events.InFrame(15 + 10, 4), events.InFrame(15 + 10, 5), events.InFrame(15 + 30, 131)});
  const GraphData lowered = Curve(hosted);
  for (int i = 10; i <= 30; ++i) {
    const float line = nearTop - nearTop * float(i - 10) / 20.0f;
    EXPECT_NEAR(lowered.mData[i], std::min(0.5f, line), 1e-6f) << i;
  }
  Finish(hosted);
}

TEST_F(HostedFreehandCurve, EachActionWidgetPressedThroughTheHostEditsTheCurveOnce) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  const GraphData start = Shape(9);
  Start(hosted, start);
  const testhost::EffectWindowEvents events = Events();
  GraphData mirrored = start;
  freehand::MirrorCurve(mirrored);
  GraphData inverted = start;
  freehand::InvertCurve(inverted);
  GraphData random;
  freehand::RandomCurve(random, 1, Noise2);
  struct Case {
    const char* action;
    int16_t h;  // the widget's top-left corner
    int16_t v;
    GraphData before;
    GraphData after;
  };
  GraphData halfRising = Shape(0);
  for (float& v : halfRising.mData) v *= 0.5f;
  GraphData rising = halfRising;
  freehand::NormalizeCurve(rising);
  const Case cases[] = {
      {"all one", 273, 22, start, Shape(2)},   {"all zero", 273, 34, start, Shape(3)},
      {"rising", 273, 46, start, Shape(0)},    {"falling", 273, 58, start, Shape(1)},
      {"mirror", 153, 138, start, mirrored},   {"invert", 3, 58, start, inverted},
      {"normalise", 200, 138, halfRising, rising}, {"next shape", 273, 70, start, Shape(4)},
      {"next shape again", 273, 70, start, Shape(5)}, {"random", 273, 82, start, random},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    SetCurve(hosted, c.before);
    const auto steps = events.PlayGesture(Sender(hosted), {events.InFrame(c.h + 2, c.v + 2)});
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NE(steps[0].mRefcon[3], static_cast<intptr_t>(4294967295u));
    EXPECT_TRUE(SameCurve(Curve(hosted), c.after));
  }
  Finish(hosted);
}

TEST_F(HostedFreehandCurve, DraggingTheSoftenHandleSmoothsTheSnapshotOncePerPixel) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  GraphData jagged;
  for (int i = 0; i <= 256; ++i) jagged.mData[i] = i % 2 == 0 ? 0.0f : 1.0f;
  Start(hosted, jagged);
  const testhost::EffectWindowEvents events = Events();
  // Pressed at the handle's left edge (no smoothing), dragged 9 pixels right, released 5
  // pixels right of it: the release shows the snapshot smoothed five times.
  const auto steps = events.PlayGesture(
      Sender(hosted), {events.InFrame(20, 140), events.InFrame(29, 140), events.InFrame(25, 140)});
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].mRefcon[3], 41);
  GraphData expected = jagged;
  for (int pass = 0; pass < 5; ++pass) {
    for (int j = 0; j <= 253; ++j)
      expected.mData[j + 1] = 0.5f * expected.mData[j + 1] + 0.25f * expected.mData[j] + 0.25f * expected.mData[j + 2];
  }
  const GraphData softened = Curve(hosted);
  for (int i = 0; i < 256; ++i) EXPECT_FLOAT_EQ(softened.mData[i], expected.mData[i]) << i;
  Finish(hosted);
}

TEST_F(HostedFreehandCurve, TheCursorFollowsTheEditModeAndTheCurve) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, Shape(2));
  const testhost::EffectWindowEvents events = Events();
  const auto cursorAt = [&](int32_t h, int32_t v, int32_t* outFlags = nullptr) {
    PF_EventExtra event = events.Draw();
    event.e_type = PF_Event_ADJUST_CURSOR;
    std::memset(&event.u, 0, sizeof event.u);
    event.u.adjust_cursor.screen_point = events.InFrame(h, v);
    hosted.dispatcher.Event(event);
    if (outFlags != nullptr) *outFlags = event.evt_out_flags;
    return event.u.adjust_cursor.set_cursor;
  };
  int32_t flags = 0;
  EXPECT_EQ(cursorAt(100, 60, &flags), PF_Cursor_CROSSHAIRS);
  EXPECT_NE(flags & PF_EO_HANDLED_EVENT, 0);
  FreehandCurveControl::s_EditMode = 1;
  EXPECT_EQ(cursorAt(100, 60), PF_Cursor_PEN_ADD);  // below the curve of ones
  SetCurve(hosted, Shape(3));
  EXPECT_EQ(cursorAt(100, 60), PF_Cursor_PEN_DELETE);
  EXPECT_EQ(cursorAt(5, 60, &flags), PF_Cursor_NONE);  // left of the curve
  EXPECT_EQ(flags & PF_EO_HANDLED_EVENT, 0);
  Finish(hosted);
}

TEST_F(HostedFreehandCurve, DrawsTheCurveOverTheHostBackgroundThenTheWidgets) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  hosted.host.SetBackgroundColor({9000, 18000, 27000});
  Start(hosted, Shape(6));
  FreehandCurveControl::s_EditMode = 1;
  const testhost::EffectWindowEvents events = Events();
  PF_EventExtra draw = events.Draw();
  EXPECT_EQ(hosted.dispatcher.Event(draw), 0);
  EXPECT_NE(draw.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
  const std::vector<DrawCall> calls = mRecorder.Calls();
  // The area, its four frame strips, 256 columns and the eleven widgets.
  ASSERT_EQ(calls.size(), 1u + 4u + 256u + 11u);
  EXPECT_FLOAT_EQ(calls[0].mColour.red, 9000 / 65535.0f);
  EXPECT_FLOAT_EQ(calls[0].mColour.blue, 27000 / 65535.0f);
  size_t images = 0;
  bool editModeShown = false;
  for (const DrawCall& call : calls) {
    if (call.mKind != DrawCall::Kind::kDrawImage) continue;
    ++images;
    // The edit-mode widget shows the picture of mode 1 (its shade is (8008 - 8000) * 18).
    if (call.mOrigin.x == kFrame.left + 273 && call.mOrigin.y == kFrame.top + 4) {
      editModeShown = call.mRgba.size() >= 4 && call.mRgba[0] == 8 * 18;
    }
  }
  EXPECT_EQ(images, 11u);
  EXPECT_TRUE(editModeShown);

  // Checked on the painted pixels: column i is the curve colour from row 131 - trunc(127 *
  // entry) down to row 131, the host's background above it.
  const PF_LRect& f = kFrame;
  const std::vector<uint8_t> raster = mRecorder.Rasterize(f, {1.0f, 1.0f, 1.0f, 1.0f});
  const int32_t width = f.right - f.left;
  const auto pixel = [&](int32_t h, int32_t v) {
    const uint8_t* p = &raster[(size_t(v) * width + h) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const auto byte = [](int c) { return int(std::lround(c / 65535.0 * 255.0)); };
  const std::array<int, 3> graph{byte(14000), byte(14000), byte(26000)};
  const std::array<int, 3> background{byte(9000), byte(18000), byte(27000)};
  const GraphData shape = Shape(6);
  for (int i = 0; i < 256; i += 15) {
    const int top = 131 - static_cast<int>(std::trunc(127.0f * shape.mData[i]));
    EXPECT_EQ(pixel(15 + i, top), graph) << i;
    EXPECT_EQ(pixel(15 + i, 131), graph) << i;
    if (top > 4) EXPECT_EQ(pixel(15 + i, top - 1), background) << i;
  }
  EXPECT_EQ(pixel(14, 50), (std::array<int, 3>{byte(7680), byte(7680), byte(7680)}));
  mRecorder.WritePng("freehand_curve_" + std::to_string(kBuildBitsPerPixel), f, {0.5f, 0.5f, 0.5f, 1.0f});
  Finish(hosted);
}

TEST_F(HostedFreehandCurve, PremiereDrawsOnGreyAndNoDrawingSuiteMeansNoDrawing) {
  HostedEffect hosted(testhost::HostProfile::Premiere(12, 4));
  hosted.host.SetBackgroundColor({9000, 18000, 27000});
  Start(hosted, Shape(0));
  const testhost::EffectWindowEvents events = Events();
  PF_EventExtra draw = events.Draw();
  EXPECT_EQ(hosted.dispatcher.Event(draw), 0);
  std::vector<DrawCall> calls = mRecorder.Calls();
  ASSERT_FALSE(calls.empty());
  // The clean background is painted grey with a dark frame under Premiere.
  EXPECT_FLOAT_EQ(calls[0].mColour.red, 22784 / 65535.0f);
  EXPECT_FLOAT_EQ(calls[0].mRect.width, 319.0f);

  mRecorder.Clear();
  hosted.host.Suites().WithdrawAll(kDRAWBOT_SurfaceSuite);
  PF_EventExtra blind = events.Draw();
  EXPECT_EQ(hosted.dispatcher.Event(blind), 0);
  EXPECT_TRUE(mRecorder.Calls().empty());
  EXPECT_NE(blind.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
  testhost::OfferDrawingSuites(hosted.host.Suites());
  Finish(hosted);
}

// The host owns the curve values: each starts as a copy of the declared default, key frames
// blend through the control's own interpolation, and every handle goes back at the end.
TEST_F(HostedFreehandCurve, TheHostCopiesTheDefaultIntoTheValueAndGivesEveryHandleBack) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::ParamStore& params = hosted.effect.Params();
  for (const auto& [index, shape] : {std::pair{1, 6}, std::pair{2, 9}}) {
    SCOPED_TRACE(index);
    const PF_ParamDef record = params.ValueAt(index, 0);
    ASSERT_NE(record.u.arb_d.value, nullptr);
    EXPECT_NE(record.u.arb_d.value, record.u.arb_d.dephault);
    ASSERT_EQ(hosted.host.Handles().Size(record.u.arb_d.value), 1028u);
    GraphData value;
    std::memcpy(&value, hosted.host.Handles().Lock(record.u.arb_d.value), sizeof value);
    hosted.host.Handles().Unlock(record.u.arb_d.value);
    EXPECT_TRUE(SameCurve(value, Shape(shape)));
  }
  Finish(hosted);
}

TEST_F(HostedFreehandCurve, KeyFramesBlendThroughTheControlsInterpolation) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::ParamStore& params = hosted.effect.Params();
  testhost::HandleTable& handles = hosted.host.Handles();
  auto key = [&](const GraphData& curve, int32_t time) {
    PF_ParamDef record = params.Declared(1);
    record.u.arb_d.value = handles.New(sizeof(GraphData));
    std::memcpy(handles.Lock(record.u.arb_d.value), &curve, sizeof curve);
    handles.Unlock(record.u.arb_d.value);
    params.SetRecord(1, record, time);
  };
  const GraphData rising = Shape(kCurveRising), one = Shape(kCurveOne);
  key(rising, 0);
  key(one, 2400);
  key(one, 4800);
  const PF_ParamDef between = params.ValueAt(1, 600);
  ASSERT_NE(between.u.arb_d.value, nullptr);
  EXPECT_EQ(params.ValueAt(1, 600).u.arb_d.value, between.u.arb_d.value);  // one blend per time
  GraphData blended;
  std::memcpy(&blended, handles.Lock(between.u.arb_d.value), sizeof blended);
  handles.Unlock(between.u.arb_d.value);
  for (int i : {0, 64, 128, 255}) {
    const double expected = rising.mData[i] + (double(one.mData[i]) - rising.mData[i]) * 0.25;
    EXPECT_NEAR(blended.mData[i], expected, 1e-6) << i;
  }
  // Equal keys compare equal: the earlier key's value itself, no blend.
  EXPECT_EQ(params.ValueAt(1, 3600).u.arb_d.value, params.ValueAt(1, 2400).u.arb_d.value);
  // A hold key keeps its curve up to the next key.
  testhost::KeyframeAttributes hold;
  hold.mOutInterp = AEGP_KeyInterp_HOLD;
  params.SetKeyAttributes(1, 0, hold);
  EXPECT_EQ(params.ValueAt(1, 1200).u.arb_d.value, params.ValueAt(1, 0).u.arb_d.value);
  // A static value replaces the keys; theirs go back to the module after the next command.
  key(one, 0);
  params.SetRecord(1, params.ValueAt(1, 0));
  EXPECT_FALSE(params.IsKeyed(1));
  EXPECT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  Finish(hosted);
}

// The host's arbitrary-data requests reach the curve's control through the command switch.
TEST_F(HostedFreehandCurve, TheHostsArbitraryCallsReachTheControl) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, Shape(3));
  testhost::HandleTable& handles = hosted.host.Handles();
  PF_ArbParamsExtra request{};
  request.id = 1;
  PF_ArbitraryH made = nullptr;
  request.which_function = PF_Arbitrary_NEW_FUNC;
  request.u.new_func.result = &made;
  EXPECT_EQ(hosted.dispatcher.Arbitrary(request), 0);
  ASSERT_NE(made, nullptr);
  GraphData fresh;
  std::memcpy(&fresh, handles.Lock(made), sizeof fresh);
  handles.Unlock(made);
  EXPECT_TRUE(SameCurve(fresh, Shape(6)));
  int32_t result = -1;
  request = {};
  request.id = 1;
  request.which_function = PF_Arbitrary_COMPARE_FUNC;
  request.u.compare_func = {made, mValue, &result};
  EXPECT_EQ(hosted.dispatcher.Arbitrary(request), 0);
  EXPECT_EQ(result, PF_ArbCompare_NOT_EQUAL);
  handles.Dispose(made);
  Finish(hosted);
}

}  // namespace
