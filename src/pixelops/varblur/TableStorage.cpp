#include "pixelops/varblur/TableStorage.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// The block of the last render's tables, kept for the next (its pages stay faulted in, so a
// sequence of frames does not have the kernel clear hundreds of megabytes per frame). Blocks
// above this are not kept.
constexpr size_t kMostKeptBytes = size_t(640) << 20;

struct KeptBlock {
  uint64_t* data;
  size_t capacity;
};
std::atomic<KeptBlock*> sKept{nullptr};

// The kept block when it holds `values`; else nothing (a smaller kept block is freed).
KeptBlock* TakeKept(size_t values) {
  KeptBlock* kept = sKept.exchange(nullptr);
  if (kept != nullptr && kept->capacity < values) {
    std::free(kept->data);
    delete kept;
    kept = nullptr;
  }
  return kept;
}

void Keep(uint64_t* data, size_t capacity) {
  if (data == nullptr) return;
  KeptBlock* block = capacity * sizeof(uint64_t) <= kMostKeptBytes ? new (std::nothrow) KeptBlock{data, capacity} : nullptr;
  if (block == nullptr) {
    std::free(data);
    return;
  }
  KeptBlock* previous = sKept.exchange(block);
  if (previous != nullptr) {
    std::free(previous->data);
    delete previous;
  }
}

}  // namespace

uint64_t* TableStorage::Hold(size_t values) {
  if (mData != nullptr && values <= mCapacity) return mData;
  std::free(mData);
  mData = nullptr;
  mCapacity = 0;
  if (values == 0) values = 1;
  if (values > (size_t(-1) - kHugePage) / sizeof(uint64_t)) throw std::bad_alloc();
  if (KeptBlock* kept = TakeKept(values)) {
    mData = kept->data;
    mCapacity = kept->capacity;
    delete kept;
    return mData;
  }
  const size_t bytes = values * sizeof(uint64_t);
  const bool large = bytes >= kHugePage;
  const size_t alignment = large ? kHugePage : 64;
  const size_t rounded = (bytes + alignment - 1) / alignment * alignment;
  mData = static_cast<uint64_t*>(std::aligned_alloc(alignment, rounded));
  if (mData == nullptr) throw std::bad_alloc();
  // Only advice: without huge pages the table is faulted in page by page.
  if (large) madvise(mData, rounded, MADV_HUGEPAGE);
  mCapacity = rounded / sizeof(uint64_t);
  return mData;
}

TableStorage::~TableStorage() { Keep(mData, mCapacity); }
