// Gradient parameters made from a filter's parameter table (type 58) and driven by the test
// host through the module's entry point: what they declare, clicks and drags on the bar,
// markers, buttons and swatches, the clipboard, the colour picker, the host's arbitrary-data
// calls and what the control draws.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "image/BuildPixel.h"
#include "shell/common/HostIdentification.h"
#include "shell/params/TableFilter.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"
#include "ui/gradient/MultiColorGradientControl.h"

using namespace paramtest;

namespace {

using GEN2::FlatColorGradient;
using OGL_KRV6_AE::Color;
using testhost::DrawCall;

FlatColorGradient Preset(int preset) {
  FlatColorGradient g;
  g.Init(GEN2::PresetGradient(preset));
  return g;
}

// Builds an expected or input gradient from position-first pairs, although each stop stores its
// colour before its position. Stops are written in the order given, without sorting or a bounds
// check, and the slots past the count keep what the default constructor put there.
FlatColorGradient Stops(std::initializer_list<std::pair<float, Color>> stops) {
  FlatColorGradient g;
  g.count = 0;
  for (const auto& [p, c] : stops) g.stops[g.count++] = {c, p};
  return g;
}

// Compares the whole record byte for byte, slots beyond the count included. Two gradients that
// look alike still differ here if their unused slots differ, and a NaN equals an identical NaN.
bool Same(const FlatColorGradient& a, const FlatColorGradient& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Fixture for one or more hosted effects whose table holds two gradient parameters. A test calls
// Start, puts values in with SetValue, sends events, reads the results back with Value and ends
// with Finish.
class HostedGradient : public TableFilterTest {
 protected:
  // Left, top, right, bottom. The height of 73 equals the declared ui_height, and the bar's column
  // 0 lies 10 pixels inside the frame, which is why the tests write h as 10 + column.
  static constexpr PF_LRect kFrame{30, 50, 350, 123};  // 320 wide: a 300-pixel bar
  static constexpr int32_t kBar = 300;

  void SetUp() override {
    TableFilterTest::SetUp();
    // The clipboard and the random seed are static members shared by every control, so they
    // outlive a test. Without this reset a copy made in one test would give the next one a paste
    // button.
    MultiColorGradientControl::m_HasCopyData = false;
    MultiColorGradientControl::m_CopyData = FlatColorGradient();
    MultiColorGradientControl::sRandomSeeded = false;
    TableSpec& s = Filter();
    // The third Slider argument picks the preset a gradient starts with: 1 for the first parameter
    // and 4 for the second.
    s.descriptions = {{Id(1), Slider(0, 5, 1, 58)}, {Id(2), Slider(0, 5, 4, 58)}};
    s.table = {Entry(Id(1), "Colours"), Entry(Id(2), "More Colours")};
  }
  void TearDown() override {
    // The FxPlug flags are global as well. Clearing them here covers a test that stopped before
    // its own reset.
    SetRunningFxPlug(false, false);
    MultiColorGradientControl::m_HasCopyData = false;
    TableFilterTest::TearDown();
  }

  // Sets up the effect and gives parameter `index` a value handle holding g.
  void Start(HostedEffect& hosted) { ASSERT_EQ(hosted.dispatcher.Setup(), 0); }
  // The first call for an index allocates a handle and installs it in the host's record; later
  // calls overwrite the bytes in that same handle. Start must have run, since the record is copied
  // from the declared parameter.
  void SetValue(HostedEffect& hosted, int index, const FlatColorGradient& g) {
    // A reference, so that the new handle is kept in mValues for later calls and for Value.
    PF_Handle& value = mValues[index];
    if (value == nullptr) {
      value = hosted.host.Handles().New(sizeof g);
      PF_ParamDef record = hosted.effect.Params().Declared(index);
      record.u.arb_d.value = value;
      hosted.effect.Params().SetRecord(index, record);
    }
    std::memcpy(hosted.host.Handles().Lock(value), &g, sizeof g);
    hosted.host.Handles().Unlock(value);
  }
  // Returns a snapshot of the handle SetValue installed, so SetValue must have been called for
  // this index. Edits by the control show up here because they land in that same handle.
  FlatColorGradient Value(HostedEffect& hosted, int index) {
    FlatColorGradient g;
    std::memcpy(&g, hosted.host.Handles().Lock(mValues[index]), sizeof g);
    hosted.host.Handles().Unlock(mValues[index]);
    return g;
  }
  // Closing checks, in a fixed order: drawing objects are counted while the effect still exists,
  // leaks are looked for after teardown, and the problem list is read last so that it covers both
  // steps.
  void Finish(HostedEffect& hosted) {
    EXPECT_EQ(mRecorder.LiveObjects(), 0);
    EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
    hosted.host.CheckLeaks();
    EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  }

  testhost::EffectWindowEvents Events(int index = 1, PF_LRect frame = kFrame) {
    return {index, frame, mRecorder.Context()};
  }
  // The returned function holds the effect by reference and must not outlive it.
  testhost::EffectWindowEvents::Sender Sender(HostedEffect& hosted) {
    return [&hosted](PF_EventExtra& e) { return hosted.dispatcher.Event(e); };
  }
  // One click (press and release) at a point relative to the frame.
  testhost::GestureStep Click(HostedEffect& hosted, int32_t h, int32_t v, int32_t clicks = 1, int index = 1,
                              PF_Modifiers modifiers = 0) {
    const testhost::EffectWindowEvents events = Events(index);
    PF_EventExtra e = events.Click(events.InFrame(h, v), clicks);
    // The event builder takes no modifiers, so they are set on the finished event before it is
    // sent.
    e.u.do_click.modifiers = modifiers;
    testhost::GestureStep step;
    step.mResult = hosted.dispatcher.Event(e);
    // The control answers through the event itself, so the flags and send_drag are read after the
    // dispatch.
    step.mOutFlags = e.evt_out_flags;
    step.mSendDrag = e.u.do_click.send_drag != 0;
    return step;
  }
  static bool Handled(const testhost::GestureStep& s) { return (s.mOutFlags & PF_EO_HANDLED_EVENT) != 0; }

  testhost::DrawRecorder mRecorder;
  // Indexed by parameter number; slot 0 stays unused. A null entry means SetValue has not yet
  // given that parameter a handle.
  std::array<PF_Handle, 3> mValues{};
};

TEST_F(HostedGradient, TableMakesCollapsedGradientsHoldingTheirPresets) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted);
  // Pairs of parameter index and the preset its table row asks for in SetUp.
  for (const auto& [index, preset] : {std::pair{1, 1}, std::pair{2, 4}}) {
    SCOPED_TRACE(index);
    const PF_ParamDef def = hosted.effect.Params().Declared(index);
    EXPECT_EQ(def.param_type, PF_Param_ARBITRARY_DATA);
    EXPECT_EQ(def.ui_width, 400);
    EXPECT_EQ(def.ui_height, 73);
    EXPECT_NE(def.flags & PF_ParamFlag_START_COLLAPSED, 0);
    EXPECT_EQ(def.u.arb_d.id, index);
    ASSERT_NE(def.u.arb_d.dephault, nullptr);
    // The record's full size: a 4-byte count and 32 slots of 20 bytes, 4 + 640 = 644. Flattened
    // data in the tests below uses the same size.
    ASSERT_EQ(hosted.host.Handles().Size(def.u.arb_d.dephault), 644u);
    FlatColorGradient stored;
    std::memcpy(&stored, hosted.host.Handles().Lock(def.u.arb_d.dephault), sizeof stored);
    hosted.host.Handles().Unlock(def.u.arb_d.dephault);
    EXPECT_TRUE(Same(stored, Preset(preset)));
    // The host's own value starts as a copy of the default.
    const PF_ParamDef record = hosted.effect.Params().ValueAt(index, 0);
    ASSERT_NE(record.u.arb_d.value, nullptr);
    // Clicks change a value inside its handle, so a value sharing the default's handle would
    // change the default too.
    EXPECT_NE(record.u.arb_d.value, def.u.arb_d.dephault);
  }
  Finish(hosted);
}

