/*
 * Keeps fixed-size items as raw bytes in one block, addressed by positions that start at 1. Failed
 * insertions return false and leave the count unchanged.
 */
#include "platform/files/DynamicArray.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// The largest block the array may hold; larger requests fail like a failed handle resize.
constexpr uint64_t kMaxBytes = uint64_t{1} << 31;

}  // namespace

// Negative sizes and capacities count as 0.
DynamicArray::DynamicArray(int32_t itemSize, int32_t initialCapacity) : mItemSize(std::max(itemSize, 0)) {
  const uint64_t bytes = static_cast<uint64_t>(mItemSize) * static_cast<uint64_t>(std::max(initialCapacity, 0));
  if (bytes <= kMaxBytes) {
    try {
      mItems.reserve(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
      // Room is only a hint; inserting asks again.
    }
  }
}

bool DynamicArray::InsertItemsAt(int32_t count, int32_t index, const void* item) {
  if (count <= 0) return false;
  // Computed in 64 bits so that neither the sum nor the product can overflow before the limits are
  // checked.
  const int64_t newCount = int64_t{mCount} + count;
  const uint64_t newBytes = static_cast<uint64_t>(newCount) * static_cast<uint64_t>(mItemSize);
  if (newCount > std::numeric_limits<int32_t>::max() || newBytes > kMaxBytes) return false;

  // Out-of-range positions are moved to the nearest end: with 5 items, 0 becomes 1 and 99 becomes
  // 6, which appends.
  const int32_t first = std::clamp(index, 1, mCount + 1);
  const size_t itemSize = static_cast<size_t>(mItemSize);
  // The item may live inside this array, which is about to move.
  std::vector<std::byte> copy;
  try {
    if (item != nullptr) copy.assign(static_cast<const std::byte*>(item), static_cast<const std::byte*>(item) + itemSize);
    // Opens a zero-filled gap, and a null item leaves it so. With 4-byte items, 3 items at
    // position 2 take bytes 4 to 15.
    mItems.insert(mItems.begin() + static_cast<ptrdiff_t>((first - 1) * itemSize),
                  static_cast<size_t>(count) * itemSize, std::byte{0});
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (item != nullptr && itemSize > 0) {
    // Each new slot receives the same item.
    for (int32_t k = 0; k < count; ++k) {
      std::memcpy(mItems.data() + (static_cast<size_t>(first - 1 + k) * itemSize), copy.data(), itemSize);
    }
  }
  mCount = static_cast<int32_t>(newCount);
  return true;
}

bool DynamicArray::FetchItemAt(int32_t index, void* destination) const {
  // In an empty array this gives 0, which the next check rejects.
  if (index == kLastItem) index = mCount;
  if (index <= 0 || index > mCount) return false;
  const size_t itemSize = static_cast<size_t>(mItemSize);
  if (itemSize > 0) std::memcpy(destination, mItems.data() + static_cast<size_t>(index - 1) * itemSize, itemSize);
  return true;
}
