// Watches the global allocator while it lives, so a test can ask whether a block it holds the
// address of has been freed.
#pragma once

class LiveAllocations {
 public:
  LiveAllocations();
  ~LiveAllocations();
  LiveAllocations(const LiveAllocations&) = delete;
  LiveAllocations& operator=(const LiveAllocations&) = delete;

  // Allocated since the watch began and not freed since.
  bool IsLive(const void* block) const;
};
