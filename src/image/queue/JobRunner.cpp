/*
 * Runs a list of jobs to their end, through the queue or one after another on the calling thread,
 * and then raises what went wrong. Both ways leave the outcome in the jobs, so RaiseJobErrors
 * treats them alike.
 */
#include "image/queue/JobRunner.h"

#include <exception>

#include "image/queue/BankQueue.h"
#include "image/queue/Job.h"

namespace {
bool IsOutOfMemory(int32_t code) { return code == kJobMemFullErr || code == kJobHostOutOfMemoryErr; }

[[noreturn]] void Raise(const Job& job) {
  if (job.GetException()) std::rethrow_exception(job.GetException());
  throw static_cast<int>(job.GetErrorCode());
}
}  // namespace

// Out of memory wins over earlier errors: with codes -1, 0, -108 the third job's error is raised.
void RaiseJobErrors(Job* const* jobs, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (IsOutOfMemory(jobs[i]->GetErrorCode())) Raise(*jobs[i]);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (jobs[i]->GetErrorCode() != 0) Raise(*jobs[i]);
  }
}

bool RunJobs(BankQueue* queue, Host* host, Job* const* jobs, std::size_t count) {
  bool queueFailed = false;
  if (queue != nullptr) {
    long submitted = 0;
    for (std::size_t i = 0; i < count; ++i, ++submitted) {
      if (queue->SubmitJob(jobs[i]) != 0) {
        queueFailed = true;
        break;
      }
    }
    // Waits for exactly what was submitted, so no job outlives this call.
    if (queue->WaitForAllJobsDone(submitted, host) != 0) queueFailed = true;
    // Jobs after a failed submission did not run, so their outcomes are left out.
    count = static_cast<std::size_t>(submitted);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      Job* job = jobs[i];
      job->ResetOutcome();
      job->SetStatus(kJobRunning);
      job->RunCaptured();
      job->SetStatus(kJobDone);
      if (job->GetErrorCode() != 0 || job->WasInterrupted()) {
        // Later jobs are not started: if the third of five fails, only three are examined.
        count = i + 1;
        break;
      }
    }
  }
  RaiseJobErrors(jobs, count);
  // Thrown after the jobs' own errors, which tell more about the cause.
  if (queueFailed) throw kJobQueueFailedErr;
  bool interrupted = false;
  for (std::size_t i = 0; i < count; ++i) interrupted = interrupted || jobs[i]->WasInterrupted();
  return interrupted;
}
