// A 24.8 table over pixel offsets -R..R+1 from a centre, read with 8 bits of linear
// interpolation; offsets past either end read the end entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class FixedLookupTable {
 public:
  // 2 x reach + 2 entries, all 0.
  explicit FixedLookupTable(int32_t reach)
      : mReach(reach > 0 ? reach : 0),
        mCount(2 * mReach),
        mOffset(mReach * 256),
        mEntries(static_cast<std::size_t>(mCount) + 2, 0) {}

  int32_t Reach() const { return mReach; }
  int32_t Count() const { return mCount; }
  int32_t Capacity() const { return mCount + 2; }
  bool Centred() const { return true; }
  int32_t& Entry(int i) { return mEntries[static_cast<std::size_t>(i)]; }
  int32_t Entry(int i) const { return mEntries[static_cast<std::size_t>(i)]; }

  // The value at the 24.8 offset v.
  int32_t Lookup(int32_t v) const {
    const int64_t position = int64_t(v) + mOffset;
    if (position < 0) return mEntries[0];
    const int64_t k = position >> 8;
    if (k >= mCount) return mEntries[static_cast<std::size_t>(mCount)];
    const int32_t a = mEntries[static_cast<std::size_t>(k)];
    const int32_t b = mEntries[static_cast<std::size_t>(k) + 1];
    return a + int32_t((int64_t(b - a) * (position & 255)) >> 8);
  }

 private:
  int32_t mReach;
  int32_t mCount;
  int32_t mOffset;
  std::vector<int32_t> mEntries;
};
