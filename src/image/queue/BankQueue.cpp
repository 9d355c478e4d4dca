/*
 * Runs jobs on a set of worker tasks that all read one request queue. MakeAvailable starts the
 * workers, SubmitJob counts a job in the calling thread's batch and queues it, and a worker's
 * DoMPTask loop hands it to ProcessJob, which runs it and replies to that batch.
 * WaitForAllJobsDone then collects the replies on the submitting thread. Set-up and
 * MakeUnavailable share a mutex, while submitting and waiting only test mAvailable.
 */
#include "image/queue/BankQueue.h"

#include <algorithm>
#include <new>

#include "image/queue/Job.h"
#include "image/queue/JobBatch.h"

namespace {
// Set once when a worker enters its loop and never cleared, as the thread does nothing else.
thread_local bool tIsWorker = false;
constexpr std::size_t kTaskStackBytes = 0x4000;

void* AsWord(intptr_t value) { return reinterpret_cast<void*>(value); }
}  // namespace

std::atomic<long> BankQueue::sTotalJobs{0};
std::atomic<long> BankQueue::sLiveWorkers{0};

// ---- Task ----

Task::~Task() {
  if (mQueue == nullptr || mTaskID == nullptr) return;
  MPNotifyQueue(mQueue->GetRequestQueue(), AsWord(kMsgTerminate), nullptr, nullptr);
  Join();
}

OSStatus Task::Begin(BankQueue* queue) {
  // Set before the task exists, because the new thread reads mQueue at once in MPTask.
  mQueue = queue;
  const OSStatus created =
      MPCreateTask(&Task::MPTask, this, kTaskStackBytes, queue->GetControlQueue(),
                   AsWord(kMsgTerminate), this, 0, &mTaskID);
  if (created != 0) {
    // Without an ID, EndTasks and the destructor skip this task.
    mQueue = nullptr;
    mTaskID = nullptr;
    return created;
  }
  OSStatus status = MPNotifyQueue(queue->GetRequestQueue(), AsWord(kMsgHandshake), nullptr, nullptr);
  if (status != 0) return status;
  void* code = nullptr;
  status = MPWaitOnQueue(queue->GetControlQueue(), &code, nullptr, nullptr, kDurationForever);
  if (status != 0) return status;
  return reinterpret_cast<intptr_t>(code) == kMsgHandshake ? 0 : kBankQueueSetupErr;
}

OSStatus Task::MPTask(void* parameter) {
  Task* task = static_cast<Task*>(parameter);
  return static_cast<OSStatus>(task->mQueue->DoMPTask(task));
}

void Task::Join() {
  if (mTaskID != nullptr) MPJoinTask(mTaskID, kDurationForever);
  // Clearing both fields makes a second Join, or the destructor after it, do nothing.
  mTaskID = nullptr;
  mQueue = nullptr;
}

// ---- BankQueue ----

BankQueue::BankQueue(Host* host) { SetHost(host); }

BankQueue::~BankQueue() {
  if (mAvailable.load() && mQueues) DropQueuedJobs();
  ReleaseAll();
}

void BankQueue::SetHost(Host* host) { JobBatch::ForThisThread().SetHost(host); }

bool BankQueue::IsThisAnMPTask() { return tIsWorker; }

bool BankQueue::HasOutstandingJobs() {
  const JobBatch* batch = JobBatch::Current();
  return batch != nullptr && batch->HasOutstanding();
}

bool BankQueue::IsInterrupted() {
  const JobBatch* batch = JobBatch::Current();
  return batch != nullptr && batch->IsInterrupted();
}

bool BankQueue::IsMP() { return CountProcessors() > 1; }
unsigned long BankQueue::CountProcessors() { return MPProcessors(); }

bool BankQueue::MakeAvailable() {
  if (JobBatch::ForThisThread().IsWaiting()) return false;
  std::lock_guard guard(mSetupMutex);
  if (mAvailable.load()) return true;
  // One failed set-up is remembered, so later calls do not try again.
  if (mError != 0) return false;
  try {
    mQueues = std::make_unique<Queue[]>(2);
    if (mQueues[0].Exists() && mQueues[1].Exists()) {
      // 24 processors give 16 workers, and a count of 0 still gives one.
      mTaskCount = static_cast<long>(std::clamp(MPProcessors(), 1ul, kMaxWorkerTasks));
      mTasks = std::make_unique<Task[]>(static_cast<std::size_t>(mTaskCount));
      long started = 0;
      while (started < mTaskCount && mTasks[started].Begin(this) == 0) ++started;
      if (started == mTaskCount) {
        // Stored only after every worker has started and a handshake has been answered for each,
        // since SubmitJob tests it without the mutex.
        mAvailable.store(true);
        return true;
      }
    }
  } catch (const std::bad_alloc&) {
  }
  mError = kBankQueueSetupErr;
  // Also cleans up a partial start: mTaskCount is the planned number, and tasks that were never
  // created have no ID and get no terminate.
  ReleaseAll();
  return false;
}

void BankQueue::MakeUnavailable() {
  std::lock_guard guard(mSetupMutex);
  ReleaseAll();
}

