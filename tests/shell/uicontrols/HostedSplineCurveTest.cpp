// Spline curve parameters made from a filter's parameter table (types 42 and 43) and driven
// by the test host: what they declare, points added, dragged, clamped and deleted, handles
// selected and turned, the drawing order and the key-frame test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "image/BuildPixel.h"
#include "platform/pictures/PictureFixture.h"
#include "shell/params/TableFilter.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"
#include "ui/spline/SplineCurveControl.h"

using namespace paramtest;

namespace {

using testhost::DrawCall;

// Fixture for one effect with two spline parameters. The tests work on parameter 1, whose value
// lives in mValue; parameter 2 is there for its declared state.
class HostedSpline : public TableFilterTest {
 protected:
  // 440 by 271, the same size the parameters declare.
  static constexpr PF_LRect kFrame{20, 40, 460, 311};

  void SetUp() override {
    TableFilterTest::SetUp();
    TableSpec& s = Filter();
    s.descriptions = {{Id(1), Slider(0, 1, 0, 42)}, {Id(2), Slider(0, 1, 0, 43)}};
    s.table = {Entry(Id(1), "Curve"), Entry(Id(2), "Folded Curve")};
  }
  // Setup has to come first, since the parameter's declared record is the template for the one
  // installed here. The handle is filled before the host gets it, and later calls to Set change it
  // in place.
  void Start(HostedEffect& hosted, const SplineGraphData& d) {
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    mValue = hosted.host.Handles().New(sizeof d);
    Set(hosted, d);
    PF_ParamDef record = hosted.effect.Params().Declared(1);
    record.u.arb_d.value = mValue;
    hosted.effect.Params().SetRecord(1, record);
  }
  void Set(HostedEffect& hosted, const SplineGraphData& d) {
    std::memcpy(hosted.host.Handles().Lock(mValue), &d, sizeof d);
    hosted.host.Handles().Unlock(mValue);
  }
  SplineGraphData Value(HostedEffect& hosted) {
    SplineGraphData d;
    std::memcpy(&d, hosted.host.Handles().Lock(mValue), sizeof d);
    hosted.host.Handles().Unlock(mValue);
    return d;
  }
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
  // A graph point (x, y) in the frame.
  PF_Point At(int x, int y) { return Events().InFrame(15 + x, 264 - y); }

  testhost::DrawRecorder mRecorder;
  PF_Handle mValue = nullptr;
};

// Builds a curve from (x, y) pairs, while the record stores v before h. Each point gets an in
// handle 21 to the lower left and an out handle 21 to the upper right. Points are stored as
// listed, so they should come in rising x. All slots are cleared first, or the default points
// would remain behind shorter lists.
SplineGraphData Points(std::initializer_list<std::array<int16_t, 2>> xy) {
  SplineGraphData d = SplineGraphData::Default();
  for (int i = 0; i < kSplinePoints; ++i) d.ClearSlot(i);
  int i = 0;
  for (const auto& [x, y] : xy) d.points[i++] = {{y, x}, {int16_t(y - 21), int16_t(x - 21)}, {int16_t(y + 21), int16_t(x + 21)}};
  // Fills the sampled values from the points; without it the curve and its samples would disagree.
  spline::InterpolateCtrlPoints(d);
  return d;
}

TEST_F(HostedSpline, TableMakesExpandedAndCollapsedCurvesWithTheDefaultRecord) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, SplineGraphData::Default());
  const SplineGraphData fresh = SplineGraphData::Default();
  for (const auto& [index, collapsed] : {std::pair{1, false}, std::pair{2, true}}) {
    SCOPED_TRACE(index);
    const PF_ParamDef def = hosted.effect.Params().Declared(index);
    EXPECT_EQ(def.param_type, PF_Param_ARBITRARY_DATA);
    EXPECT_EQ(def.ui_width, 440);
    EXPECT_EQ(def.ui_height, 271);
    EXPECT_EQ((def.flags & PF_ParamFlag_START_COLLAPSED) != 0, collapsed);
    // The size of the stored record, used again when key frames are made below.
    ASSERT_EQ(hosted.host.Handles().Size(def.u.arb_d.dephault), 1268u);
    EXPECT_EQ(std::memcmp(hosted.host.Handles().Lock(def.u.arb_d.dephault), &fresh, 1268), 0);
    hosted.host.Handles().Unlock(def.u.arb_d.dephault);
  }
  Finish(hosted);
}

