// The global allocator, replaced for this test program: while a watch lives, allocations on
// its thread are counted, the one after a given number of successes throws std::bad_alloc,
// and the blocks made and not yet freed can be counted.
#pragma once

#include <cstdint>

class FailingAllocations {
 public:
  // successes < 0: nothing fails.
  explicit FailingAllocations(int64_t successes);
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;

  // Made on this thread since the watch began, the refused one not included.
  int64_t Allocations() const;
  // Of those, not freed since.
  int64_t Outstanding() const;
};
