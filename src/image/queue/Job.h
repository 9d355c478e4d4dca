// One unit of multi-processed work: its identity, status, the task that ran it and how it
// ended (error code, the exception it threw, whether it saw the render stopped).
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>

class Task;
class JobBatch;

enum JobStatus : int32_t {
  kJobCreated = 0,
  kJobSubmitted = 1,
  kJobRunning = 2,
  kJobDone = 3,
  kJobUnused = 4,   // a valid value no operation sets
  kJobDropped = 5,  // still queued when the queue was destroyed
};

// The render was stopped by the user: thrown inside a job it is not an error.
inline constexpr int32_t kJobInterruptedErr = 517;
// Out of memory as the toolbox and the host say it.
inline constexpr int32_t kJobMemFullErr = -108;
inline constexpr int32_t kJobHostOutOfMemoryErr = 4;
// Any failure that is not an integer code.
inline constexpr int32_t kJobOtherExceptionErr = -1;
inline constexpr int32_t kJobStatusParamErr = -50;

class Job {
 public:
  Job();
  virtual ~Job();
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  virtual void Process() = 0;
  virtual uint64_t GetJobID() const;
  virtual JobStatus GetStatus() const;
  // kJobStatusParamErr and no change for a status above kJobDropped.
  virtual int SetStatus(JobStatus status);
  // Times are never stored: always 0.
  virtual uint32_t GetStatusSetTime(JobStatus status) const;
  virtual Task* GetTask() const;
  virtual void SetTask(Task* task);
  virtual int32_t GetErrorCode() const;
  virtual void SetErrorCode(int32_t code);

  // Runs Process here and records how it ended instead of letting an exception out:
  // 517 marks the job interrupted with error 0, another integer becomes the error code,
  // std::bad_alloc becomes -108 and anything else -1; the exception itself is kept so the
  // driver can raise it again unchanged.
  void RunCaptured();

  bool WasInterrupted() const { return mInterrupted.load(std::memory_order_relaxed); }
  const std::exception_ptr& GetException() const { return mException; }
  // Clears the outcome of an earlier run before the job is run again.
  void ResetOutcome();

  // The render (the submitting thread's batch) the job belongs to while it is queued.
  JobBatch* GetBatch() const { return mBatch; }
  void SetBatch(JobBatch* batch) { mBatch = batch; }

 private:
  static std::atomic<uint64_t> sJobID;

  uint64_t mJobID;
  std::atomic<Task*> mTask{nullptr};
  std::atomic<int32_t> mStatus{kJobCreated};
  std::atomic<int32_t> mErrorCode{0};
  std::atomic<bool> mInterrupted{false};
  std::exception_ptr mException;
  uint32_t mStatusTimes[6] = {0, 0, 0, 0, 0, 0};
  JobBatch* mBatch = nullptr;
};