TEST_F(HostedGradient, ClicksInTheBarAddAStopWithoutChangingTheLook) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted);
  const FlatColorGradient start = Preset(0);
  SetValue(hosted, 1, start);
  EXPECT_FALSE(Handled(Click(hosted, 10, 20)));  // c = 0 lies outside the bar
  EXPECT_TRUE(Same(Value(hosted, 1), start));

  // One pixel further right is column 1, so the new stop belongs at 1 / 300.
  const testhost::GestureStep step = Click(hosted, 11, 20);
  EXPECT_TRUE(Handled(step));
  EXPECT_FALSE(step.mSendDrag);
  const FlatColorGradient added = Value(hosted, 1);
  ASSERT_EQ(added.count, 3);
  EXPECT_EQ(added.stops[1].position, 1.0f / kBar);
  // Samples 21 places from 0 to 1. The added stop takes the colour the gradient already had at its
  // position, so the blend on both sides stays the same. Comparing red is enough because this
  // preset runs from white to black.
  for (int k = 0; k <= 20; ++k) {
    const Color a = added.GetColorAtPosition(k / 20.0f), b = start.GetColorAtPosition(k / 20.0f);
    EXPECT_NEAR(a.r, b.r, 1e-5f) << k;
  }

  // A full gradient gains no stop from a click beyond its last one.
  FlatColorGradient full;
  full.count = 0;
  // Puts 31 stops in the left half of the bar, the last at 30 / 62, about 0.48. The click below at
  // column 280 is position 0.93, well past it.
  for (int i = 0; i < 31; ++i) full.stops[full.count++] = {{i / 31.0f, 0, 0, 1}, i / 62.0f};
  SetValue(hosted, 1, full);
  EXPECT_TRUE(Handled(Click(hosted, 10 + 280, 20)));
  const FlatColorGradient after = Value(hosted, 1);
  EXPECT_EQ(after.count, 31);
  // Compares the count and the 31 used stops, 4 + 620 bytes, and leaves the final spare slot out.
  EXPECT_EQ(std::memcmp(&after, &full, 4 + 31 * 20), 0);
  Finish(hosted);
}

