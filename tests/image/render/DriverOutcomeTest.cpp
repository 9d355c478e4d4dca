// How renders end: job failures raised after every job has ended, user stops, stops of one
// render not reaching another, and the interruption result of the time renderer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "image/PixWorld.h"
#include "image/queue/QueueTestSupport.h"
#include "image/render/BaseKRVTimeRenderer.h"
#include "image/render/KRVRenderProcess.h"
#include "image/render/RenderTestSupport.h"

namespace {

// With 16 processors there are 32 groups, so each gets 2048 / 32 = 64 lines. That is more than the
// 32 a stopped job may still render, so a job that ignored the stop would show.
constexpr int kWidth = 16;
constexpr int kHeight = 2048;

// Renders lines; throws the given code at the given line; optionally holds each job's first
// line until the job sees the render stopped.
class ScriptedRenderer : public BaseKRVRenderer {
 public:
  ScriptedRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* world, TouchCounter& counter)
      : BaseKRVRenderer(host, keyFrame, world, world, false), mCounter(counter) {}

  // A throwing line leaves before it is touched, so the counter holds completed lines only.
  void RenderLine(uint32_t line) override {
    mActive.fetch_add(1);
    // The destructor lowers the count on a throw as well, so mActive is 0 exactly when no thread
    // is inside RenderLine.
    struct Leave {
      std::atomic<int>& active;
      ~Leave() { active.fetch_sub(1); }
    } leave{mActive};
    for (const auto& [at, code] : mThrows) {
      if (int(line) == at) {
        // Codes 1 and 2 select exception types and so cannot be thrown as plain ints; any other
        // code is thrown as it is.
        if (code == 1) throw std::bad_alloc();
        if (code == 2) throw std::runtime_error("failed");
        throw code;
      }
    }
    if (mHoldUntilStopped && line % 32 == 0) {
      mHeld.fetch_add(1);
      for (int i = 0; i < 20000 && !GetHost()->ProgressReport(0, 0, true); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    mCounter.Touch(int(line));
  }

  std::vector<std::pair<int, int>> mThrows;  // line, code (1: bad_alloc, 2: other exception)
  bool mHoldUntilStopped = false;
  std::atomic<int> mActive{0};
  std::atomic<int> mHeld{0};

 private:
  TouchCounter& mCounter;
};

const int kProcessorCounts[] = {1, 2, 16};

TEST(DriverOutcomeTest, AFailingJobIsRaisedAfterEveryJobHasEnded) {
  struct Case {
    std::vector<std::pair<int, int>> throws;
    int raised;
  };
  const Case cases[] = {
      {{{kHeight - 1, -108}}, -108},
      {{{kHeight / 2, 512}}, 512},
      {{{kHeight - 1, 4}}, 4},
  };
  const PixWorld world(kWidth, kHeight);
  for (int processors : kProcessorCounts) {
    ProcessorScope scope(processors);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << processors << " processors, code " << c.raised);
      ScriptedHost host;
      TestKeyFrame keyFrame;
      TouchCounter counter(kHeight);
      ScriptedRenderer renderer(&host, keyFrame, &world, counter);
      renderer.mThrows = c.throws;
      KRVRenderProcess process(&host, &renderer);
      try {
        process.Process();
        ADD_FAILURE() << "the render reported success";
      } catch (int code) {
        EXPECT_EQ(code, c.raised);
        // When the error reaches the caller, no job may still be in RenderLine, since the renderer
        // and counter are destroyed right after.
        EXPECT_EQ(renderer.mActive.load(), 0);
      }
    }
  }
}

TEST(DriverOutcomeTest, OutOfMemoryIsRaisedBeforeOtherFailuresAndExceptionsKeepTheirType) {
  ProcessorScope scope(16);
  const PixWorld world(kWidth, kHeight);
  ScriptedHost host;
  TestKeyFrame keyFrame;
  {
    TouchCounter counter(kHeight);
    ScriptedRenderer renderer(&host, keyFrame, &world, counter);
    renderer.mThrows = {{0, 512}, {kHeight - 1, -108}};
    KRVRenderProcess process(&host, &renderer);
    EXPECT_EQ(process.GetGroupCount(), 32);
    try {
      process.Process();
      ADD_FAILURE();
    } catch (int code) {
      EXPECT_EQ(code, -108);
    }
  }
  {
    TouchCounter counter(kHeight);
    ScriptedRenderer renderer(&host, keyFrame, &world, counter);
    renderer.mThrows = {{0, 2}, {kHeight - 1, 1}};
    KRVRenderProcess process(&host, &renderer);
    EXPECT_THROW(process.Process(), std::bad_alloc);
    // The same process runs again with another script, so the bad_alloc of the previous run must
    // not be raised a second time.
    renderer.mThrows = {{kHeight - 1, 2}};
    EXPECT_THROW(process.Process(), std::runtime_error);
    renderer.mThrows.clear();
    EXPECT_FALSE(process.Process());  // a reused job starts clean
  }
}

TEST(DriverOutcomeTest, AStopEndsEveryJobWithinThirtyTwoLines) {
  const PixWorld world(kWidth, kHeight);
  for (int processors : kProcessorCounts) {
    SCOPED_TRACE(testing::Message() << processors << " processors");
    ProcessorScope scope(processors);
    ScriptedHost host;
    host.mStopFromCall = 2;  // the start check passes; the next answer is "stop"
    TestKeyFrame keyFrame;
    TouchCounter counter(kHeight);
    ScriptedRenderer renderer(&host, keyFrame, &world, counter);
    renderer.mHoldUntilStopped = true;
    KRVRenderProcess process(&host, &renderer);
    EXPECT_TRUE(process.Process());
    // With 32 groups this allows 1024 of the 2048 lines. The loop below repeats the limit for each
    // group, because a low total could hide one job that ran on.
    EXPECT_LE(counter.Total(), 32 * process.GetGroupCount());
    for (int g = 0; g < process.GetGroupCount(); ++g) {
      int rendered = 0;
      for (int line = process.GetFirstLine(g); line <= process.GetLastLine(g); ++line) {
        rendered += counter.Count(line);
      }
      EXPECT_LE(rendered, 32);
    }
    EXPECT_EQ(host.mForeignCalls.load(), 0);
  }
}

TEST(DriverOutcomeTest, A517ThrownInAJobMeansStoppedNotFailed) {
  const PixWorld world(kWidth, kHeight);
  for (int processors : kProcessorCounts) {
    ProcessorScope scope(processors);
    ScriptedHost host;
    TestKeyFrame keyFrame;
    TouchCounter counter(kHeight);
    ScriptedRenderer renderer(&host, keyFrame, &world, counter);
    // The throw comes at the very last line, so the result must come from the thrown value, not
    // from lines left undone. An escaping int would fail the test too.
    renderer.mThrows = {{kHeight - 1, 517}};
    KRVRenderProcess process(&host, &renderer);
    EXPECT_TRUE(process.Process());
  }
}

TEST(DriverOutcomeTest, AStopInOneRenderDoesNotEndAnotherOnTheSameQueue) {
  ProcessorScope scope(16);
  const PixWorld world(kWidth, kHeight);
  // Render A: stopped by its host while render B runs on the same workers.
  ScriptedHost hostA;
  hostA.mStopFromCall = 2;
  TestKeyFrame keyFrameA;
  TouchCounter counterA(kHeight);
  ScriptedRenderer rendererA(&hostA, keyFrameA, &world, counterA);
  rendererA.mHoldUntilStopped = true;
  bool stoppedA = false;
  std::thread renderA([&] {
    // Host A was made on the main thread but is used from this one. Without this call its
    // legitimate polls would be counted as foreign.
    hostA.AdoptThisThread();
    KRVRenderProcess process(&hostA, &rendererA);
    stoppedA = process.Process();
  });
  while (rendererA.mHeld.load() < 16) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // Render B begins only after 16 lines of A have been held, so A's jobs have already reached the
  // shared workers.
  ScriptedHost hostB;
  TestKeyFrame keyFrameB;
  TouchCounter counterB(kHeight);
  ScriptedRenderer rendererB(&hostB, keyFrameB, &world, counterB);
  KRVRenderProcess processB(&hostB, &rendererB);
  EXPECT_FALSE(processB.Process());
  // stoppedA is a plain bool written by the other thread; the join is what makes it valid to read
  // below.
  renderA.join();

  EXPECT_TRUE(stoppedA);
  EXPECT_EQ(counterB.Faults(), 0);
  EXPECT_EQ(hostA.mForeignCalls.load(), 0);
  EXPECT_EQ(hostB.mForeignCalls.load(), 0);
}

TEST(DriverOutcomeTest, JobsThatCannotBeQueuedFailTheRenderInsteadOfReportingSuccess) {
  ProcessorScope scope(2);
  const PixWorld world(kWidth, kHeight);
  // A thread of its own, because the main thread may already have a reply queue from earlier
  // tests, and then nothing would be left to fail.
  std::thread render([&] {
    ScriptedHost host;
    TestKeyFrame keyFrame;
    TouchCounter counter(kHeight);
    ScriptedRenderer renderer(&host, keyFrame, &world, counter);
    KRVRenderProcess process(&host, &renderer);
    // Confirms that the worker queue exists before failures are switched on, so that the failure
    // hits the reply queue and not the set-up of the workers.
    ASSERT_TRUE(process.GetUseQueue());
    // This thread's reply queue cannot be made.
    MPFailCreationsForTesting(MPResource::kQueue, 0, 1);
    try {
      process.Process();
      ADD_FAILURE() << "the render reported success";
    } catch (int code) {
      EXPECT_EQ(code, 512);
    }
    MPFailCreationsForTesting(MPResource::kQueue, 0, 0);
    // No job was queued, and the process must not fall back to rendering on this thread either.
    EXPECT_EQ(counter.Total(), 0);
  });
  render.join();
}

class StoppingTimeRenderer : public BaseKRVMPTimeRenderer {
 public:
  StoppingTimeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* world)
      : BaseKRVMPTimeRenderer(host, keyFrame, nullptr, nullptr, world, world, FX_Time{}, 1.0f, false) {}
  void RenderLine(uint32_t line) override {
    if (int(line) == mStopLine) throw 517;
  }
  // The value -1 matches no line, so the renderer runs to its end by default.
  int mStopLine = -1;
};

TEST(DriverOutcomeTest, TheTimeRendererReportsAStopSeenByAnyJob) {
  ProcessorScope scope(16);
  ScriptedHost host;
  TestKeyFrame keyFrame;
  const PixWorld world(kWidth, kHeight);
  StoppingTimeRenderer renderer(&host, keyFrame, &world);
  ASSERT_GT(renderer.GetGroupCount(), 1);
  renderer.mStopLine = kHeight - 1;  // in the last group only
  EXPECT_TRUE(renderer.Process());
  // The same renderer runs again: a stop seen in one run must not carry over to the next.
  renderer.mStopLine = -1;
  EXPECT_FALSE(renderer.Process());

  // An image without lines has no groups and no jobs; that counts as a finished render, not a
  // stopped one.
  const PixWorld empty(kWidth, 0);
  StoppingTimeRenderer none(&host, keyFrame, &empty);
  EXPECT_EQ(none.GetGroupCount(), 0);
  EXPECT_FALSE(none.Process());
}

}  // namespace
