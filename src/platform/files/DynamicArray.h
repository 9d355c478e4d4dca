#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A growable array of fixed-size items in one block, numbered from 1. Sizes are computed in
// 64 bits and checked, so a count that cannot be held inserts nothing.
class DynamicArray {
 public:
  static constexpr int32_t kLastItem = 0x7FFFFFFF;

  DynamicArray(int32_t itemSize, int32_t initialCapacity);

  // Inserts count copies of the item before item number index (index <= 0 counts as 1, past
  // the last item appends). A null item leaves the new slots zeroed. Returns whether the items
  // went in; nothing changes when count <= 0 or the array cannot grow that far.
  bool InsertItemsAt(int32_t count, int32_t index, const void* item);
  // Copies item number index (kLastItem: the last) into destination; false when there is no
  // such item.
  bool FetchItemAt(int32_t index, void* destination) const;

  int32_t GetCount() const { return mCount; }
  int32_t GetItemSize() const { return mItemSize; }

 private:
  int32_t mItemSize;
  int32_t mCount = 0;
  std::vector<std::byte> mItems;
};