TEST_F(HostedGradient, MarkersAreDraggedRemovedAndRecoloured) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted);
  // Markers at columns 30 and 45: closer than 18 pixels, the earlier is picked.
  SetValue(hosted, 1, Stops({{0.1f, {1, 0, 0, 1}}, {0.15f, {0, 1, 0, 1}}, {0.5f, {0, 0, 1, 1}}}));
  const testhost::EffectWindowEvents events = Events();
  // The press at column 38 is 8 pixels from the red marker and 7 from the green one, yet red is
  // taken: order decides, not distance. Column 200 is position 0.67, past blue at 0.5, and column
  // 400 lies beyond the end. The drag has to keep hold of the red stop while its slot changes from
  // 0 to 2.
  const auto steps = events.PlayGesture(
      Sender(hosted), {events.InFrame(10 + 38, 38), events.InFrame(10 + 200, 38), events.InFrame(10 + 400, 38)});
  ASSERT_GE(steps.size(), 3u);
  EXPECT_TRUE(steps[0].mSendDrag);
  FlatColorGradient dragged = Value(hosted, 1);
  // The red stop went past both neighbours and was pinned at 1 beyond the bar's end.
  EXPECT_EQ(dragged.stops[2].color.r, 1.0f);
  EXPECT_EQ(dragged.stops[2].position, 1.0f);
  EXPECT_EQ(dragged.stops[0].color.g, 1.0f);

  // Picks the red stop up again at column 300, where the first drag left it, and takes it back
  // past both neighbours to beyond the left end.
  events.PlayGesture(Sender(hosted), {events.InFrame(10 + 300, 38), events.InFrame(10 - 50, 38)});
  dragged = Value(hosted, 1);
  EXPECT_EQ(dragged.stops[0].color.r, 1.0f);
  EXPECT_EQ(dragged.stops[0].position, 0.0f);

  // Command- or shift-click removes a stop, never the last one.
  for (PF_Modifiers m : {PF_Modifiers(0x100), PF_Modifiers(0x200)}) {
    SetValue(hosted, 1, Stops({{0.5f, {0, 0, 1, 1}}}));
    // The click counts as handled even though the only stop has to stay.
    EXPECT_TRUE(Handled(Click(hosted, 10 + 150, 38, 1, 1, m)));
    EXPECT_EQ(Value(hosted, 1).count, 1);
  }
  SetValue(hosted, 1, Stops({{0.2f, {1, 0, 0, 1}}, {0.5f, {0, 0, 1, 1}}}));
  // Column 60 is the red stop at 0.2. Once it is gone, blue moves down into slot 0.
  EXPECT_TRUE(Handled(Click(hosted, 10 + 60, 38, 1, 1, 0x100)));
  EXPECT_EQ(Value(hosted, 1).count, 1);
  EXPECT_EQ(Value(hosted, 1).stops[0].color.b, 1.0f);

  // A double click asks the host's picker; a refusal leaves the stop.
  hosted.host.SetColorPickerAnswer(std::nullopt);
  // A refused picker leaves the click unhandled, unlike the refused removal above.
  EXPECT_FALSE(Handled(Click(hosted, 10 + 150, 38, 2)));
  EXPECT_EQ(hosted.host.LastColorPickerTitle(), "Change Gradient Color");
  EXPECT_EQ(Value(hosted, 1).stops[0].color.b, 1.0f);
  // PF_PixelFloat lists alpha first, so this is alpha 0.5, red 2, green 0.25 and blue 0. Red above
  // 1 must reach the stop without being clamped.
  hosted.host.SetColorPickerAnswer(PF_PixelFloat{0.5f, 2.0f, 0.25f, 0.0f});
  EXPECT_TRUE(Handled(Click(hosted, 10 + 150, 38, 2)));
  const Color picked = Value(hosted, 1).stops[0].color;
  EXPECT_EQ(picked.r, 2.0f);
  EXPECT_EQ(picked.g, 0.25f);
  EXPECT_EQ(picked.a, 0.5f);
  Finish(hosted);
}

