/*
 * Keeps a job's number and status and turns the way Process ended into values the driver can read
 * later. RunCaptured runs on a worker or on the calling thread and lets no exception out, so one
 * failing job cannot end a worker's loop.
 */
#include "image/queue/Job.h"

#include <new>

std::atomic<uint64_t> Job::sJobID{0};

// Numbers start at 1, since fetch_add returns the value before the increment.
Job::Job() : mJobID(sJobID.fetch_add(1) + 1) {}
Job::~Job() = default;

uint64_t Job::GetJobID() const { return mJobID; }
JobStatus Job::GetStatus() const { return static_cast<JobStatus>(mStatus.load()); }

int Job::SetStatus(JobStatus status) {
  if (static_cast<int32_t>(status) < 0 || status > kJobDropped) return kJobStatusParamErr;
  mStatus.store(status);
  return 0;
}

uint32_t Job::GetStatusSetTime(JobStatus status) const {
  if (static_cast<int32_t>(status) < 0 || status > kJobDropped) return 0;
  return mStatusTimes[status];
}

Task* Job::GetTask() const { return mTask.load(); }
void Job::SetTask(Task* task) { mTask.store(task); }
int32_t Job::GetErrorCode() const { return mErrorCode.load(); }
void Job::SetErrorCode(int32_t code) { mErrorCode.store(code); }

void Job::ResetOutcome() {
  mErrorCode.store(0);
  mInterrupted.store(false);
  mException = nullptr;
}

void Job::RunCaptured() {
  try {
    Process();
  } catch (int32_t code) {
    if (code == kJobInterruptedErr) {
      mInterrupted.store(true);
      SetErrorCode(0);
    } else {
      // No exception is kept for an integer; RaiseJobErrors throws the code itself again.
      SetErrorCode(code);
    }
  } catch (const std::bad_alloc&) {
    mException = std::current_exception();
    SetErrorCode(kJobMemFullErr);
  } catch (...) {
    mException = std::current_exception();
    SetErrorCode(kJobOtherExceptionErr);
  }
}
