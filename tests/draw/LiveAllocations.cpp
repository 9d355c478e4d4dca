#include "LiveAllocations.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <set>

namespace {

std::mutex gMutex;
std::set<const void*>* gLive = nullptr;  // null while nobody watches
thread_local bool tInside = false;        // the set's own allocations are not watched

void Record(void* block, bool allocated) {
  if (tInside || block == nullptr) return;
  std::lock_guard lock(gMutex);
  if (gLive == nullptr) return;
  tInside = true;
  if (allocated)
    gLive->insert(block);
  else
    gLive->erase(block);
  tInside = false;
}

}  // namespace

LiveAllocations::LiveAllocations() {
  std::lock_guard lock(gMutex);
  tInside = true;
  gLive = new std::set<const void*>;
  tInside = false;
}

LiveAllocations::~LiveAllocations() {
  std::lock_guard lock(gMutex);
  tInside = true;
  delete gLive;
  gLive = nullptr;
  tInside = false;
}

bool LiveAllocations::IsLive(const void* block) const {
  std::lock_guard lock(gMutex);
  return gLive->count(block) != 0;
}

// The array and sized forms of the standard library forward to these. The no-throw form is
// replaced too: under AddressSanitizer it would otherwise stay the sanitizer's, and the blocks
// it gives (a stable sort's buffer) come back through the plain delete below.
void* operator new(std::size_t size) {
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    Record(block, true);
    return block;
  }
  throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void operator delete(void* block) noexcept {
  Record(block, false);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }
