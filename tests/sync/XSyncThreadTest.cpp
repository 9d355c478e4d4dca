#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "compat/MultiprocessingTestSupport.h"
#include "sync/XSyncThread.h"

namespace {

using KRV6_AE::XSyncThread;
using mptest::Clock;
using mptest::Gate;
using mptest::MillisecondsSince;

enum class Ending { kTrue, kFalse, kThrowInt, kThrowException };

// Process may wait at a gate, counts its runs, records whether it saw itself as the thread,
// and ends as told. Like every subclass whose Process uses its members, it waits for its
// thread before those members go.
class Worker : public XSyncThread {
 public:
  ~Worker() override { JoinThread(); }

  bool Process() override {
    ++mRuns;
    mSawItself = IsThread() && IsRunning();
    if (mGate != nullptr) mGate->Wait();
    switch (mEnding) {
      case Ending::kTrue:
        return true;
      case Ending::kFalse:
        return false;
      case Ending::kThrowInt:
        throw 512;
      case Ending::kThrowException:
        throw std::runtime_error("failed");
    }
    return false;
  }

  Gate* mGate = nullptr;
  Ending mEnding = Ending::kTrue;
  std::atomic<int> mRuns{0};
  std::atomic<bool> mSawItself{false};
};

// Waits, with a generous bound, until the thread object no longer reports a running thread.
bool EndsPromptly(const XSyncThread& thread) {
  const auto start = Clock::now();
  while (thread.IsRunning()) {
    if (MillisecondsSince(start) > mptest::kPromptMilliseconds) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(XSyncThread, StartingWhileRunningDoesNothingAndRestartsAfterProcessReturns) {
  Gate gate;
  Worker worker;
  worker.mGate = &gate;
  EXPECT_FALSE(worker.IsRunning());
  worker.StartThread();
  EXPECT_TRUE(worker.IsRunning());
  EXPECT_FALSE(worker.IsThread());
  worker.StartThread();
  gate.Open();
  EXPECT_TRUE(worker.JoinThread());
  EXPECT_EQ(worker.mRuns.load(), 1);
  EXPECT_TRUE(worker.mSawItself.load());
  EXPECT_FALSE(worker.IsRunning());

  worker.StartThread();
  EXPECT_TRUE(EndsPromptly(worker));
  EXPECT_TRUE(worker.JoinThread());
  EXPECT_EQ(worker.mRuns.load(), 2);
}

// A Process that returns at once must never leave a handle behind, however the start and the
// end interleave; restarting straight away (which joins the previous thread) works each time.
TEST(XSyncThread, AThreadThatReturnsAtOnceLeavesNoStaleHandle) {
  Worker worker;
  constexpr int kStarts = 300;
  for (int i = 0; i < kStarts; ++i) {
    worker.StartThread();
    ASSERT_TRUE(EndsPromptly(worker)) << "start " << i;
  }
  EXPECT_EQ(worker.mRuns.load(), kStarts);
}

TEST(XSyncThread, AnExceptionInProcessGivesFalse) {
  for (const Ending ending :
       {Ending::kThrowInt, Ending::kThrowException, Ending::kFalse, Ending::kTrue}) {
    SCOPED_TRACE(static_cast<int>(ending));
    Worker worker;
    worker.mEnding = ending;
    worker.StartThread();
    EXPECT_EQ(worker.JoinThread(), ending == Ending::kTrue);
    EXPECT_FALSE(worker.IsRunning());
    // Called on the caller's own thread the answer is the same, and no handle is touched.
    EXPECT_EQ(worker.InternalProcess(), ending == Ending::kTrue);
    EXPECT_FALSE(worker.IsRunning());
  }
}

// A Process that ends its thread without returning still clears the handle.
TEST(XSyncThread, AThreadExitInsideProcessLeavesNoHandle) {
  struct Exiting : XSyncThread {
    bool Process() override { pthread_exit(nullptr); }
  };
  Exiting exiting;
  exiting.StartThread();
  EXPECT_FALSE(exiting.JoinThread());
  EXPECT_FALSE(exiting.IsRunning());
}

TEST(XSyncThread, JoiningWithoutAThreadAnswersFalse) {
  Worker worker;
  EXPECT_FALSE(worker.JoinThread());
  worker.StartThread();
  EXPECT_TRUE(worker.JoinThread());
  EXPECT_FALSE(worker.JoinThread());
}

// The object is destroyed while Process still runs: its destructor waits for the thread, so
// the thread never writes to freed memory (the address sanitizer would catch it).
TEST(XSyncThread, DestroyingARunningThreadObjectWaitsForProcess) {
  Gate gate;
  std::atomic<bool> released{false};
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    released = true;
    gate.Open();
  });
  auto* worker = new Worker;
  worker->mGate = &gate;
  worker->StartThread();
  delete worker;
  EXPECT_TRUE(released.load());
  opener.join();
}

// A thread object that is started and never joined by hand still releases its thread.
TEST(XSyncThread, DestroyingAnEndedThreadObjectReleasesItsThread) {
  struct Quick : XSyncThread {
    bool Process() override { return true; }
  };
  for (int i = 0; i < 50; ++i) {
    Quick quick;
    quick.StartThread();
    ASSERT_TRUE(EndsPromptly(quick));
  }
}

}  // namespace
