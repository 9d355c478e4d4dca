// A scoped stopwatch in milliseconds, with optional running statistics.
#pragma once

#include <atomic>
#include <cstdint>

struct timerStats {
  static constexpr uint32_t kInitialised = 0xDEADBEEF;
  uint32_t marker = 0;
  uint32_t count = 0;
  uint32_t total = 0;
  uint32_t minimum = 0;
  uint32_t maximum = 0;
  uint32_t average = 0;
  uint32_t last = 0;
};

class StTimerTask {
 public:
  // Either pointer may be null. A statistics record not yet marked is initialised.
  StTimerTask(unsigned int* elapsed, timerStats* stats);
  // Stores the elapsed time and, with statistics, adds it to them.
  ~StTimerTask();
  StTimerTask(const StTimerTask&) = delete;
  StTimerTask& operator=(const StTimerTask&) = delete;

  // True when more than `milliseconds` have passed since the start (then `last` moves on).
  bool HasPassedSinceStart(uint32_t milliseconds);

  // The latest elapsed time any stopwatch stored.
  static uint32_t GetStopWatch() { return sStopWatch.load(); }

 private:
  static uint32_t NowMilliseconds();
  uint32_t Elapsed() const;

  static std::atomic<uint32_t> sStopWatch;

  uint32_t mStart;
  uint32_t mLast;
  unsigned int* mElapsed;
  timerStats* mStats;
};
