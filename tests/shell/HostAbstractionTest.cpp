// The host abstraction renderers talk to: Host's computed defaults, the effect-host object's
// answers from the call, progress with its latch and the job-queue short cut, and the
// throttled progress reporter.
#include <gtest/gtest.h>

#include <vector>

#include "image/PixWorld.h"
#include "platform/streams/LException.h"
#include "shell/ShellFixture.h"
#include "host/HostDependent.h"
#include "host/HostErrors.h"
#include "shell/host/AEHost.h"
#include "shell/host/ProgressReporter.h"

using namespace shelltest;

namespace {

// An editor host with a chosen aspect that records every progress report.
class RecordingHost : public AEHost {
 public:
  // The shell pointer is only handed on to AEHost. Tests that need no filter pass null, and the
  // aspect answers come from the two stored numbers.
  RecordingHost(FilterShell* shell, float x, float y) : AEHost(shell), mX(x), mY(y) {}
  float GetAspectX() override { return mX; }
  float GetAspectY() override { return mY; }
  bool CanChangeDuration() override { return mCanChange; }
  bool ProgressReport(int done, int total, bool fromJob) override {
    reports.push_back({done, total, fromJob});
    // The size is compared after the push, so with stopAfter = 2 the first two reports answer
    // false and the third answers true. The default of -1 never asks for a stop.
    return stopAfter >= 0 && static_cast<int>(reports.size()) > stopAfter;
  }
  struct Report {
    int done, total;
    bool fromJob;
  };
  std::vector<Report> reports;
  int stopAfter = -1;
  bool mCanChange = false;

