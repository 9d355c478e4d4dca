/*
 * Checks the job queue from the side of the submitting thread: how a job's ending is recorded, how
 * many workers run, when a queue is refused, and that dropped or repeated jobs are still answered.
 * FunctionJob turns a lambda into a job, Gate holds workers inside one so that the queue stands
 * still in a known state, and Eventually polls for what other threads bring about. Where a host
 * and a ProcessorScope are both used, the host is declared first, so the scope finalises the
 * module queue while that host still exists.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "image/queue/BankQueue.h"
#include "image/queue/GlobalBankQueue.h"
#include "image/queue/Job.h"
#include "image/queue/JobBatch.h"
#include "image/queue/StTimerTask.h"
#include "image/queue/QueueTestSupport.h"
#include "sync/StaticList.h"

namespace {

// Anything the callable captures by reference must outlive the run, since the job may run on a
// worker. Whatever the callable throws leaves Process unchanged, which the outcome table below
// relies on.
class FunctionJob : public Job {
 public:
  explicit FunctionJob(std::function<void()> work) : mWork(std::move(work)) {}
  void Process() override { mWork(); }

 private:
  std::function<void()> mWork;
};

// Blocks a worker until released.
struct Gate {
  std::atomic<bool> open{false};
  std::atomic<int> entered{0};
  // The entry is counted before the wait, so a return from WaitEntered(n) while the gate is closed
  // means that n threads are held in here. The gate opens once and stays open: later callers pass
  // straight through.
  void Pass() {
    entered.fetch_add(1);
    while (!open.load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  void WaitEntered(int n) const {
    while (entered.load() < n) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
};

// Gives up after 20000 sleeps of 1 ms, at least 20 seconds. The predicate is called once more for
// the result, so a condition met during the last sleep still counts, and one that can turn false
// again is unsuitable.
template <class Predicate>
bool Eventually(Predicate p) {
  for (int i = 0; i < 20000 && !p(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return p();
}

// An int of 517 counts as an interruption with error 0, and any other int in the table becomes the
// error code itself. Exceptions are kept as well as coded: -108 for bad_alloc, -1 for the
// runtime_error.
TEST(JobTest, OutcomesOfProcessAreRecordedNotThrown) {
  struct Case {
    std::function<void()> work;
    int32_t error;
    bool interrupted;
    bool keepsException;
  };
  const Case cases[] = {
      {[] {}, 0, false, false},
      {[] { throw 517; }, 0, true, false},
      {[] { throw 42; }, 42, false, false},
      {[] { throw -108; }, -108, false, false},
      {[] { throw std::runtime_error("x"); }, -1, false, true},
      {[] { throw std::bad_alloc(); }, -108, false, true},
  };
  ScriptedHost host;
  for (unsigned long processors : {1ul, 4ul}) {
    ProcessorScope scope(processors);
    BankQueue* queue = GetGlobalBankQueue(&host);
    for (const Case& c : cases) {
      FunctionJob job(c.work);
      if (queue != nullptr) {
        ASSERT_EQ(queue->SubmitJob(&job), 0);
        // The wait returns 0 even for the jobs that fail: it reports that the job was answered,
        // while the failure is read from the job.
        ASSERT_EQ(queue->WaitForAllJobsDone(1, &host), 0);
        EXPECT_NE(job.GetTask(), nullptr);
      } else {
        // With one processor there is no queue, so the job runs on this thread and must record the
        // same outcome. Its status is checked on the queue path only.
        job.RunCaptured();
      }
      EXPECT_EQ(job.GetErrorCode(), c.error);
      EXPECT_EQ(job.WasInterrupted(), c.interrupted);
      EXPECT_EQ(bool(job.GetException()), c.keepsException);
      if (queue != nullptr) EXPECT_EQ(job.GetStatus(), kJobDone);
    }
  }
}

// The ids are consecutive only because a is constructed before b with no other job made in
// between. A refused status must leave the former one in place.
TEST(JobTest, StatusAboveFiveIsRefusedAndIdsCountUp) {
  FunctionJob a([] {}), b([] {});
  EXPECT_EQ(b.GetJobID(), a.GetJobID() + 1);
  EXPECT_EQ(a.SetStatus(kJobRunning), 0);
  EXPECT_EQ(a.SetStatus(static_cast<JobStatus>(6)), kJobStatusParamErr);
  EXPECT_EQ(a.GetStatus(), kJobRunning);
  EXPECT_EQ(a.GetStatusSetTime(kJobRunning), 0u);
}

TEST(BankQueueTest, WorkerCountIsTheProcessorCountUpToSixteen) {
  ScriptedHost host;
  for (auto [processors, workers] : {std::pair{2ul, 2l}, {16ul, 16l}, {32ul, 16l}}) {
    ProcessorScope scope(processors);
    BankQueue* queue = GetGlobalBankQueue(&host);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->GetTaskCount(), workers);
    // The task count is known at once, but threads may still be starting, hence the polling. The
    // init-capture is needed because C++17 does not let a lambda capture a structured binding by
    // name.
    EXPECT_TRUE(Eventually([w = workers] { return BankQueue::CountLiveWorkers() == w; }));
  }
  // No polling here: the last scope has finalised its queue, which joins the workers, so the count
  // is already exact.
  EXPECT_EQ(BankQueue::CountLiveWorkers(), 0);
}

TEST(BankQueueTest, OneProcessorGivesNoQueueAndDeletesAnExistingOne) {
  ScriptedHost host;
  ProcessorScope scope(4);
  ASSERT_NE(GetGlobalBankQueue(&host), nullptr);
  EXPECT_TRUE(Eventually([] { return BankQueue::CountLiveWorkers() == 4; }));
  // The count changes under a live queue, without a new scope. It is the next request for the
  // queue that deletes the old one, so the order of the following checks matters.
  MPSetProcessorsForTesting(1);
  EXPECT_FALSE(BankQueue::IsMP());
  EXPECT_EQ(GetGlobalBankQueue(&host), nullptr);
  EXPECT_EQ(host.GetBankQueue(), nullptr);
  EXPECT_EQ(BankQueue::CountLiveWorkers(), 0);
}

TEST(BankQueueTest, WaitingForNoJobsReturnsAtOnce) {
  ScriptedHost host;
  ProcessorScope scope(2);
  BankQueue* queue = GetGlobalBankQueue(&host);
  ASSERT_NE(queue, nullptr);
  const long before = BankQueue::GetTotalJobs();
  EXPECT_EQ(queue->WaitForAllJobsDone(0, &host), 0);
  EXPECT_EQ(BankQueue::GetTotalJobs(), before);
  // Not even a stop check may reach the host when there is nothing to wait for.
  EXPECT_EQ(host.mHostCalls.load(), 0);
}

TEST(BankQueueTest, DestroyingTheQueueDropsQueuedJobsAnswersThemAndJoinsEveryWorker) {
  ScriptedHost host;
  ProcessorScope scope(2);
  auto queue = std::make_unique<BankQueue>(&host);
  ASSERT_TRUE(queue->MakeAvailable());
  Gate gate;
  std::vector<std::unique_ptr<FunctionJob>> jobs;
  for (int i = 0; i < 5; ++i) jobs.push_back(std::make_unique<FunctionJob>([&gate] { gate.Pass(); }));
  for (auto& job : jobs) ASSERT_EQ(queue->SubmitJob(job.get()), 0);
  gate.WaitEntered(2);  // both workers hold a job; three wait in the request queue

  // Destruction blocks until the two held workers finish, so it needs its own thread; on this one
  // the gate could never be opened.
  std::thread destroyer([&] { queue.reset(); });
  ASSERT_TRUE(Eventually([&] {
    int dropped = 0;
    for (auto& job : jobs) dropped += job->GetStatus() == kJobDropped;
    return dropped == 3;
  }));
  // Opened only after three jobs were seen as dropped, which shows that dropping queued jobs does
  // not wait for the running ones.
  gate.open.store(true);
  destroyer.join();
  EXPECT_EQ(BankQueue::CountLiveWorkers(), 0);
  for (auto& job : jobs) EXPECT_TRUE(job->GetStatus() == kJobDone || job->GetStatus() == kJobDropped);
  // Every job was answered: the dropped ones as not run.
  EXPECT_EQ(JobBatch::ForThisThread().Wait(5, nullptr), JobBatch::kJobNotRunErr);
  // The jobs were submitted by this thread, so their answers come to its batch: two ran and three
  // did not, and all five must be accounted for.
  EXPECT_FALSE(JobBatch::ForThisThread().HasOutstanding());
}

TEST(BankQueueTest, AJobResubmittedWhileRunningIsAnsweredAsNotRun) {
  ScriptedHost host;
  ProcessorScope scope(2);
  BankQueue* queue = GetGlobalBankQueue(&host);
  ASSERT_NE(queue, nullptr);
  Gate gate;
  FunctionJob job([&gate] { gate.Pass(); });
  ASSERT_EQ(queue->SubmitJob(&job), 0);
  gate.WaitEntered(1);
  // A second message for a job no longer in "submitted": must still be answered.
  job.SetStatus(kJobRunning);
  // The message below bypasses SubmitJob, so the batch is told by hand to expect a second answer.
  // The wait then covers two answers, one run and one not run, and reports the latter.
  JobBatch::ForThisThread().AddJob(&job);
  ASSERT_EQ(MPNotifyQueue(queue->GetRequestQueue(), reinterpret_cast<void*>(kMsgProcessJob), &job, nullptr), 0);
  gate.open.store(true);
  EXPECT_EQ(queue->WaitForAllJobsDone(2, &host), JobBatch::kJobNotRunErr);
}

TEST(BankQueueTest, FailedSetUpIsRememberedAndRendersGetNoQueue) {
  ScriptedHost host;
  ProcessorScope scope(4);
  MPFailCreationsForTesting(MPResource::kTask, 2, 1);
  EXPECT_EQ(GetGlobalBankQueue(&host), nullptr);
  EXPECT_EQ(BankQueue::CountLiveWorkers(), 0);
  MPFailCreationsForTesting(MPResource::kTask, 0, 0);
  // Failure injection is already off here, so the null result can come only from the remembered
  // failure.
  EXPECT_EQ(GetGlobalBankQueue(&host), nullptr);  // not retried
  BankQueue standalone(&host);
  MPFailCreationsForTesting(MPResource::kQueue, 1, 1);
  EXPECT_FALSE(standalone.MakeAvailable());
  EXPECT_EQ(standalone.GetError(), kBankQueueSetupErr);
  FunctionJob job([] {});
  EXPECT_EQ(standalone.SubmitJob(&job), kBankQueueMissingErr);
  // A refused submission must not move the job on to a submitted state.
  EXPECT_EQ(job.GetStatus(), kJobCreated);
}

TEST(BankQueueTest, NeitherAProgressReportDuringTheWaitNorAJobGetsTheQueueAndNoJobCallsTheHost) {
  ScriptedHost host;
  ProcessorScope scope(4);
  BankQueue* queue = GetGlobalBankQueue(&host);
  ASSERT_NE(queue, nullptr);
  std::atomic<int> nestedQueues{0};
  // Runs on the waiting thread at polls that do not come from a job, and counts the times the host
  // would hand out a queue in the middle of a wait.
  host.mOnPoll = [&](int, int) { nestedQueues += host.GetBankQueue() != nullptr; };
  std::vector<std::unique_ptr<FunctionJob>> jobs;
  for (int i = 0; i < 8; ++i) {
    jobs.push_back(std::make_unique<FunctionJob>([&host] {
      for (int k = 0; k < 10; ++k) EXPECT_FALSE(host.ProgressReport(0, 0, true));
      EXPECT_EQ(host.GetBankQueue(), nullptr);  // a render inside a job stays in the job
    }));
  }
  for (auto& job : jobs) ASSERT_EQ(queue->SubmitJob(job.get()), 0);
  EXPECT_EQ(queue->WaitForAllJobsDone(8, &host), 0);
  EXPECT_GE(host.mWaitPolls.load(), 8);  // after every finished job
  EXPECT_EQ(nestedQueues.load(), 0);
  EXPECT_EQ(host.mForeignCalls.load(), 0);
  EXPECT_NE(GetGlobalBankQueue(&host), nullptr);  // refused only while waiting
}

TEST(GlobalBankQueueTest, TheLastSetdownFinalisesTheQueueAndJoinsItsWorkers) {
  ScriptedHost host;
  ProcessorScope scope(3);
  KRV6_AE::StaticList::Increment();
  KRV6_AE::StaticList::Increment();
  ASSERT_NE(GetGlobalBankQueue(&host), nullptr);
  // Two increments need two decrements: after the first one the workers must still be alive.
  KRV6_AE::StaticList::Decrement();
  EXPECT_TRUE(Eventually([] { return BankQueue::CountLiveWorkers() == 3; }));
  KRV6_AE::StaticList::Decrement();
  EXPECT_EQ(BankQueue::CountLiveWorkers(), 0);
  // Finalising again, with no queue, is harmless; a later render makes a new queue.
  GetGlobalBankQueueObject().Get().Finalize();
  ASSERT_NE(GetGlobalBankQueue(&host), nullptr);
  EXPECT_TRUE(Eventually([] { return BankQueue::CountLiveWorkers() == 3; }));
}

TEST(StTimerTaskTest, StatisticsAreInitialisedOnceAndAccumulate) {
  timerStats stats;
  // Starts at a value other than zero so that the timer's write on leaving the block can be seen.
  // With a single sample, minimum, maximum and last must agree.
  unsigned int elapsed = 99;
  { StTimerTask timer(&elapsed, &stats); }
  EXPECT_EQ(stats.marker, timerStats::kInitialised);
  EXPECT_EQ(stats.count, 1u);
  EXPECT_EQ(stats.minimum, stats.last);
  EXPECT_EQ(stats.maximum, stats.last);
  EXPECT_EQ(elapsed, stats.last);
  {
    StTimerTask timer(nullptr, &stats);
    EXPECT_FALSE(timer.HasPassedSinceStart(0xFFFFFFFFu));
  }
  EXPECT_EQ(stats.count, 2u);
  EXPECT_EQ(stats.average, stats.total / 2);
}

}  // namespace
