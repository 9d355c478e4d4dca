// A table of 24.8 values over offsets -R .. R + 1 pixels, read at a 24.8 offset with 8 bits of
// linear interpolation in integers: the spot light's gel row and gel column by offset along
// and across the aim direction.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

class FixedLookupTable {
 public:
  // Past this reach offsets read the edge entries; a light that far off projects no usable gel.
  static constexpr int32_t kMaxReach = 1 << 16;

  // 2R + 2 entries, all 0; R is limited to 0 .. kMaxReach.
  explicit FixedLookupTable(int32_t reach)
      : mReach(std::clamp<int32_t>(reach, 0, kMaxReach)),
        mEntries(size_t(2 * mReach + 2), 0),
        mIndexOffset(mReach * 256) {}

  int32_t Reach() const { return mReach; }
  int32_t EntryCount() const { return 2 * mReach; }
  int32_t AllocatedCount() const { return 2 * mReach + 2; }
  bool IsCentred() const { return mCentred; }
  int32_t IndexOffset() const { return mIndexOffset; }
  int32_t& Entry(int32_t i) { return mEntries[size_t(i)]; }
  int32_t Entry(int32_t i) const { return mEntries[size_t(i)]; }

  // entry[k] + ((entry[k + 1] - entry[k]) x (v & 255)) >> 8 with k = (v + R x 256) >> 8; offsets
  // outside the table read its first or last entry.
  int32_t Lookup(int64_t v) const {
    const int64_t k = (v + mIndexOffset) >> 8;
    if (k < 0) return mEntries.front();
    if (k >= EntryCount()) return mEntries[size_t(EntryCount())];
    const int64_t a = mEntries[size_t(k)], b = mEntries[size_t(k) + 1];
    return int32_t(std::clamp<int64_t>(a + (((b - a) * (v & 255)) >> 8), INT32_MIN, INT32_MAX));
  }

 private:
  int32_t mReach;
  std::vector<int32_t> mEntries;
  int32_t mIndexOffset;
  bool mCentred = true;
};
