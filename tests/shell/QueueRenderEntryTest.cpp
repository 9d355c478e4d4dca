// A render whose line jobs run on the module's job queue, through the entry point: a job's
// failure reaches the host as the error mapping says, a stop from the host ends the render
// with 517 within 32 lines per job, and the host is only ever called on its own thread, also
// when a job asks for the stop itself (as a blur between its passes or the tracker do).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "image/queue/GlobalBankQueue.h"
#include "shell/host/JobQueueHooks.h"
#include "image/render/KRVRenderProcess.h"
#include "image/render/BaseKRVRenderer.h"
#include "params/BaseKeyFrame.h"
#include "shell/ShellFixture.h"
#include "shell/entry/Dispatch.h"
#include "shell/host/AEHost.h"

using namespace shelltest;

namespace {

constexpr int kLines = 2048;

class NoKeyFrame : public BaseKeyFrame {
 public:
  NoKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t) override { return ParameterValue(); }
  void SetParamValue(uint32_t, ParameterValue) override {}
};

std::atomic<int> gLinesRendered{0};
std::atomic<int> gForeignHostCalls{0};
std::atomic<std::thread::id> gHostThread;
std::atomic<int> gMissedStops{0};

// How a line job asks whether to stop, besides the line sequence's own check.
enum class Asking { kNot, kThemselves };

class LineRenderer : public BaseKRVRenderer {
 public:
  LineRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* world, int throwCode, bool stopOnStart,
               FilterShell* asker)
      : BaseKRVRenderer(host, keyFrame, world, world, false),
        mThrowCode(throwCode),
        mStopOnStart(stopOnStart),
        mAsker(asker) {}
  void RenderLine(uint32_t line) override {
    if (mThrowCode != 0 && line == kLines - 1) throw mThrowCode;
    if (mAsker != nullptr && line % 64 == 0) AskThemselves(false);
    if (mStopOnStart) {
      Counters().stopAnswer = PF_Interrupt_CANCEL;  // the user presses stop now
      // Hold this line until the job learns of it, so every job sees the stop mid-render.
      for (int i = 0; i < 20000 && !GetHost()->ProgressReport(0, 0, true); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (mAsker != nullptr) AskThemselves(true);
    }
    gLinesRendered.fetch_add(1);
  }

 private:
  // Through the host outside a job's check, and through the filter, as the tracker does.
  void AskThemselves(bool stopExpected) {
    const bool byHost = GetHost()->ProgressReport(0, 0, false);
    const bool byFilter = mAsker->ProgressReport(0, 0, true) != 0;
    if (stopExpected && !(byHost && byFilter)) gMissedStops.fetch_add(1);
  }

  int mThrowCode;
  bool mStopOnStart;
  FilterShell* mAsker;
};

PF_Err CountingAbort(PF_ProgPtr) {
  if (std::this_thread::get_id() != gHostThread.load()) gForeignHostCalls.fetch_add(1);
  ++Counters().abortCalls;
  return Counters().stopAnswer.load();
}

PF_Err CountingProgress(PF_ProgPtr, int32_t, int32_t) {
  if (std::this_thread::get_id() != gHostThread.load()) gForeignHostCalls.fetch_add(1);
  ++Counters().progressCalls;
  return Counters().stopAnswer.load();
}

class QueueRenderEntry : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    GetGlobalBankQueueObject().Get().Finalize();
    MPSetProcessorsForTesting(16);
    InstallJobQueue();
    gLinesRendered = 0;
    gForeignHostCalls = 0;
    gMissedStops = 0;
    gHostThread = std::this_thread::get_id();
  }
  void TearDown() override {
    GetGlobalBankQueueObject().Get().Finalize();
    MPSetProcessorsForTesting(0);
    ShellFixture::TearDown();
  }

  PF_Err Render(int throwCode, bool stopOnStart, int* groups = nullptr, Asking asking = Asking::kNot) {
    ScriptedFilter::Action() = [=](ScriptedFilter& filter) {
      AEHost host(&filter);
      StInstallHost install(filter, &host);
      const PixWorld world(8, kLines);
      NoKeyFrame keyFrame;
      LineRenderer renderer(&host, keyFrame, &world, throwCode, stopOnStart,
                            asking == Asking::kThemselves ? &filter : nullptr);
      KRVRenderProcess process(&host, &renderer);
      if (groups != nullptr) *groups = process.GetGroupCount();
      EXPECT_TRUE(process.GetUseQueue());
      process.Process();
    };
    TestCall render;
    render.WithSequenceHandle();
    render.in.inter.abort = &CountingAbort;
    render.in.inter.progress = &CountingProgress;
    const PF_Err result = KrvMultifilterEntry(kTestId, PF_Cmd_RENDER, &render.in, &render.out, render.params,
                                              &render.output, nullptr);
    mMessage = render.Message();
    return result;
  }

  std::string mMessage;
};

TEST_F(QueueRenderEntry, AJobOutOfMemoryReachesTheHostAsFourWithTheMemoryMessage) {
  EXPECT_EQ(Render(-108, false), 4);
  EXPECT_EQ(mMessage, kOutOfMemoryText());
  EXPECT_EQ(gForeignHostCalls.load(), 0);
}

TEST_F(QueueRenderEntry, AJobInternalErrorReachesTheHostAs512WithItsMessage) {
  EXPECT_EQ(Render(512, false), 512);
  EXPECT_EQ(mMessage, kUnspecifiedText());
  EXPECT_EQ(gForeignHostCalls.load(), 0);
}

TEST_F(QueueRenderEntry, AStopFromTheHostEndsTheRenderWith517WithinThirtyTwoLinesPerJob) {
  int groups = 0;
  EXPECT_EQ(Render(0, true, &groups), PF_Interrupt_CANCEL);
  EXPECT_GT(groups, 1);
  EXPECT_LE(gLinesRendered.load(), 32 * groups);
  EXPECT_GT(Counters().abortCalls.load(), 0);
  EXPECT_EQ(gForeignHostCalls.load(), 0);
}

TEST_F(QueueRenderEntry, AFullRenderSucceedsWithoutProgressCallsWhileJobsRun) {
  EXPECT_EQ(Render(0, false), 0);
  EXPECT_EQ(gLinesRendered.load(), kLines);
  EXPECT_EQ(Counters().progressCalls.load(), 0);  // only the abort check while jobs are out
  EXPECT_EQ(gForeignHostCalls.load(), 0);
}

TEST_F(QueueRenderEntry, JobsAskingForTheStopThemselvesNeverCallTheHostOffItsThread) {
  EXPECT_EQ(Render(0, false, nullptr, Asking::kThemselves), 0);
  EXPECT_EQ(gLinesRendered.load(), kLines);
  EXPECT_EQ(gForeignHostCalls.load(), 0);
}

TEST_F(QueueRenderEntry, AStopTheCommandThreadLearntReachesJobsAskingThemselves) {
  EXPECT_EQ(Render(0, true, nullptr, Asking::kThemselves), PF_Interrupt_CANCEL);
  EXPECT_GT(gLinesRendered.load(), 0);
  EXPECT_EQ(gMissedStops.load(), 0);
  EXPECT_EQ(gForeignHostCalls.load(), 0);
}

}  // namespace
