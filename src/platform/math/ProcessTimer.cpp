/*
 * Times a scope through a task from an atomically replaceable factory. The timer hands the task a
 * pointer to its own elapsed field, which is filled when the task is destroyed.
 */
#include "platform/math/ProcessTimer.h"

#include <atomic>
#include <cstring>

#include "platform/math/Clock.h"

namespace {

std::unique_ptr<ScopeTimerTask> MakeStopwatch(std::uint32_t* elapsed) {
  return std::make_unique<MillisecondStopwatch>(elapsed);
}

std::atomic<ScopeTimerTaskFactory> sFactory{&MakeStopwatch};

}  // namespace

void SetScopeTimerTaskFactory(ScopeTimerTaskFactory factory) {
  sFactory.store(factory ? factory : &MakeStopwatch, std::memory_order_release);
}

std::unique_ptr<ScopeTimerTask> MakeScopeTimerTask(std::uint32_t* elapsed) {
  return sFactory.load(std::memory_order_acquire)(elapsed);
}

MillisecondStopwatch::MillisecondStopwatch(std::uint32_t* elapsed)
    : mElapsed(elapsed), mStart(GetMilliSeconds()) {}

MillisecondStopwatch::~MillisecondStopwatch() {
  // Unsigned subtraction survives a wrap of the clock: from 4294967290 to 10 is 16 ms.
  if (mElapsed) *mElapsed = GetMilliSeconds() - mStart;
}

ProcessTimer::ProcessTimer(const char* label) {
  if (label) {
    const std::size_t length = strnlen(label, kLabelBytes - 1);
    std::memcpy(mLabel, label, length);
    mLabel[length] = '\0';
  }
  mTimerTask = MakeScopeTimerTask(&mElapsed);
}

// The task writes into mElapsed, so it must end while that member still exists.
ProcessTimer::~ProcessTimer() { mTimerTask.reset(); }