 private:
  float mX, mY;
};

TEST(Host, PixelAspectFromTheAspectSize) {
  RecordingHost square(nullptr, 640, 480);
  // The qualified call runs Host's own calculation even if a derived class overrides it. A 640 by
  // 480 frame already has the 4:3 shape, which gives square pixels.
  EXPECT_EQ(square.Host::GetPixelAspect(), 1.0f);
  RecordingHost ntsc(nullptr, 720, 486);
  // Dividing 4/3 by 720/486 gives 0.9, so the pixel aspect is what stretches the frame back to
  // 4:3.
  EXPECT_NEAR(ntsc.Host::GetPixelAspect(), 0.9f, 1e-6f);
}

TEST(Host, TotalAndPart) {
  RecordingHost host(nullptr, 640, 480);
  // CanChangeDuration still answers false here, so the new total is refused and the 30 steps stay.
  EXPECT_FALSE(host.SetTotal(100));
  EXPECT_EQ(host.GetTotalSteps(), 30);
  host.mCanChange = true;
  // A total of 0 is answered with true and yet leaves 30 in place. The result says that the
  // duration may change, not that the number was stored.
  EXPECT_TRUE(host.SetTotal(0));
  EXPECT_EQ(host.GetTotalSteps(), 30);
  EXPECT_TRUE(host.SetTotal(50));
  host.SetPart(25, 0);
  // Part 25 of the 50 steps set just before gives 0.5.
  EXPECT_FLOAT_EQ(host.GetPartFraction(), 0.5f);
  AEHost plain(nullptr);
  EXPECT_FALSE(plain.SetTotal(10));
  EXPECT_EQ(plain.GetTotalSteps(), 30);
}

TEST(Host, MemoryAlertStatusAndDestination) {
  AEHost host(nullptr);
  EXPECT_EQ(host.GetMemoryAlertStatus(), 0);
  host.PostMemoryAlert();
  EXPECT_EQ(host.GetMemoryAlertStatus(), 1);
  host.ClearMemoryAlertStatus();
  EXPECT_EQ(host.GetMemoryAlertStatus(), 0);
  // Starting from ones shows that the zeros below were really written. Without a destination the
  // rect is emptied, and the same pointer comes back.
  Rect r{1, 1, 1, 1};
  EXPECT_EQ(host.GetDestFrameSize(&r), &r);
  EXPECT_EQ(r.bottom, 0);
  EXPECT_EQ(r.right, 0);
  // ShortRect lists top, left, bottom, right, so 240 is the height and 320 the width.
  host.SetDestination(std::make_shared<PixWorld>(ShortRect{0, 0, 240, 320}));
  host.GetDestFrameSize(&r);
  EXPECT_EQ(r.bottom, 240);
  EXPECT_EQ(r.right, 320);
  EXPECT_EQ(host.GetDestRect().bottom, 240);
}

using AEHostAnswers = ShellFixture;

TEST_F(AEHostAnswers, FromTheFilterAndItsCall) {
  TestCall call;
  // Neither the upper nor the lower field has this value, so the video format falls through to
  // 'NONE'.
  call.in.field = 3;
  call.in.quality = PF_Quality_LO;
  call.in.time_scale = 3000;
  // A negative step means time runs backwards. The rate drops the sign: 3000 / 100 = 30.
  call.in.local_time_step = -100;
  ScriptedFilter filter;
  filter.Initialize(PF_Cmd_RENDER, &call.in, &call.out, call.params, &call.output, nullptr);
  AEHost host(&filter);
  EXPECT_EQ(host.GetVideoFormat(), AESDK_FOURCC('N', 'O', 'N', 'E'));
  // The filter keeps a pointer to this record, so a change made after Initialize shows in the
  // host's next answer.
  call.in.field = PF_Field_LOWER;
  EXPECT_EQ(host.GetVideoFormat(), AESDK_FOURCC('F', 'l', 'd', '2'));
  EXPECT_TRUE(host.IsField2());
  EXPECT_EQ(host.GetFieldRenderMode(), 0);
  EXPECT_FLOAT_EQ(host.GetFPS(), 30.0f);
  // A step of 0 cannot be a divisor, and the rate must still come out as 30.
  call.in.local_time_step = 0;
  EXPECT_FLOAT_EQ(host.GetFPS(), 30.0f);
  EXPECT_TRUE(host.IsDraftMode());
  EXPECT_EQ(host.GetQuality(), 1);
  EXPECT_TRUE(host.CanMP());
  EXPECT_EQ(host.NumSources(), 0);
  EXPECT_EQ(host.GetDefInterpolation(), 4);
  EXPECT_EQ(host.GetTotal(), 1);
  EXPECT_EQ(host.GetReadHandle(), nullptr);
  EXPECT_FLOAT_EQ(host.GetAspectX(), 320.0f);
  // A host without a filter has to answer these questions without reaching through the null
  // pointer.
  AEHost lone(nullptr);
  EXPECT_FALSE(lone.CanMP());
  EXPECT_EQ(lone.NumSources(), 0);
}

TEST_F(AEHostAnswers, AStopIsLatchedAndAnsweredWithoutAskingTheHostAgain) {
  TestCall call;
  ScriptedFilter filter;
  filter.Initialize(PF_Cmd_RENDER, &call.in, &call.out, call.params, &call.output, nullptr);
  AEHost host(&filter);
  EXPECT_FALSE(host.ProgressReport(1, 10, false));
  EXPECT_EQ(Counters().progressCalls.load(), 1);
  // The callback now answers 1, but the error kept in the filter and the host is
  // PF_Interrupt_CANCEL, not the raw answer.
  Counters().stopAnswer = 1;
  EXPECT_TRUE(host.ProgressReport(2, 10, false));
  EXPECT_EQ(filter.GetErrorStatus(), PF_Interrupt_CANCEL);
  // The host takes its stop back, yet the third report still answers true and the call count stays
  // at 2. Code that has begun to unwind therefore never sees the render resume.
  Counters().stopAnswer = 0;
  EXPECT_TRUE(host.ProgressReport(3, 10, false));
  EXPECT_EQ(Counters().progressCalls.load(), 2);
  EXPECT_EQ(host.GetStoredError(), PF_Interrupt_CANCEL);
}

TEST_F(AEHostAnswers, OutsideRenderingTheShellNeverAsksTheHost) {
  TestCall call;
  Counters().stopAnswer = 1;
  // The stop answer is already set, so a single call to the host under one of these commands would
  // show both as a non-zero result and in the counters.
  for (PF_Cmd cmd : {PF_Cmd_EVENT, PF_Cmd_FRAME_SETUP, PF_Cmd_SMART_PRE_RENDER}) {
    ScriptedFilter filter;
    filter.Initialize(cmd, &call.in, &call.out, call.params, &call.output, nullptr);
    EXPECT_EQ(filter.ProgressReport(1, 2, true), 0);
  }
  EXPECT_EQ(Counters().progressCalls.load() + Counters().abortCalls.load(), 0);
  ScriptedFilter smart;
  smart.Initialize(PF_Cmd_SMART_RENDER, &call.in, &call.out, call.params, &call.output, nullptr);
  EXPECT_EQ(smart.ProgressReport(1, 0, false), PF_Interrupt_CANCEL);  // total 0 asks abort only
  EXPECT_EQ(Counters().abortCalls.load(), 1);
  EXPECT_EQ(smart.GetErrorStatus(), 0);  // not latched
}

// These live at namespace scope so that the lambdas below can read them without capturing
// anything.
bool sWorker = false, sOutstanding = false, sInterrupt = false;

TEST_F(AEHostAnswers, JobsReadTheInterruptFlagWithoutAHostCall) {
  SetJobQueueState(JobQueueState{[] { return sWorker; }, [] { return sOutstanding; }, [] { return sInterrupt; }});
  TestCall call;
  ScriptedFilter filter;
  filter.Initialize(PF_Cmd_RENDER, &call.in, &call.out, call.params, &call.output, nullptr);
  AEHost host(&filter);
  // On a worker thread the interrupt flag alone decides: false gives false, true gives true, and
  // both host counters stay at 0.
  sWorker = true;
  EXPECT_FALSE(host.ProgressReport(1, 2, true));
  sInterrupt = true;
  EXPECT_TRUE(host.ProgressReport(1, 2, true));
  EXPECT_EQ(Counters().progressCalls.load() + Counters().abortCalls.load(), 0);
  // The host thread waiting on outstanding jobs reaches only the abort check.
  sWorker = false;
  // Now the caller is no worker but jobs are still out. Although the total is 2, the progress
  // callback is skipped and abort is asked once.
  sOutstanding = true;
  sInterrupt = false;
  EXPECT_FALSE(host.ProgressReport(1, 2, false));
  EXPECT_EQ(Counters().abortCalls.load(), 1);
  EXPECT_EQ(Counters().progressCalls.load(), 0);
  // The hooks and the flags outlive this test, so both are put back for the tests that follow.
  SetJobQueueState(JobQueueState{});
  sOutstanding = false;
}

TEST_F(AEHostAnswers, ReportErrorPostsTheMessageOfTheStoredError) {
  TestCall call;
  ScriptedFilter filter;
  filter.Initialize(PF_Cmd_RENDER, &call.in, &call.out, call.params, &call.output, nullptr);
  AEHost host(&filter);
  EXPECT_EQ(host.ReportError(), 0);
  EXPECT_STREQ(call.out.return_msg, "");
  Counters().stopAnswer = 1;
  // The refused progress stores the error that ReportError then returns and turns into the message
  // text.
  host.ProgressReport(1, 2, false);
  EXPECT_EQ(host.ReportError(), PF_Interrupt_CANCEL);
  EXPECT_STREQ(call.out.return_msg, "Host Error. Read from bad handle.");
  // The first post blanks the message left by ReportError. The second must leave that blank alone,
  // so the empty string proves both.
  host.PostAlert(114);  // a row without text posts an empty message
  host.PostAlert(999);  // no such row: nothing
  EXPECT_STREQ(call.out.return_msg, "");
}

TEST(ProgressReporter, ReportsEveryIntervalthCall) {
  ScriptedFilter filter;
  RecordingHost host(&filter, 640, 480);
  filter.SetHostPointer(&host);
  ProgressReporter reporter(&filter, 0.0f, 1.0f, 4);
  // With an interval of 4, only calls 4 and 8 reach the host. They send 4/8 and 8/8 of 10000, that
  // is 5000 and 10000.
  for (int i = 1; i <= 8; ++i) reporter.progress(i, 8, 0.0f, 1.0f);
  ASSERT_EQ(host.reports.size(), 2u);
  EXPECT_EQ(host.reports[0].done, 5000);
  EXPECT_EQ(host.reports[1].done, 10000);
  EXPECT_EQ(host.reports[0].total, 10000);
  EXPECT_TRUE(host.reports[0].fromJob);
  // The host is destroyed before the filter because it was declared later, so the filter must let
  // go of it first.
  filter.SetHostPointer(nullptr);
}

TEST(ProgressReporter, MapsTheSubRangeAndThrowsOnStop) {
  ScriptedFilter filter;
  RecordingHost host(&filter, 640, 480);
  filter.SetHostPointer(&host);
  ProgressReporter reporter(&filter, 0.25f, 0.75f, 1);
  // Half of the sub-range 0.5 to 1.0 is 0.75. Mapped into 0.25 to 0.75 that is 0.25 + 0.75 * 0.5 =
  // 0.625, reported as 6250.
  reporter.progress(5, 10, 0.5f, 1.0f);
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].done, 6250);
  reporter.progress(3, 0, 0.5f, 1.0f);  // no steps: the start of the sub-range, no division
  EXPECT_EQ(host.reports[1].done, 5000);
  // Two reports are already recorded, so the next one is the third and asks for a stop. The
  // reporter passes it on by throwing an int.
  host.stopAfter = 2;
  EXPECT_THROW(reporter.progress(1, 2, 0.0f, 1.0f), int);
  // A null filter turns the reporter off: the call neither reports nor throws.
  ProgressReporter disabled(nullptr, 0, 1, 1);
  disabled.progress(1, 1, 0, 1);
  filter.SetHostPointer(nullptr);
}

