// The module's job queue: a request queue shared by up to 16 worker tasks, and the
// request/reply protocol that runs jobs on them for the thread that submitted them.
//
// Messages on the request queue are (code, job): 1 handshake, 2 terminate, 4 process. A
// worker echoes handshakes and terminates on the control reply queue (where the end of each
// task is also posted) and answers a processed job with 5 on the reply queue of the job's
// batch, always, also when it did not run the job. Workers never call the host; jobs learn
// of a stop through their batch's interrupt flag, kept current by the waiting thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "compat/Multiprocessing.h"
#include "image/queue/Queue.h"

class BankQueue;
class Host;
class Job;

enum : intptr_t {
  kMsgHandshake = 1,
  kMsgTerminate = 2,
  kMsgProcessJob = 4,
  kMsgJobDone = 5,
};

inline constexpr int16_t kBankQueueMissingErr = -2;
inline constexpr int16_t kBankQueueSetupErr = -1;
inline constexpr unsigned long kMaxWorkerTasks = 16;

enum TaskState : int32_t { kTaskNeverRan = 0, kTaskEnded = 1, kTaskWaiting = 2, kTaskProcessing = 3 };

class Task {
 public:
  Task() = default;
  // A task still running is asked to end and joined.
  ~Task();
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  // Starts the worker and completes one handshake through the queue.
  OSStatus Begin(BankQueue* queue);
  static OSStatus MPTask(void* parameter);

  MPTaskID GetID() const { return mTaskID; }
  BankQueue* GetQueue() const { return mQueue; }
  TaskState GetState() const { return static_cast<TaskState>(mState.load()); }
  void SetState(TaskState state) { mState.store(state); }
  Job* GetJob() const { return mJob.load(); }
  void SetJob(Job* job) { mJob.store(job); }

  // Waits for the worker to end and forgets it (it must have been asked to end).
  void Join();

 private:
  MPTaskID mTaskID = nullptr;
  BankQueue* mQueue = nullptr;
  std::atomic<int32_t> mState{kTaskNeverRan};
  std::atomic<Job*> mJob{nullptr};
};

class BankQueue {
 public:
  // The host is where the one-argument wait reports progress (for this thread).
  explicit BankQueue(Host* host);
  // Queued jobs are dropped (status 5, answered as not run), then the workers are ended and
  // joined and the queues deleted.
  ~BankQueue();
  BankQueue(const BankQueue&) = delete;
  BankQueue& operator=(const BankQueue&) = delete;

  // Starts min(processors, 16) workers once. False while the calling thread waits for jobs
  // (a render started from a progress report runs on the calling thread), and for good after
  // a failed set-up.
  bool MakeAvailable();
  // Ends and joins every worker and deletes the queues.
  void MakeUnavailable();

  // Queues a job for the calling thread's batch; kBankQueueMissingErr without queues.
  int16_t SubmitJob(Job* job);
  // Waits until the calling thread's n jobs have ended, reporting to the host given (or the
  // one this thread got the queue for). 0, a failed wait's status, or JobBatch::kJobNotRunErr.
  int16_t WaitForAllJobsDone(long n);
  int16_t WaitForAllJobsDone(long n, Host* host);

  void ProcessJob(Job* job, Task* task);
  int16_t DoMPTask(Task* task);

  // The calling thread is a worker task of a job queue.
  static bool IsThisAnMPTask();
  // The calling thread has jobs in flight or is waiting for them.
  static bool HasOutstandingJobs();
  // The stop request of the render the calling thread works for.
  static bool IsInterrupted();
  static bool IsMP();
  static unsigned long CountProcessors();
  // Jobs submitted and not yet waited for, over all threads.
  static long GetTotalJobs() { return sTotalJobs.load(); }
  // Worker tasks whose loop has not ended, over all queues.
  static long CountLiveWorkers() { return sLiveWorkers.load(); }

  // Records the host this thread's waits report to.
  void SetHost(Host* host);
  bool IsAvailable() const { return mAvailable.load(); }
  int16_t GetError() const { return mError; }
  long GetTaskCount() const { return mTaskCount; }
  const Task* GetTask(long i) const { return &mTasks[i]; }
  MPQueueID GetRequestQueue() const { return mQueues ? mQueues[0].GetID() : nullptr; }
  MPQueueID GetControlQueue() const { return mQueues ? mQueues[1].GetID() : nullptr; }

 private:
  friend class Task;
  // Asks the first `count` tasks to end and joins them.
  void EndTasks(long count);
  void ReleaseAll();
  void DropQueuedJobs();

  static std::atomic<long> sTotalJobs;
  static std::atomic<long> sLiveWorkers;

  std::mutex mSetupMutex;
  std::atomic<bool> mAvailable{false};
  int16_t mError = 0;
  long mTaskCount = 0;
  std::unique_ptr<Task[]> mTasks;
  std::unique_ptr<Queue[]> mQueues;  // request, control reply
};