TEST_F(HostedGradient, ButtonsSwatchesAndTheSharedClipboard) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted);
  FlatColorGradient mine = Stops({{0.0f, {0.2f, 0.4f, 0.6f, 1}}, {0.25f, {1, 1, 1, 0.5f}}, {1.0f, {0, 0, 0, 1}}});
  mine.stops[30].position = 42.0f;  // beyond the count, still copied
  SetValue(hosted, 1, mine);
  SetValue(hosted, 2, Preset(0));

  // With a 300-pixel bar the swatch column covers the paste button but for its first columns.
  EXPECT_FALSE(Handled(Click(hosted, 10 + 310, 56, 1, 2)));  // paste before any copy
  // Copying from parameter 1 fills the static clipboard, which is what lets the control of
  // parameter 2 paste it.
  EXPECT_TRUE(Handled(Click(hosted, 10 + 280, 56, 1, 1)));   // copy
  EXPECT_TRUE(MultiColorGradientControl::m_HasCopyData);
  EXPECT_TRUE(Handled(Click(hosted, 10 + 310, 56, 1, 2)));   // paste into the other control
  EXPECT_TRUE(Same(Value(hosted, 2), mine));

  // Each button works on what the previous click left, so the expected gradients are chained in
  // the same order as the clicks. They are computed with the gradient's own methods: the test
  // checks which operation and amount a button applies, not the arithmetic.
  FlatColorGradient flipped = mine;
  flipped.Invert();
  EXPECT_TRUE(Handled(Click(hosted, 10 + 60, 56)));
  EXPECT_TRUE(Same(Value(hosted, 1), flipped));
  FlatColorGradient brighter = flipped;
  brighter.Brighten(0.05f);
  EXPECT_TRUE(Handled(Click(hosted, 10 + 100, 56)));
  EXPECT_TRUE(Same(Value(hosted, 1), brighter));
  FlatColorGradient darker = brighter;
  // Computed from the brighter gradient and not taken to be the flipped one again, since adding
  // and subtracting 0.05 in floats need not cancel exactly.
  darker.Brighten(-0.05f);
  EXPECT_TRUE(Handled(Click(hosted, 10 + 150, 56)));
  EXPECT_TRUE(Same(Value(hosted, 1), darker));
  FlatColorGradient contrasted = darker;
  contrasted.Contrast(0.05f);
  EXPECT_TRUE(Handled(Click(hosted, 10 + 200, 56)));
  EXPECT_TRUE(Same(Value(hosted, 1), contrasted));
  EXPECT_FALSE(Handled(Click(hosted, 10 + 245, 56)));  // between the button groups

  // Swatch row 5 (v 60..67) sets preset 5.
  EXPECT_TRUE(Handled(Click(hosted, 10 + kBar + 30, 63)));
  FlatColorGradient expected = Value(hosted, 1);
  // Two properties of the preset are enough to show that the swatch replaced the contrasted
  // gradient, which had three stops.
  EXPECT_EQ(expected.count, 2);
  EXPECT_EQ(expected.stops[0].position, 0.2f);
  EXPECT_FALSE(Handled(Click(hosted, 10 + kBar + 30, 19)));  // between rows

  // Random gradients: the seed set to 0 gives four stops from the C generator's sequence.
  MultiColorGradientControl::sRandomSeed = 0;
  MultiColorGradientControl::sRandomSeeded = true;
  EXPECT_TRUE(Handled(Click(hosted, 10 + 20, 56)));
  const FlatColorGradient random = Value(hosted, 1);
  ASSERT_EQ(random.count, 4);
  // The comparisons are exact, so positions are built as multiples of the rounded third, and
  // colours by multiplying with 1 / 32767. Dividing by 32767 instead could differ in the last bit.
  // The first red is 5758 / 32767, about 0.176.
  const float third = 1.0f / 3.0f;
  EXPECT_EQ(random.stops[1].position, third);
  EXPECT_EQ(random.stops[2].position, 2 * third);
  EXPECT_EQ(random.stops[3].position, 3 * third);
  EXPECT_EQ(random.stops[0].color.r, 5758 * (1.0f / 32767.0f));
  EXPECT_EQ(random.stops[0].color.g, 10113 * (1.0f / 32767.0f));
  EXPECT_EQ(random.stops[0].color.b, 17515 * (1.0f / 32767.0f));
  EXPECT_EQ(random.stops[0].color.a, 1.0f);
  EXPECT_EQ(MultiColorGradientControl::sRandomSeed, 1);
  // Each click moves the seed on by one, so repeated clicks do not restart the same sequence.
  Click(hosted, 10 + 20, 56);
  EXPECT_EQ(MultiColorGradientControl::sRandomSeed, 2);
  Finish(hosted);
}

