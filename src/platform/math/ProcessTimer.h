#pragma once

// A diagnostic timer around a piece of work: it measures the milliseconds from its
// construction to its destruction under a label, through a scope timer task.
//
// Seam: the job queue's timer task (StTimerTask, which also keeps the process-wide stop
// watch and timing statistics) is built elsewhere. ProcessTimer only needs "a task that
// notes the start now and, when destroyed, stores the elapsed milliseconds in this
// place"; that is ScopeTimerTask, made through a replaceable factory. Until a factory is
// installed a plain millisecond stopwatch on GetMilliSeconds() serves.

#include <cstdint>
#include <memory>

class ScopeTimerTask {
 public:
  virtual ~ScopeTimerTask() = default;
};

// Makes a task that writes the elapsed milliseconds to *elapsed when it is destroyed.
using ScopeTimerTaskFactory = std::unique_ptr<ScopeTimerTask> (*)(std::uint32_t* elapsed);

// nullptr restores the built-in stopwatch.
void SetScopeTimerTaskFactory(ScopeTimerTaskFactory factory);
std::unique_ptr<ScopeTimerTask> MakeScopeTimerTask(std::uint32_t* elapsed);

// The built-in task: the start in milliseconds now, the difference (modulo 2^32) at the end.
class MillisecondStopwatch : public ScopeTimerTask {
 public:
  explicit MillisecondStopwatch(std::uint32_t* elapsed);
  ~MillisecondStopwatch() override;

 private:
  std::uint32_t* mElapsed;
  std::uint32_t mStart;
};

class ProcessTimer {
 public:
  static constexpr int kLabelBytes = 256;

  // The label is copied, at most 255 bytes; a null label is empty.
  explicit ProcessTimer(const char* label);
  virtual ~ProcessTimer();
  ProcessTimer(const ProcessTimer&) = delete;
  ProcessTimer& operator=(const ProcessTimer&) = delete;

  const char* Label() const { return mLabel; }
  // 0 until the timer ends.
  std::uint32_t Elapsed() const { return mElapsed; }

 private:
  char mLabel[kLabelBytes] = {};
  std::uint32_t mElapsed = 0;
  std::unique_ptr<ScopeTimerTask> mTimerTask;
};
