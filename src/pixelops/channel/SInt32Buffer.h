#pragma once

#include <cstdint>
#include <memory>
#include <new>

// A row of 32-bit integers for the integer builds' padded convolution rows.
class SInt32Buffer {
 public:
  SInt32Buffer() = default;

  // count integers, not cleared; a buffer made before is released first (the array is
  // replaced, never leaked). A negative count gives an empty buffer. Throws std::bad_alloc.
  void Initialize(int count) {
    mValues.reset();
    mCount = 0;
    if (count <= 0) return;
    mValues.reset(new int32_t[size_t(count)]);
    mCount = count;
  }

  int Count() const { return mCount; }
  int32_t* Data() const { return mValues.get(); }
  int32_t& operator[](int i) const { return mValues[size_t(i)]; }

 private:
  int mCount = 0;
  std::unique_ptr<int32_t[]> mValues;
};
