// Runs one render's jobs: on the job queue (submit all, then wait on this thread) or, without
// a queue, one after the other on the calling thread. Either way failures come out the same
// way once every job has ended.
#pragma once

#include <cstddef>

class BankQueue;
class Host;
class Job;

// Internal error raised when jobs could not be queued, waited for or were dropped unrun.
inline constexpr int kJobQueueFailedErr = 512;

// Returns true when a job stopped for a user stop (it threw 517). Raises the first job
// failure: out of memory (-108, 4) before any other, else the first in job order, as the
// exception the job threw or as its integer code; then kJobQueueFailedErr for a failed
// submission or wait.
bool RunJobs(BankQueue* queue, Host* host, Job* const* jobs, std::size_t count);

// Raises the first failure of jobs that have all ended (as RunJobs does).
void RaiseJobErrors(Job* const* jobs, std::size_t count);
