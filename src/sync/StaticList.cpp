#include "sync/StaticList.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace KRV6_AE {

namespace {

// One head, spin flag and count per deliverable: internal linkage keeps them unshared.
constinit StaticList* sAnchor = nullptr;
constinit std::atomic_flag sSpinLock;
constinit std::atomic<std::int32_t> sRefCount{0};
// Set on the thread that runs the finalisers, whose own count changes are ignored.
constinit thread_local bool tFinalizing = false;

class SpinGuard {
 public:
  SpinGuard() {
    while (sSpinLock.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  ~SpinGuard() { sSpinLock.clear(std::memory_order_release); }
  SpinGuard(const SpinGuard&) = delete;
  SpinGuard& operator=(const SpinGuard&) = delete;
};

}  // namespace

StaticList::StaticList() : mNext(sAnchor) {
  if (mNext != nullptr) mNext->mPrevious = this;
  sAnchor = this;
}

StaticList::~StaticList() { Unlink(); }

void StaticList::Unlink() {
  if (sAnchor != this && mPrevious == nullptr) return;  // not in the list
  if (mNext != nullptr) mNext->mPrevious = mPrevious;
  if (mPrevious != nullptr) mPrevious->mNext = mNext;
  if (sAnchor == this) sAnchor = mNext;
  mPrevious = nullptr;
  mNext = nullptr;
}

void StaticList::Increment() {
  if (tFinalizing) return;
  SpinGuard guard;
  sRefCount.fetch_add(1, std::memory_order_relaxed);
}

void StaticList::Decrement() {
  if (tFinalizing) return;
  SpinGuard guard;
  const std::int32_t count = sRefCount.load(std::memory_order_relaxed);
  if (count <= 0) return;
  sRefCount.store(count - 1, std::memory_order_relaxed);
  if (count == 1 && sAnchor != nullptr) {
    tFinalizing = true;
    sAnchor->MyFinalize();
    tFinalizing = false;
  }
}

bool StaticList::IsSafe() { return sRefCount.load(std::memory_order_relaxed) > 0; }

void StaticList::FinalizedNext() {
  if (mNext != nullptr) mNext->MyFinalize();
}

}  // namespace KRV6_AE
