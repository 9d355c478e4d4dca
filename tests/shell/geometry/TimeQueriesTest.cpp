// Render geometry and time queries of the filter object, by host and by record.
#include <gtest/gtest.h>

#include "shell/ShellFixture.h"
#include "shell/ShellHooks.h"
#include "shell/geometry/TimeQueries.h"
#include "shell/render/SmartFxData.h"

using namespace shelltest;

namespace {

// Each test fills a TestCall with host values, starts a filter on it and compares the filter's
// answers. Several tests change call.in after the start and expect new answers, so these queries
// read the live record and not a copy. The popup's choice reaches the filter through the
// PopupChoice hook, which returns this variable at the moment it is asked.
int gPopupChoice = -1;
int PopupChoice(FilterShell&) { return gPopupChoice; }

// A filter that shows the Combustion field-rendering popup.
class FieldPopupFilter : public ScriptedFilter {
 public:
  bool HasCombustionFieldRenderingControl() const override { return true; }
  bool HasHiddenCombustionFieldRenderingControl() const override { return false; }
};

class TimeQueries : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ShellHooks hooks;
    hooks.combustionFieldRenderingChoice = &PopupChoice;
    InstallShellHooks(hooks);
    gPopupChoice = -1;
  }
  void TearDown() override {
    InstallShellHooks(ShellHooks{});
    ShellFixture::TearDown();
  }
  static void Start(FilterShell& filter, TestCall& call, PF_Cmd cmd) {
    // Host identification is kept outside the filter, so it is reset before Initialize; otherwise
    // a test that switches applications could still get the previous one.
    ResetHostIdentification();
    filter.Initialize(cmd, &call.in, &call.out, call.params, &call.output, nullptr);
  }
};

TEST_F(TimeQueries, TimeStepIsTheHostsOutsideCombustionRendersAndNeverZero) {
  struct Case {
    uint32_t appl;
    PF_Cmd cmd;
    int32_t step;
    long expected;
  };
  const Case cases[] = {
      {PF_APPL_ID_AFTER_EFFECTS, PF_Cmd_RENDER, 100, 100}, {PF_APPL_ID_AFTER_EFFECTS, PF_Cmd_RENDER, 0, 1},
      {PF_APPL_ID_COMBUSTION, PF_Cmd_FRAME_SETUP, 100, 100}, {PF_APPL_ID_COMBUSTION, PF_Cmd_EVENT, 0, 1},
  };
  for (const Case& c : cases) {
    FieldPopupFilter filter;
    TestCall call(c.appl);
    call.in.time_step = c.step;
    Start(filter, call, c.cmd);
    // Fields are on in every case, which in a Combustion render would halve 100 to 50. The
    // expected 100 shows that the popup has no say here.
    gPopupChoice = kCombustionFieldsOn;
    EXPECT_EQ(filter.GetTimeStep(true), c.expected);
  }
}

TEST_F(TimeQueries, CombustionFieldPopupDecidesTheStep) {
  struct Case {
    int choice;
    uint32_t timeScale;
    int32_t step;
    bool useField;
    long expected;
  };
  const Case cases[] = {
      {kCombustionFieldsVideoFrameRates, 2997, 100, true, 50},  // 29.97 fps
      {kCombustionFieldsVideoFrameRates, 2400, 100, true, 100},  // 24 fps
      {kCombustionFieldsVideoFrameRates, 2500, 100, true, 50},   // 25 fps
      {kCombustionFieldsOn, 2400, 100, true, 50},
      {kCombustionFieldsOn, 2400, 1, true, 1},  // half of 1 stays 1
      {kCombustionFieldsOff, 2997, 100, true, 100},
      {kCombustionFieldsOn, 2400, 100, false, 100},
      {-1, 3000, 100, true, 50},  // hidden popup: 30 fps halves
  };
  for (const Case& c : cases) {
    FieldPopupFilter filter;
    TestCall call(PF_APPL_ID_COMBUSTION);
    call.in.time_scale = c.timeScale;
    call.in.time_step = c.step;
    // The local step stays at 100, so the rates in the table are the scale divided by 100: 2997
    // gives 29.97 fps, also in the row whose time_step is 1.
    call.in.local_time_step = 100;
    Start(filter, call, PF_Cmd_RENDER);
    gPopupChoice = c.choice;
    EXPECT_EQ(filter.GetTimeStep(c.useField), c.expected) << "choice " << c.choice << " scale " << c.timeScale;
  }
}

TEST_F(TimeQueries, TimesForInterpolation) {
  ScriptedFilter filter;
  TestCall call;
  call.in.time_scale = 100;
  call.in.time_step = 5;
  Start(filter, call, PF_Cmd_RENDER);
  long before = 0, after = 0, rest = 0;
  // 1.02 at a scale of 100 is time 102. With steps of 5 it lies between 100 and 105, 2 past the
  // earlier one.
  filter.GetTimesForInterpolation(1.02f, before, after, rest);
  EXPECT_EQ(before, 100);
  EXPECT_EQ(after, 105);
  EXPECT_EQ(rest, 2);
  // A step of 0 would divide by zero: it counts as 1.
  SplitTimeAtSteps(7, 0, before, after, rest);
  EXPECT_EQ(before, 7);
  EXPECT_EQ(after, 8);
  EXPECT_EQ(rest, 0);
}