TEST(HostDependent, RefusesANullHostAndScalesByDownsampling) {
  HostDependent dependent;
  EXPECT_EQ(dependent.GetHost(), nullptr);
  try {
    dependent.SetHost(nullptr);
    ADD_FAILURE() << "a null host was taken";
  } catch (const LException& e) {
    EXPECT_EQ(e.GetErrorCode(), kNilObjectError);
    EXPECT_EQ(kNilObjectError, 0x6E696C50);  // 'nilP'
  }
  TestCall call;
  // The ratio is numerator over denominator, so 1/4 gives the scale 0.25 expected below.
  call.in.downsample_x = {1, 4};
  ScriptedFilter filter;
  filter.Initialize(PF_Cmd_RENDER, &call.in, &call.out, call.params, &call.output, nullptr);
  AEHost host(&filter);
  dependent.SetHost(&host);
  EXPECT_FLOAT_EQ(dependent.GetAspectScale(), 0.25f);
  RecordingHost editor(nullptr, 640, 480);
  // Without downsampling ratios: the destination's width over the aspect width.
  editor.SetDestination(std::make_shared<PixWorld>(ShortRect{0, 0, 480, 320}));
  // The destination is 320 wide and the aspect width is 640, which gives 0.5.
  HostDependent other(&editor);
  EXPECT_FLOAT_EQ(other.GetAspectScale(), 0.5f);
  // A refused null must leave the host set before in place.
  EXPECT_ANY_THROW(other.SetHost(nullptr));
  EXPECT_EQ(other.GetHost(), &editor);
}

}  // namespace