// The workers are joined before the queues go, because they block on the request queue and post to
// the control queue until they end.
void BankQueue::ReleaseAll() {
  EndTasks(mTaskCount);
  mTasks.reset();
  mTaskCount = 0;
  mQueues.reset();
  mAvailable.store(false);
}

void BankQueue::EndTasks(long count) {
  if (!mTasks) return;
  // Any idle worker takes any terminate: ask all to end before joining one.
  for (long i = 0; i < count; ++i) {
    if (mTasks[i].GetID() != nullptr) {
      MPNotifyQueue(GetRequestQueue(), AsWord(kMsgTerminate), nullptr, nullptr);
    }
  }
  for (long i = count; i-- > 0;) mTasks[i].Join();
}

void BankQueue::DropQueuedJobs() {
  intptr_t code = 0;
  Job* job = nullptr;
  // Does not block: the loop ends at the first wait that returns no message. Jobs a worker has
  // already taken are not affected and get their reply from ProcessJob.
  while (mQueues[0].Wait(&code, &job, kDurationImmediate) == 0) {
    if (code != kMsgProcessJob || job == nullptr) continue;
    job->SetStatus(kJobDropped);
    if (JobBatch* batch = job->GetBatch()) batch->Reply(job, false);
  }
}

int16_t BankQueue::SubmitJob(Job* job) {
  if (!mQueues || !mAvailable.load()) return kBankQueueMissingErr;
  JobBatch& batch = JobBatch::ForThisThread();
  const OSStatus prepared = batch.Prepare();
  if (prepared != 0) return static_cast<int16_t>(prepared);
  // Everything a worker reads must be set before Submit, as it may take the job at once:
  // ProcessJob runs only jobs with status kJobSubmitted and ignores those without a batch.
  // Counting first also keeps a fast reply from lowering mPending before it was raised.
  job->ResetOutcome();
  job->SetTask(nullptr);
  job->SetStatus(kJobSubmitted);
  batch.AddJob(job);
  sTotalJobs.fetch_add(1);
  const int16_t status = mQueues[0].Submit(kMsgProcessJob, job);
  if (status != 0) {
    // The job never reached the queue, so no reply will come and both counts are taken back.
    batch.RemoveJob();
    sTotalJobs.fetch_sub(1);
    job->SetStatus(kJobCreated);
  }
  return status;
}

int16_t BankQueue::WaitForAllJobsDone(long n) {
  return WaitForAllJobsDone(n, JobBatch::ForThisThread().GetHost());
}

int16_t BankQueue::WaitForAllJobsDone(long n, Host* host) {
  if (!mAvailable.load()) return mError;
  if (n <= 0) return 0;
  const OSStatus status = JobBatch::ForThisThread().Wait(n, host);
  // Taken off even when the wait failed, because Wait returns only after the jobs have ended.
  sTotalJobs.fetch_sub(n);
  return static_cast<int16_t>(status);
}

void BankQueue::ProcessJob(Job* job, Task* task) {
  if (job == nullptr) {
    MPNotifyQueue(GetControlQueue(), AsWord(kMsgJobDone), nullptr, nullptr);
    return;
  }
  JobBatch* batch = job->GetBatch();
  if (batch == nullptr) return;  // never submitted: nobody waits for it
  task->SetJob(job);
  // A job in any other state is not run but still answered, or its waiter would count replies
  // forever.
  if (job->GetStatus() != kJobSubmitted) {
    task->SetJob(nullptr);
    batch->Reply(job, false);
    return;
  }
  job->SetTask(task);
  job->SetStatus(kJobRunning);
  // While the job runs, IsInterrupted on this worker reads the stop flag of the submitting
  // thread's batch.
  JobBatch::SetWorkerBatch(batch);
  job->RunCaptured();
  JobBatch::SetWorkerBatch(nullptr);
  job->SetStatus(kJobDone);
  task->SetJob(nullptr);
  // Must come last: the waiter may free the job once it has the reply.
  batch->Reply(job, true);
}

int16_t BankQueue::DoMPTask(Task* task) {
  tIsWorker = true;
  sLiveWorkers.fetch_add(1);
  const MPQueueID requests = GetRequestQueue();
  const MPQueueID control = GetControlQueue();
  OSStatus last = 0;
  for (;;) {
    task->SetState(kTaskWaiting);
    void* code = nullptr;
    void* job = nullptr;
    const OSStatus status = MPWaitOnQueue(requests, &code, &job, nullptr, kDurationForever);
    if (status == kMPDeletedErr || status == kMPInvalidIDErr) break;  // nothing will come
    if (status != 0) continue;
    const intptr_t message = reinterpret_cast<intptr_t>(code);
    if (message == kMsgProcessJob) {
      task->SetState(kTaskProcessing);
      ProcessJob(static_cast<Job*>(job), task);
    } else if (message == kMsgHandshake || message == kMsgTerminate) {
      if (job != nullptr) static_cast<Job*>(job)->SetTask(task);
      last = MPNotifyQueue(control, code, job, nullptr);
      // A worker leaves after its first terminate, so with 4 workers and 4 terminates each takes
      // exactly one.
      if (message == kMsgTerminate) break;
    }
  }
  task->SetState(kTaskEnded);
  sLiveWorkers.fetch_sub(1);
  return static_cast<int16_t>(last);
}