TEST_F(HostedGradient, TheHostsArbitraryCallsReachTheControl) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted);
  testhost::HandleTable& handles = hosted.host.Handles();
  // Takes the request by value: setting the id changes the copy, while the result pointers inside
  // still lead to the test's own variables. The id equals the parameter index, as the first test
  // checks.
  auto call = [&](PF_ArbParamsExtra request) {
    request.id = 1;
    EXPECT_EQ(hosted.dispatcher.Arbitrary(request), 0);
  };
  auto read = [&](PF_Handle h) {
    FlatColorGradient g;
    std::memcpy(&g, handles.Lock(h), sizeof g);
    handles.Unlock(h);
    return g;
  };
  PF_ArbParamsExtra request{};
  PF_ArbitraryH made = nullptr;
  request.which_function = PF_Arbitrary_NEW_FUNC;
  request.u.new_func.result = &made;
  call(request);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(Same(read(made), Preset(1)));

  // Starts from preset 3, unlike the parameter's default preset 1, so a record that was replaced
  // can be told from one that was kept.
  FlatColorGradient damaged = Preset(3);
  std::vector<FlatColorGradient> records(4, damaged);
  // One more than the 31 stops a full gradient holds, so this is the smallest count that gets
  // rejected.
  records[0].count = 32;
  records[1].count = 1000;
  records[2].stops[1].color.r = std::numeric_limits<float>::quiet_NaN();
  records[3].count = -3;
  std::vector<PF_ArbitraryH> restored(records.size(), nullptr);
  for (size_t i = 0; i < records.size(); ++i) {
    // Clears the union, so nothing from the previous call is left in the request.
    request = {};
    request.which_function = PF_Arbitrary_UNFLATTEN_FUNC;
    request.u.unflatten_func = {644, &records[i], &restored[i]};
    call(request);
    ASSERT_NE(restored[i], nullptr);
  }
  // A count above the limit or a NaN colour makes the control drop the whole record and hand back
  // its default. The call still reports success, and a usable handle comes back.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Same(read(restored[i]), Preset(1))) << i;
  // A negative count is not among the rejected cases and comes back as stored.
  EXPECT_EQ(read(restored[3]).count, -3);
  PF_ArbitraryH shortOne = nullptr;
  request = {};
  request.which_function = PF_Arbitrary_UNFLATTEN_FUNC;
  // One byte short of a full record: the call returns 0 but makes no handle.
  request.u.unflatten_func = {643, &damaged, &shortOne};
  call(request);
  EXPECT_EQ(shortOne, nullptr);

  // Starts at a value that is neither expected answer, so a comparison that writes nothing fails
  // the check.
  int32_t result = -1;
  request = {};
  request.which_function = PF_Arbitrary_COMPARE_FUNC;
  request.u.compare_func = {made, made, &result};
  call(request);
  EXPECT_EQ(result, 0);
  FlatColorGradient alpha = Preset(1);
  alpha.stops[2].color.a = 0.5f;
  PF_ArbitraryH other = handles.New(644);
  std::memcpy(handles.Lock(other), &alpha, 644);
  handles.Unlock(other);
  request.u.compare_func = {made, other, &result};
  call(request);
  // Zero means equal and 3 means not equal. A difference in one stop's alpha is enough.
  EXPECT_EQ(result, 3);

  std::vector<char> flat(644);
  request = {};
  request.which_function = PF_Arbitrary_FLATTEN_FUNC;
  request.u.flatten_func = {other, 644, flat.data()};
  call(request);
  EXPECT_EQ(std::memcmp(flat.data(), &alpha, 644), 0);

  // The handles made for these calls belong to the caller and have to be gone before Finish looks
  // for leaks.
  for (PF_ArbitraryH h : restored) handles.Dispose(h);
  for (PF_ArbitraryH h : {made, other}) handles.Dispose(h);
  Finish(hosted);
}

