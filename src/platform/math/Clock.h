#pragma once

#include <cstdint>

// The microsecond clock and its millisecond form, as 32-bit values that wrap.
std::uint32_t GetMicroSeconds();
std::uint32_t GetMilliSeconds();

// The clock behind them: a monotonic count of microseconds. Tests replace it to drive
// timers; nullptr restores the system clock.
using MicrosecondClock = std::uint64_t (*)();
void SetMicrosecondClock(MicrosecondClock clock);
