/*
 * Serves 32-bit time stamps from a 64-bit microsecond source held in one atomic function pointer,
 * so the source can be swapped while other threads read it.
 */
#include "platform/math/Clock.h"

#include <atomic>
#include <ctime>

namespace {

std::uint64_t SystemMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

std::atomic<MicrosecondClock> sClock{&SystemMicroseconds};

std::uint64_t Now() { return sClock.load(std::memory_order_acquire)(); }

}  // namespace

void SetMicrosecondClock(MicrosecondClock clock) {
  sClock.store(clock ? clock : &SystemMicroseconds, std::memory_order_release);
}

std::uint32_t GetMicroSeconds() { return static_cast<std::uint32_t>(Now()); }

// Divides before narrowing, so milliseconds use the full 32-bit range: a count of 2^32
// microseconds gives 4294967, not 0.
std::uint32_t GetMilliSeconds() { return static_cast<std::uint32_t>(Now() / 1000u); }
