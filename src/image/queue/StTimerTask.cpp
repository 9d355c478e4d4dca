/*
 * Measures the time from construction to destruction on a steady clock and publishes it to the
 * caller's variable, the optional statistics and one stopwatch value shared by every instance.
 */
#include "image/queue/StTimerTask.h"

#include <chrono>

std::atomic<uint32_t> StTimerTask::sStopWatch{0};

uint32_t StTimerTask::NowMilliseconds() {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<uint32_t>(us.count() / 1000);
}

StTimerTask::StTimerTask(unsigned int* elapsed, timerStats* stats)
    : mStart(NowMilliseconds()), mLast(mStart), mElapsed(elapsed), mStats(stats) {
  // Resets the shared value even while another stopwatch is running.
  sStopWatch.store(0);
  if (mStats != nullptr && mStats->marker != timerStats::kInitialised) {
    *mStats = timerStats{};
    mStats->marker = timerStats::kInitialised;
    // The largest value lets the first measurement become the minimum.
    mStats->minimum = 0xFFFFFFFF;
  }
}

// Unsigned subtraction stays right when the 32-bit counter wraps: a start of 0xFFFFFFF0 and a
// present of 0x10 give 32.
uint32_t StTimerTask::Elapsed() const { return NowMilliseconds() - mStart; }

bool StTimerTask::HasPassedSinceStart(uint32_t milliseconds) {
  const uint32_t elapsed = Elapsed();
  sStopWatch.store(elapsed);
  if (mElapsed != nullptr) *mElapsed = elapsed;
  if (elapsed <= milliseconds) return false;
  mLast = NowMilliseconds();
  return true;
}

StTimerTask::~StTimerTask() {
  const uint32_t elapsed = Elapsed();
  sStopWatch.store(elapsed);
  if (mElapsed != nullptr) *mElapsed = elapsed;
  if (mStats == nullptr) return;
  ++mStats->count;
  mStats->total += elapsed;
  mStats->last = elapsed;
  if (elapsed < mStats->minimum) mStats->minimum = elapsed;
  if (elapsed > mStats->maximum) mStats->maximum = elapsed;
  mStats->average = mStats->total / mStats->count;
}
