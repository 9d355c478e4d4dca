/*
 * Obtains and releases one raw block of 64-bit values whose contents stay indeterminate until the
 * first write.
 */
#include "pixelops/varblur/TableStorage.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
}

TableStorage::TableStorage(size_t values) {
  const size_t bytes = values == 0 ? sizeof(uint64_t) : values * sizeof(uint64_t);
  // A product that wrapped divides back to fewer than values.
  if (bytes / sizeof(uint64_t) < values) throw std::bad_alloc();
  const bool large = bytes >= kHugePage;
  const size_t alignment = large ? kHugePage : alignof(uint64_t) * 8;
  // aligned_alloc takes whole multiples of the alignment: 3 MiB becomes 4 MiB.
  const size_t rounded = (bytes + alignment - 1) / alignment * alignment;
  mData = static_cast<uint64_t*>(std::aligned_alloc(alignment, rounded));
  if (mData == nullptr) throw std::bad_alloc();
  // Only advice: without huge pages the table is simply faulted in page by page.
  if (large) madvise(mData, rounded, MADV_HUGEPAGE);
}

TableStorage::~TableStorage() { std::free(mData); }
