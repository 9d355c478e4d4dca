/*
 * Sends the replaced forms of operator new and delete through Allocate and Free, which use malloc
 * and free and report to the calling thread's Watch when there is one. The constructor of
 * FailingAllocations sets that thread-local pointer and the destructor clears it; without a watch,
 * requests go straight to malloc. The set of live blocks itself allocates through these operators,
 * so tInside is raised around changes to it to stop recursion.
 */
#include "FailingAllocations.h"

#include <cstdlib>
#include <new>
#include <set>

namespace {

struct Watch {
  // With 2, two allocations succeed and the third throws. The count then stays at 0, so later ones
  // throw too; a negative count is not decremented.
  int64_t successesLeft = -1;
  int64_t made = 0;
  std::set<const void*> live;
};

thread_local Watch* tWatch = nullptr;
thread_local bool tInside = false;  // the watch's own allocations are not watched

void* Allocate(std::size_t size) {
  Watch* watch = tInside ? nullptr : tWatch;
  if (watch != nullptr && watch->successesLeft == 0) throw std::bad_alloc();
  // malloc(0) may return null, which the next line would take for exhausted memory.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  if (watch != nullptr) {
    if (watch->successesLeft > 0) --watch->successesLeft;
    ++watch->made;
    tInside = true;
    watch->live.insert(block);
    tInside = false;
  }
  return block;
}

void Free(void* block) noexcept {
  if (block == nullptr) return;
  if (tWatch != nullptr && !tInside) {
    tInside = true;
    // Erasing a block made before the watch began finds nothing and changes nothing.
    tWatch->live.erase(block);
    tInside = false;
  }
  std::free(block);
}

}  // namespace

FailingAllocations::FailingAllocations(int64_t successes) {
  tInside = true;
  tWatch = new Watch;
  tWatch->successesLeft = successes;
  tInside = false;
}

FailingAllocations::~FailingAllocations() {
  // Destroying the set frees its nodes through Free, which must not erase from the set being
  // destroyed.
  tInside = true;
  delete tWatch;
  tWatch = nullptr;
  tInside = false;
}

int64_t FailingAllocations::Allocations() const { return tWatch->made; }
int64_t FailingAllocations::Outstanding() const { return int64_t(tWatch->live.size()); }

// Every plain, array, sized and no-throw form: under AddressSanitizer a form left out would
// stay the sanitizer's and bypass the watch.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