TEST_F(HostedGradient, KeyFramesBlendThroughTheControlsInterpolation) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  Start(hosted);
  testhost::ParamStore& params = hosted.effect.Params();
  testhost::HandleTable& handles = hosted.host.Handles();
  const FlatColorGradient whiteBlack = Stops({{0, {1, 1, 1, 1}}, {1, {0, 0, 0, 1}}});
  const FlatColorGradient blackWhite = Stops({{0, {0, 0, 0, 1}}, {1, {1, 1, 1, 1}}});
  std::vector<PF_Handle> keys;
  // Gives every key frame a handle of its own, because a shared one would make both times hold the
  // same gradient. The handles are remembered so that the keys can be read again after the blend.
  auto key = [&](const FlatColorGradient& g, int32_t time) {
    PF_ParamDef record = params.Declared(1);
    record.u.arb_d.value = handles.New(sizeof g);
    keys.push_back(record.u.arb_d.value);
    std::memcpy(handles.Lock(record.u.arb_d.value), &g, sizeof g);
    handles.Unlock(record.u.arb_d.value);
    params.SetRecord(1, record, time);
  };
  key(whiteBlack, 0);
  key(blackWhite, 2400);
  // Time 1200 is halfway between the keys, so white against black gives 0.5 at each stop.
  const PF_ParamDef between = params.ValueAt(1, 1200);
  ASSERT_NE(between.u.arb_d.value, nullptr);
  FlatColorGradient mid;
  std::memcpy(&mid, handles.Lock(between.u.arb_d.value), sizeof mid);
  handles.Unlock(between.u.arb_d.value);
  for (int i = 0; i < mid.count; ++i) EXPECT_NEAR(mid.stops[i].color.g, 0.5f, 1e-5f) << i;
  FlatColorGradient first, second;
  std::memcpy(&first, handles.Lock(keys[0]), sizeof first);
  handles.Unlock(keys[0]);
  std::memcpy(&second, handles.Lock(keys[1]), sizeof second);
  handles.Unlock(keys[1]);
  // The blend must go into a separate handle; writing into a key's handle would change the
  // animation itself.
  EXPECT_TRUE(Same(first, whiteBlack));
  EXPECT_TRUE(Same(second, blackWhite));
  Finish(hosted);
}

