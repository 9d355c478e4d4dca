// The jobs one render has in flight, with their own reply queue, stop request and host.
//
// Each thread that submits jobs has one batch (a render submits and waits on one thread).
// Giving every render its own replies and its own stop flag lets two renders share the
// module's workers at once (relaxed locking of nested renders) without one counting the
// other's replies or one user stop ending both.
#pragma once

#include <atomic>
#include <cstdint>

#include "compat/Multiprocessing.h"

class Host;
class Job;

class JobBatch {
 public:
  // Reply codes on the batch's queue.
  static constexpr intptr_t kReplyJobDone = 5;
  // Third word of a reply whose job was not run (not submitted, or dropped).
  static constexpr intptr_t kReplyNotRun = 1;
  // Wait status when a job of the batch was not run.
  static constexpr OSStatus kJobNotRunErr = -1;

  JobBatch() = default;
  ~JobBatch();
  JobBatch(const JobBatch&) = delete;
  JobBatch& operator=(const JobBatch&) = delete;

  // The calling thread's batch, made on first use.
  static JobBatch& ForThisThread();
  // The batch whose stop request applies to the calling thread: on a worker, that of the job
  // it is running; elsewhere the thread's own batch, if it has one.
  static JobBatch* Current();

  // Makes the reply queue on first use.
  OSStatus Prepare();
  // Counts a job as in flight; the first job of an idle batch clears its stop request.
  void AddJob(Job* job);
  // Takes back a job whose submission failed.
  void RemoveJob();

  // Called on a worker when its job has ended (or was dropped unrun): always replies.
  void Reply(Job* job, bool run);

  // Waits for n replies of this batch's jobs, asking the host (if any) whether to stop every
  // 300 ms and after every finished job. Returns only when all n jobs have ended, also after
  // a failed wait (whose status it then returns); kJobNotRunErr when a job was not run.
  OSStatus Wait(long n, Host* host);

  bool IsInterrupted() const { return mInterrupt.load(std::memory_order_acquire); }
  void SetInterrupted(bool on) { mInterrupt.store(on, std::memory_order_release); }
  // Jobs submitted and not yet waited for, or a wait in progress.
  bool HasOutstanding() const { return mPending.load() > 0 || mWaitDepth.load() > 0; }
  bool IsWaiting() const { return mWaitDepth.load() > 0; }

  // The host that asked this thread for the queue last (the one-argument wait reports to it).
  Host* GetHost() const { return mHost; }
  void SetHost(Host* host) { mHost = host; }

  // Marks the calling worker as running a job of `batch` (null when it is done).
  static void SetWorkerBatch(JobBatch* batch);

 private:
  MPQueueID mReplies = nullptr;
  std::atomic<long> mPending{0};    // submitted, not yet ended
  std::atomic<long> mWaitDepth{0};  // a wait of this thread is in progress
  std::atomic<bool> mInterrupt{false};
  Host* mHost = nullptr;
};