TEST_F(HostedSpline, PointsAreAddedDraggedClampedAndDeleted) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, SplineGraphData::Default());
  const testhost::EffectWindowEvents events = Events();
  // A click in empty space adds point 1 between the two default points; the drag moves it.
  auto steps = events.PlayGesture(Sender(hosted), {At(100, 50), At(110, 60)});
  ASSERT_GE(steps.size(), 2u);
  EXPECT_TRUE(steps[0].mSendDrag);
  SplineGraphData d = Value(hosted);
  EXPECT_EQ(d.points[1].point.h, 110);
  EXPECT_EQ(d.points[1].point.v, 60);
  EXPECT_EQ(d.points[2].point.h, 256);
  EXPECT_NEAR(d.values[110], 60 / 256.0f, 1e-6f);

  // Dragged to x -10 it sits at 0 (after point 0, which it passes); to -16 it is deleted and
  // the drag goes on without a selection.
  Set(hosted, Points({{50, 50}, {256, 256}}));
  // After the deletion the last position, (100, 100), must neither move the remaining point nor
  // add one.
  steps = events.PlayGesture(Sender(hosted), {At(50, 50), At(-10, 50), At(-16, 50), At(100, 100)});
  d = Value(hosted);
  EXPECT_FALSE(d.IsUsed(1));
  EXPECT_EQ(d.points[0].point.h, 256);
  // This slot of the event's refcon carries the selected point, and -1 means none.
  EXPECT_EQ(steps.back().mRefcon[2], -1);

  // Twenty points: a click in empty space is handled and adds nothing.
  SplineGraphData full = SplineGraphData::Default();
  // Points on the diagonal from 0 to 228, so the click at (30, 200) is far from all of them.
  for (int i = 0; i < 20; ++i) full.points[i] = {{int16_t(i * 12), int16_t(i * 12)}, {0, 0}, {0, 0}};
  Set(hosted, full);
  PF_EventExtra click = events.Click(At(30, 200));
  hosted.dispatcher.Event(click);
  EXPECT_NE(click.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
  // Compares the points alone; the samples still come from the default record and were not worked
  // out for these points.
  EXPECT_EQ(std::memcmp(Value(hosted).points, full.points, sizeof full.points), 0);

  // Deleting every point leaves the samples; the next click makes point 0.
  Set(hosted, Points({{128, 200}}));
  const SplineGraphData one = Value(hosted);
  // A double click on a point deletes it, here the only one.
  PF_EventExtra twice = events.Click(At(128, 200), 2);
  hosted.dispatcher.Event(twice);
  d = Value(hosted);
  EXPECT_FALSE(d.IsUsed(0));
  EXPECT_EQ(std::memcmp(d.values, one.values, sizeof d.values), 0);
  events.PlayGesture(Sender(hosted), {At(40, 40)});
  EXPECT_EQ(Value(hosted).points[0].point.h, 40);
  Finish(hosted);
}

TEST_F(HostedSpline, HiddenHandlesAreSelectedAndTurnAlone) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, Points({{100, 100}}));
  const testhost::EffectWindowEvents events = Events();
  // The out handle lies at (121, 121); a double click selects it like a single click.
  PF_EventExtra twice = events.Click(At(121, 121), 2);
  hosted.dispatcher.Event(twice);
  // Slot 2 holds the selected point, here 0, and slot 3 the part of it that was hit, 2 being the
  // out handle.
  EXPECT_EQ(twice.u.do_click.continue_refcon[2], 0);
  EXPECT_EQ(twice.u.do_click.continue_refcon[3], 2);
  events.PlayGesture(Sender(hosted), {At(121, 121), At(100, 150)});
  const SplineGraphData d = Value(hosted);
  EXPECT_EQ(d.points[0].point.h, 100);
  EXPECT_EQ(d.points[0].point.v, 100);
  // The handle turns towards the mouse but keeps its length of 21 times the root of 2, about 29.7,
  // although the mouse is 50 away. Pointing straight up it ends at 129.7, stored as 129. The in
  // handle swings to the opposite side, 70.3, stored as 70.
  EXPECT_EQ(d.points[0].outHandle.v, 129);
  EXPECT_EQ(d.points[0].inHandle.v, 70);
  Finish(hosted);
}

