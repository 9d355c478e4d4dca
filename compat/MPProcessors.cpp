// The processor count the job queue sizes itself by.
#include <sched.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "compat/Multiprocessing.h"

namespace {

// 0 means no override.
std::atomic<unsigned long> sProcessorsOverride{0};

// Values outside 1..4096 or with trailing characters are ignored.
unsigned long ProcessorsFromEnvironment() {
  const char* text = std::getenv("KRV_MP_PROCESSORS");
  if (text == nullptr) return 0;
  const char* end = text + std::strlen(text);
  unsigned long count = 0;
  const auto [rest, error] = std::from_chars(text, end, count);
  // "8" is accepted, but "8x" stops before the end and "+8" does not parse, so both count as
  // unset.
  if (error != std::errc() || rest != end || count < 1 || count > 4096) return 0;
  return count;
}

unsigned long ProcessorsFromAffinity() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The call can fail, for instance when the kernel's mask is larger than cpu_set_t; the hardware
  // count then stands in.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned long>(count);
  }
  const unsigned int hardware = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown, so the result is at least 1.
  return hardware > 0 ? hardware : 1;
}

}  // namespace

unsigned long MPProcessors() {
  if (const unsigned long count = sProcessorsOverride.load(std::memory_order_relaxed)) {
    return count;
  }
  // The environment and affinity are read on each call, so later changes are seen.
  if (const unsigned long count = ProcessorsFromEnvironment()) return count;
  return ProcessorsFromAffinity();
}

void MPSetProcessorsForTesting(unsigned long count) {
  sProcessorsOverride.store(count, std::memory_order_relaxed);
}
