/*
 * Tracks the jobs one thread has in flight and waits for their replies. AddJob raises the pending
 * count, a worker's Reply lowers it and posts to the batch's own queue, and Wait counts those
 * replies while passing the host's stop answer to running jobs through the interrupt flag. Prepare
 * must succeed before the first job is added.
 */
#include "image/queue/JobBatch.h"

#include <chrono>
#include <thread>

#include "image/queue/Job.h"
#include "host/Host.h"

namespace {
thread_local JobBatch* tWorkerBatch = nullptr;
constexpr Duration kProgressInterval = 300;  // ms between stop checks while waiting
}  // namespace

JobBatch::~JobBatch() {
  if (mReplies != nullptr) MPDeleteQueue(mReplies);
}

JobBatch& JobBatch::ForThisThread() {
  thread_local JobBatch batch;
  return batch;
}

JobBatch* JobBatch::Current() {
  // A worker running a job must see the submitter's stop flag, not that of its own thread.
  if (tWorkerBatch != nullptr) return tWorkerBatch;
  return &ForThisThread();
}

void JobBatch::SetWorkerBatch(JobBatch* batch) { tWorkerBatch = batch; }

OSStatus JobBatch::Prepare() {
  if (mReplies != nullptr) return 0;
  return MPCreateQueue(&mReplies);
}

void JobBatch::AddJob(Job* job) {
  if (mPending.load() == 0 && mWaitDepth.load() == 0) SetInterrupted(false);
  job->SetBatch(this);
  mPending.fetch_add(1);
}

void JobBatch::RemoveJob() { mPending.fetch_sub(1); }

void JobBatch::Reply(Job* job, bool run) {
  // The waiter may free the job as soon as the reply is there: post last, touch nothing after.
  const MPQueueID replies = mReplies;
  mPending.fetch_sub(1);
  MPNotifyQueue(replies, reinterpret_cast<void*>(kReplyJobDone), job,
                reinterpret_cast<void*>(run ? 0 : kReplyNotRun));
}

OSStatus JobBatch::Wait(long n, Host* host) {
  if (n <= 0) return 0;
  // Marks the thread as waiting, so a render started from the progress report gets no queue from
  // MakeAvailable.
  mWaitDepth.fetch_add(1);
  OSStatus result = 0;
  long remaining = n;
  auto ask = [&] {
    // With n = 4 the host is told 1 before any job has ended and 3 after two.
    if (host != nullptr) SetInterrupted(host->ProgressReport(static_cast<int>(n + 1 - remaining),
                                                             static_cast<int>(n), false));
  };
  while (remaining > 0) {
    void* code = nullptr;
    void* job = nullptr;
    void* notRun = nullptr;
    const OSStatus status = MPWaitOnQueue(mReplies, &code, &job, &notRun, kProgressInterval);
    if (status == kMPTimeoutErr) {
      ask();
      continue;
    }
    if (status != 0) {
      // The replies cannot be read: still never return while a job may run.
      result = status;
      while (mPending.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      break;
    }
    if (reinterpret_cast<intptr_t>(code) != kReplyJobDone || job == nullptr ||
        static_cast<Job*>(job)->GetBatch() != this) {
      continue;
    }
    // The first failure is kept, but counting goes on until all n jobs have answered.
    if (notRun != nullptr && result == 0) result = kJobNotRunErr;
    --remaining;
    ask();
  }
  mWaitDepth.fetch_sub(1);
  return result;
}