TEST_F(HostedSpline, DrawsTheCurveBeforeThePointsAndHidesThemBetweenKeyFrames) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  SplineGraphData high = Points({{0, 0}, {128, 300 - 44}, {256, 256}});
  high.points[1].point.v = 250;
  // Written after Points has computed the samples, so the curve leaves the graph while the points
  // stay inside it.
  for (int x = 100; x < 160; ++x) high.values[x] = 1.5f;  // above the graph
  Start(hosted, high);
  PF_EventExtra draw = Events().Draw();
  EXPECT_EQ(hosted.dispatcher.Event(draw), 0);
  const std::vector<DrawCall> calls = mRecorder.Calls();
  // The number of calls stands for "not found", so a missing curve fails the first assertion below
  // instead of passing the order check.
  size_t curve = calls.size(), firstCircle = calls.size(), circles = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    const DrawCall& c = calls[i];
    // The curve is recognised by its pen size of 2.5, and the points by being the only filled
    // paths.
    if (c.mKind == DrawCall::Kind::kStrokePath && c.mPenSize == 2.5f) curve = i;
    if (c.mKind == DrawCall::Kind::kFillPath) {
      ++circles;
      firstCircle = std::min(firstCircle, i);
    }
  }
  ASSERT_LT(curve, calls.size());
  EXPECT_LT(curve, firstCircle);
  EXPECT_EQ(circles, 3u);
  // The graph's top is 8 pixels below the frame's. Unclipped, a sample of 1.5 would be drawn at
  // 264 - 384, far above the frame.
  for (const auto& step : calls[curve].mPath) EXPECT_GE(step.mY, kFrame.top + 8.0f);  // clipped at the top
  mRecorder.WritePng("spline_curve_" + std::to_string(kBuildBitsPerPixel), kFrame, {0.5f, 0.5f, 0.5f, 1.0f});

  // Key frames at 0 and 2400 with the current time between them: no points.
  testhost::ParamStore& params = hosted.effect.Params();
  // Each time gets its own handle holding the same curve, so what changes the drawing is the time
  // and not the data.
  for (int32_t time : {0, 2400}) {
    PF_ParamDef record = params.Declared(1);
    record.u.arb_d.value = hosted.host.Handles().New(1268);
    std::memcpy(hosted.host.Handles().Lock(record.u.arb_d.value), &high, 1268);
    hosted.host.Handles().Unlock(record.u.arb_d.value);
    params.SetRecord(1, record, time);
  }
  hosted.effect.Settings().mCurrentTime = 1200;
  // Without this the circles of the first drawing would be counted again.
  mRecorder.Clear();
  PF_EventExtra between = Events().Draw();
  EXPECT_EQ(hosted.dispatcher.Event(between), 0);
  size_t filled = 0;
  for (const DrawCall& c : mRecorder.Calls()) filled += c.mKind == DrawCall::Kind::kFillPath;
  EXPECT_EQ(filled, 0u);
  Finish(hosted);
}

// The committed pictures of the two buttons; a press toggles the mode, then resets the curve.
TEST_F(HostedSpline, TheModeAndResetButtonsUseTheSuitesPictures) {
  picturetest::PictureFolderScope scope;
  // Set before the cache is made anew, so the two pictures are looked up in the source tree.
  setenv("KRV_RESOURCE_DIR", KRV_SOURCE_DIR "/resources/pictures", 1);
  StResPicture::DisposeCache();
  StResPicture::CreateCache();
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted, Points({{30, 60}, {200, 100}}));
  const testhost::EffectWindowEvents events = Events();
  // The press falls 10 right and 7 down from the button's corner, and turns the handle mode from
  // off to on.
  events.PlayGesture(Sender(hosted), {events.InFrame(310, 20)});  // button 128 at (v 13, h 300)
  EXPECT_EQ(Value(hosted).useHandles, 1);
  mRecorder.Clear();
  PF_EventExtra draw = events.Draw();
  hosted.dispatcher.Event(draw);
  size_t images = 0;
  for (const DrawCall& c : mRecorder.Calls()) images += c.mKind == DrawCall::Kind::kDrawImage;
  EXPECT_EQ(images, 2u);
  // The reset has to undo the mode switch as well as the points, since useHandles belongs to the
  // record compared below.
  events.PlayGesture(Sender(hosted), {events.InFrame(345, 40)});  // button 129 at (v 33, h 337)
  const SplineGraphData fresh = SplineGraphData::Default();
  const SplineGraphData reset = Value(hosted);
  // Leaves the last 3 of the record's 1268 bytes out of the comparison.
  EXPECT_EQ(std::memcmp(&reset, &fresh, 1265), 0);
  Finish(hosted);
}

}  // namespace