// Pixels of the recorded drawing, relative to the frame.
struct Raster {
  std::vector<uint8_t> bytes;
  int32_t width;
  std::array<int, 3> At(int32_t h, int32_t v) const {
    const uint8_t* p = &bytes[(size_t(v) * width + h) * 4];
    return {p[0], p[1], p[2]};
  }
};
// Turns a 16-bit colour component into the 8-bit value expected in the raster, rounding to
// nearest: 32767 gives 127.5 less a trace, so 127, and 29490 gives 114.7, so 115.
int Byte(int c) { return int(std::lround(c / 65535.0 * 255.0)); }
std::array<int, 3> Grey(int c) { return {Byte(c), Byte(c), Byte(c)}; }

TEST_F(HostedGradient, DrawsBarMarkersButtonsAndSwatches) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  hosted.host.SetBackgroundColor({9000, 18000, 27000});
  Start(hosted);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The last stop lies far beyond the bar, so drawing has to cope with a huge position as well as
  // with out-of-range colours. The middle stop still sits at column 150.
  SetValue(hosted, 1, Stops({{0.0f, {2, -1, nan, 1}}, {0.5f, {0, 1, 0, 1}}, {1e30f, {0, 0, 1, 1}}}));
  PF_EventExtra draw = Events().Draw();
  EXPECT_EQ(hosted.dispatcher.Event(draw), 0);
  EXPECT_NE(draw.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
  const std::vector<DrawCall> calls = mRecorder.Calls();
  ASSERT_FALSE(calls.empty());
  int strings = 0;
  for (const DrawCall& c : calls) strings += c.mKind == DrawCall::Kind::kDrawString;
  EXPECT_EQ(strings, 6);  // no paste button before a copy

  // Wider than the 320-pixel frame, because with the shortest bar the swatches begin at h 320,
  // already outside it.
  const PF_LRect wide{kFrame.left, kFrame.top, kFrame.left + 420, kFrame.bottom};
  const Raster r{mRecorder.Rasterize(wide, {1, 1, 1, 1}), 420};
  // The first stop's colour components 2, -1 and NaN paint as 65535, 0 and 0.
  EXPECT_EQ(r.At(10, 20), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(r.At(10 + 150, 38), (std::array<int, 3>{0, 255, 0}));  // the middle marker's box
  EXPECT_EQ(r.At(10 + 150, 20), (std::array<int, 3>{0, 255, 0}));  // the bar at the middle stop
  EXPECT_EQ(r.At(20, 53), Grey(32767));                             // button 0, above its label
  EXPECT_EQ(r.At(280, 56), (std::array<int, 3>{Byte(29490), Byte(29490), Byte(39321)}));
  EXPECT_NE(r.At(318, 56), (std::array<int, 3>{Byte(29490), Byte(29490), Byte(39321)}));  // no paste button
  EXPECT_EQ(r.At(9, 50), Grey(7680));  // the square's edge
  // The bit depth in the name keeps builds of different depths from overwriting each other's
  // picture.
  mRecorder.WritePng("gradient_control_" + std::to_string(kBuildBitsPerPixel), wide, {0.5f, 0.5f, 0.5f, 1.0f});
  Finish(hosted);
}

TEST_F(HostedGradient, WideFramesLengthenTheBarAndHostsPickTheBackground) {
  struct Case {
    const char* what;
    testhost::HostProfile profile;
    bool fxPlug, fxPlug2, appSuite;
    RGBColor expected;
  };
  // The cases show which rule wins. Premiere and both FxPlug kinds use fixed greys even though the
  // App suite is there; the host's own colour appears when none of them applies, and black when
  // the suite is missing too.
  const Case cases[] = {
      {"Premiere CS3", testhost::HostProfile::Premiere(12, 4), false, false, true, {22784, 22784, 22784}},
      {"FxPlug 2", testhost::HostProfile::AfterEffects(13, 2), false, true, true, {7680, 7680, 7680}},
      {"FxPlug", testhost::HostProfile::AfterEffects(13, 2), true, false, true, {53248, 53760, 55040}},
      {"App suite", testhost::HostProfile::AfterEffects(13, 2), false, false, true, {9000, 18000, 27000}},
      {"no App suite", testhost::HostProfile::AfterEffects(13, 2), false, false, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostedEffect hosted(c.profile);
    hosted.host.SetBackgroundColor({9000, 18000, 27000});
    // Done before Setup, so the effect does not find the suite at any point.
    if (!c.appSuite) hosted.host.Suites().WithdrawAll(kPFAppSuite);
    Start(hosted);
    SetRunningFxPlug(c.fxPlug, c.fxPlug2);
    SetValue(hosted, 1, Preset(0));
    // The recorder is shared by all rounds, so drawing from the previous host has to go first.
    mRecorder.Clear();
    // The width divides into 10 + 425 + 10 + 45 + 10: margin, bar, gap, swatches, margin.
    const PF_LRect frame{20, 40, 520, 113};  // 500 wide: a 425-pixel bar
    PF_EventExtra draw = Events(1, frame).Draw();
    EXPECT_EQ(hosted.dispatcher.Event(draw), 0);
    const Raster r{mRecorder.Rasterize(frame, {1, 1, 1, 1}), 500};
    EXPECT_EQ(r.At(40, 45), (std::array<int, 3>{Byte(c.expected.red), Byte(c.expected.green), Byte(c.expected.blue)}));
    // The bar's last column shows the gradient at 424 / 425; swatch row 0 (preset 0, white to
    // black) starts at h 445 with white and ends at 489 with 44 / 45 of the way.
    const int last = Byte(int(65535 * (1 - 424 / 425.0f)));
    EXPECT_EQ(r.At(10 + 424, 20), (std::array<int, 3>{last, last, last}));
    EXPECT_EQ(r.At(445, 12), (std::array<int, 3>{255, 255, 255}));
    const int swatchEnd = Byte(int(65535 * (1 - 44 / 45.0f)));
    EXPECT_EQ(r.At(489, 12), (std::array<int, 3>{swatchEnd, swatchEnd, swatchEnd}));
    SetRunningFxPlug(false, false);
    // The handles belong to this round's host. If they were kept, SetValue would write into them
    // in the next round and would not install a value in the new host.
    mValues = {};
    Finish(hosted);
  }
}

}  // namespace
