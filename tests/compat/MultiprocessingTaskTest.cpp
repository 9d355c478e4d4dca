/*
 * Checks the life of tasks made with MPCreateTask: how they end, how they are joined or released,
 * and which calls are refused. The fixture owns a notification queue, and its Create helper starts
 * tasks that report their end there. A test that needs a task still running holds it at a Gate,
 * then opens the gate and waits for the end. The entries write into records on the test's stack,
 * so a test has to see its task finish before it returns.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <thread>

#include "compat/Multiprocessing.h"
#include "compat/MultiprocessingTestSupport.h"

namespace {

using mptest::Clock;
using mptest::Gate;
using mptest::MillisecondsSince;

// Shared between a test and its task without a lock: the test fills it before creation and reads
// seenID only after a join.
struct TaskRecord {
  Gate* gate = nullptr;  // the task waits at it when set
  MPTaskID seenID = nullptr;
  OSStatus result = 0;
};

OSStatus RecordingTask(void* parameter) {
  auto* record = static_cast<TaskRecord*>(parameter);
  // Waiting comes first, so seenID stays null for as long as the test keeps the gate closed.
  if (record->gate != nullptr) record->gate->Wait();
  record->seenID = MPCurrentTaskID();
  return record->result;
}

OSStatus ThrowingTask(void*) { throw std::runtime_error("task failed"); }

// pthread_exit unwinds the thread without a return value, so the end of the task has to be
// reported by something other than the normal return path.
OSStatus ExitingTask(void*) { pthread_exit(nullptr); }

class MPTaskTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(MPCreateQueue(&mNotify), 0); }
  // GoogleTest runs TearDown even when the assertion in SetUp failed, hence the null check.
  void TearDown() override {
    if (mNotify != nullptr) MPDeleteQueue(mNotify);
  }

  // The queue message for such a task carries 2, then tag, then the result. EXPECT is used because
  // ASSERT cannot return from a non-void function; after a failed creation the caller gets
  // whatever was left in task, initially null.
  MPTaskID Create(TaskProc entry, void* parameter, void* tag) {
    MPTaskID task = nullptr;
    EXPECT_EQ(MPCreateTask(entry, parameter, 0x4000, mNotify, Word(2), tag, 0, &task), 0);
    return task;
  }
  // Message words are pointer-sized, so small integers travel as pointers and are never
  // dereferenced.
  static void* Word(std::intptr_t value) { return reinterpret_cast<void*>(value); }

  MPQueueID mNotify = nullptr;
};

// The termination message (first and second termination parameters, then the entry's
// result) arrives after the entry has run; the task knows its own identifier.
TEST_F(MPTaskTest, EndOfTaskIsPostedWithTheEntryResult) {
  TaskRecord record;
  record.result = 42;
  const MPTaskID task = Create(&RecordingTask, &record, Word(99));
  ASSERT_NE(task, nullptr);
  void* p1 = nullptr;
  void* p2 = nullptr;
  void* p3 = nullptr;
  ASSERT_EQ(MPWaitOnQueue(mNotify, &p1, &p2, &p3, mptest::kLongWaitMilliseconds), 0);
  EXPECT_EQ(p1, Word(2));
  EXPECT_EQ(p2, Word(99));
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(p3), 42);
  ASSERT_EQ(MPJoinTask(task, kDurationForever), 0);
  EXPECT_EQ(record.seenID, task);
  // The first join used up the identifier, so a second one fails at once even with an endless
  // timeout.
  EXPECT_EQ(MPJoinTask(task, kDurationForever), kMPInvalidIDErr);
}

TEST_F(MPTaskTest, AnExceptionEndsTheTaskWithAnErrorInsteadOfTheProcess) {
  const MPTaskID task = Create(&ThrowingTask, nullptr, nullptr);
  void* p3 = nullptr;
  ASSERT_EQ(MPWaitOnQueue(mNotify, nullptr, nullptr, &p3, mptest::kLongWaitMilliseconds), 0);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(p3), kMPTaskAbortedErr);
  // The abort error travels in the message; the join itself still succeeds.
  EXPECT_EQ(MPJoinTask(task, kDurationForever), 0);
}

// A task that ends its thread without returning still reports its end and can be joined.
TEST_F(MPTaskTest, ATaskThatExitsItsThreadStillReportsItsEnd) {
  const MPTaskID task = Create(&ExitingTask, nullptr, Word(5));
  void* p2 = nullptr;
  void* p3 = nullptr;
  ASSERT_EQ(MPWaitOnQueue(mNotify, nullptr, &p2, &p3, mptest::kLongWaitMilliseconds), 0);
  EXPECT_EQ(p2, Word(5));
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(p3), kMPTaskAbortedErr);
  EXPECT_EQ(MPJoinTask(task, mptest::kLongWaitMilliseconds), 0);
}

TEST_F(MPTaskTest, JoinTimesOutOnARunningTaskAndSucceedsOnceItEnds) {
  Gate gate;
  TaskRecord record;
  record.gate = &gate;
  const MPTaskID task = Create(&RecordingTask, &record, nullptr);
  const auto start = Clock::now();
  // The closed gate guarantees the task cannot end during these 50 ms. A join that times out must
  // leave the identifier valid, since the same task is joined twice more below.
  EXPECT_EQ(MPJoinTask(task, 50), kMPTimeoutErr);
  EXPECT_GE(MillisecondsSince(start), 50);
  EXPECT_EQ(MPJoinTask(task, kDurationImmediate), kMPTimeoutErr);
  gate.Open();
  EXPECT_EQ(MPJoinTask(task, mptest::kLongWaitMilliseconds), 0);
  EXPECT_EQ(record.seenID, task);
}

// A released task goes on alone; its notification queue may even be deleted first, and the
// task's late notice must not reach freed memory.
TEST_F(MPTaskTest, AReleasedTaskOutlivesItsIdentifierAndItsQueue) {
  Gate gate;
  TaskRecord record;
  record.gate = &gate;
  const MPTaskID task = Create(&RecordingTask, &record, nullptr);
  ASSERT_EQ(MPReleaseTask(task), 0);
  // Releasing gives up the identifier immediately, although the task is still blocked at its gate.
  EXPECT_EQ(MPJoinTask(task, kDurationImmediate), kMPInvalidIDErr);

  MPQueueID watched = nullptr;
  ASSERT_EQ(MPCreateQueue(&watched), 0);
  TaskRecord second;
  Gate secondGate;
  second.gate = &secondGate;
  MPTaskID secondTask = nullptr;
  ASSERT_EQ(MPCreateTask(&RecordingTask, &second, 0, watched, nullptr, nullptr, 0, &secondTask),
            0);
  // The second task is still held at its gate here, so its queue is certain to be gone when it
  // tries to report its end.
  ASSERT_EQ(MPDeleteQueue(watched), 0);
  secondGate.Open();
  EXPECT_EQ(MPJoinTask(secondTask, mptest::kLongWaitMilliseconds), 0);

  gate.Open();
  // The first task reports its end on the fixture's queue before it goes.
  EXPECT_EQ(MPWaitOnQueue(mNotify, nullptr, nullptr, nullptr, mptest::kLongWaitMilliseconds), 0);
}

TEST(MPTask, CurrentTaskIDIsStablePerThreadAndDistinctBetweenThreads) {
  const MPTaskID mine = MPCurrentTaskID();
  EXPECT_NE(mine, nullptr);
  EXPECT_EQ(MPCurrentTaskID(), mine);
  MPTaskID other = nullptr;
  std::thread([&] { other = MPCurrentTaskID(); }).join();
  EXPECT_NE(other, nullptr);
  EXPECT_NE(other, mine);
  // A thread waiting for itself without a time limit would hang, so the call has to be refused up
  // front.
  EXPECT_EQ(MPJoinTask(mine, kDurationForever), kMPParamErr);
}

TEST(MPTask, RefusesMissingArgumentsAndUnknownQueues) {
  MPTaskID task = nullptr;
  EXPECT_EQ(MPCreateTask(nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, &task), kMPParamErr);
  EXPECT_EQ(MPCreateTask(&RecordingTask, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr),
            kMPParamErr);
  // This value was not obtained from MPCreateQueue, so the creation must fail before anything
  // starts and leave task null.
  EXPECT_EQ(MPCreateTask(&RecordingTask, nullptr, 0, reinterpret_cast<MPQueueID>(0x7777777),
                         nullptr, nullptr, 0, &task),
            kMPInvalidIDErr);
  EXPECT_EQ(task, nullptr);
  EXPECT_EQ(MPReleaseTask(nullptr), kMPInvalidIDErr);
}

// Tests of task start-up failures: after one more success, the next creation fails.
TEST(MPTask, InjectedCreationFailureStartsNothing) {
  // The first number lets one creation through and the second fails one, which gives the pattern
  // success, failure, success in expected.
  MPFailCreationsForTesting(MPResource::kTask, 1, 1);
  TaskRecord records[3];
  MPTaskID tasks[3] = {};
  const OSStatus expected[3] = {0, kMPInsufficientResourcesErr, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(MPCreateTask(&RecordingTask, &records[i], 0, nullptr, nullptr, nullptr, 0, &tasks[i]),
              expected[i]);
  }
  EXPECT_EQ(tasks[1], nullptr);
  // No queue was given, so joining is how the test waits for the two running tasks before records
  // leaves scope.
  EXPECT_EQ(MPJoinTask(tasks[0], kDurationForever), 0);
  EXPECT_EQ(MPJoinTask(tasks[2], kDurationForever), 0);
  // A null seenID shows that the entry of the failed task never ran.
  EXPECT_EQ(records[1].seenID, nullptr);
}

}  // namespace