TEST_F(TimeQueries, PercentDoneDividesByAtLeastOne) {
  ScriptedFilter filter;
  TestCall call(PF_APPL_ID_PREMIERE);
  call.in.total_time = 0;
  call.in.current_time = 3;
  Start(filter, call, PF_Cmd_RENDER);
  // With false as first argument the time is the record's 3, not the 0 passed in; a total of 0
  // counts as 1, so 3 / 1 is 300 percent.
  EXPECT_FLOAT_EQ(filter.GetPercentDone(false, 0, false), 300.0f);
  call.in.total_time = 400;
  // With true the time passed in counts: 100 / 400 is 25 percent.
  EXPECT_FLOAT_EQ(filter.GetPercentDone(true, 100, false), 25.0f);
  call.in.local_time_step = 200;  // Premiere without a field: not doubled
  EXPECT_FLOAT_EQ(filter.GetPercentDone(true, 100, true), 50.0f);
  // Starting at -1 shows that both values are written, the start of 0 included.
  double start = -1, duration = -1;
  filter.GetLayerVisibilityInfo(&start, &duration);
  EXPECT_DOUBLE_EQ(start, 0.0);
  EXPECT_DOUBLE_EQ(duration, 400.0 / 3000.0);
}

TEST_F(TimeQueries, GeometryGuardsZeroDenominatorsAndFields) {
  ScriptedFilter filter;
  TestCall call;
  call.in.pixel_aspect_ratio = {3, 0};
  call.in.downsample_x = {1, 0};
  Start(filter, call, PF_Cmd_RENDER);
  EXPECT_FLOAT_EQ(filter.GetPixelAspect(), 1.0f);
  int xn = 7, yn = 7;
  unsigned xd = 7, yd = 7;
  EXPECT_FALSE(filter.GetDownsampleRatios(&xn, &xd, &yn, &yd));
  // The sum is 4 when each of the four values is 1; values left untouched would add up to 28.
  EXPECT_EQ(xn + yn + static_cast<int>(xd + yd), 4);
  call.in.pixel_aspect_ratio = {2, 1};
  EXPECT_FLOAT_EQ(filter.GetPixelAspect(), 2.0f);
  // The override wins over the record, whose aspect is still 2.
  filter.SetSquarePixelOverride(true);
  EXPECT_FLOAT_EQ(filter.GetPixelAspect(), 1.0f);
  call.in.field = PF_Field_UPPER;
  // With a field set, true gives the height of the whole frame, 480, and false that of one field,
  // half as much.
  EXPECT_EQ(filter.FullResPixelHeight(true), 480);
  EXPECT_EQ(filter.FullResPixelHeight(false), 240);
  call.in.output_origin_x = 12;
  call.in.output_origin_y = -3;
  EXPECT_EQ(filter.ExtentOriginOffset(), std::make_pair(12, -3));
}

TEST_F(TimeQueries, PremiereEventsReportFullResolution) {
  ScriptedFilter filter;
  TestCall call(PF_APPL_ID_PREMIERE, 13, 2);
  call.in.width = 360;
  call.in.downsample_x = {1, 2};
  call.in.downsample_y = {1, 2};
  Start(filter, call, PF_Cmd_EVENT);
  // The record's width is already scaled down by 1/2, so 360 is taken back to 720.
  EXPECT_EQ(filter.FullResPixelWidth(), 720);
}

TEST_F(TimeQueries, SmartRendersTakeTheOriginOfThePreRender) {
  ScriptedFilter filter;
  TestCall call;
  SmartFxData data;
  data.frameOriginX = 20;
  data.frameOriginY = 21;
  PF_SmartRenderInput input{};
  input.pre_render_data = &data;
  PF_SmartRenderExtra extra{};
  extra.input = &input;
  // Differs from the 20 in the pre-render data, so an answer taken from the record would show.
  call.in.output_origin_x = 5;
  ResetHostIdentification();
  filter.Initialize(PF_Cmd_SMART_RENDER, &call.in, &call.out, call.params, &call.output, &extra);
  EXPECT_EQ(filter.ExtentOriginOffset(), std::make_pair(20, 21));
  // The pointer is followed at each query. Without pre-render data the origin is 0, 0 and does not
  // fall back on the record's 5.
  input.pre_render_data = nullptr;
  EXPECT_EQ(filter.ExtentOriginOffset(), std::make_pair(0, 0));
}

TEST_F(TimeQueries, FieldRenderingInTimeWhenAFrameSpansTwoSteps) {
  ScriptedFilter filter;
  TestCall call;
  // The frame lasts 200 and a step 100, so two steps fit in it. With a frame of 100 just one fits,
  // and the answer turns false.
  call.in.local_time_step = 200;
  call.in.time_step = 100;
  Start(filter, call, PF_Cmd_RENDER);
  EXPECT_TRUE(filter.GetFieldRenderingInTime(false, true));
  call.in.local_time_step = 100;
  EXPECT_FALSE(filter.GetFieldRenderingInTime(false, true));
}

}  // namespace
