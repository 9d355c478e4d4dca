// Streams for the tracker's record tests: a byte writer, a reader over bytes, a writer that
// fails its n-th write and counts what comes after, and big-endian byte builders.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/streams/Endian.h"
#include "platform/streams/StreamInPointer.h"

namespace trackertest {

// Appends everything written; its n-th Write (1-based) fails with -34 when n > 0.
class ByteSink : public Stream {
 public:
  explicit ByteSink(int failAt = 0) : mFailAt(failAt) {}
  int32_t Skip(int64_t) override { return kUnimplementedErr; }
  int32_t GetPosition(int64_t* position) const override {
    *position = int64_t(bytes.size());
    return 0;
  }
  int32_t SetPosition(int64_t) override { return kUnimplementedErr; }
  int32_t Read(void*, int64_t) override { return kIOErr; }
  int32_t Write(const void* source, int64_t count) override {
    ++writes;
    if (mFailAt > 0 && writes >= mFailAt) {
      if (writes > mFailAt) ++writesAfterFailure;
      return writes == mFailAt ? kDiskFullErr : 0;  // later writes "succeed", hiding the failure
    }
    const auto* p = static_cast<const uint8_t*>(source);
    bytes.insert(bytes.end(), p, p + count);
    return 0;
  }
  const BaseEndian& Endianess() const override { return mEndian; }

  std::vector<uint8_t> bytes;
  int writes = 0;
  int writesAfterFailure = 0;

 private:
  int mFailAt;
  BigEndian mEndian;
};

using ByteSource = StreamInPointer<BigEndian>;

inline int64_t PositionOf(const Stream& stream) {
  int64_t position = -1;
  stream.GetPosition(&position);
  return position;
}

// Big-endian builders.
struct Bytes {
  std::vector<uint8_t> data;
  Bytes& I16(int16_t v) { return Raw(uint32_t(uint16_t(v)), 2); }
  Bytes& I32(int32_t v) { return Raw(uint32_t(v), 4); }
  Bytes& U32(uint32_t v) { return Raw(v, 4); }
  Bytes& F32(float v) { return Raw(std::bit_cast<uint32_t>(v), 4); }
  Bytes& U8(uint8_t v) {
    data.push_back(v);
    return *this;
  }
  Bytes& Append(const std::vector<uint8_t>& more) {
    data.insert(data.end(), more.begin(), more.end());
    return *this;
  }
  Bytes& Raw(uint32_t v, int size) {
    for (int i = size - 1; i >= 0; --i) data.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
};

inline uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}
inline float FloatAt(const std::vector<uint8_t>& bytes, size_t at) { return std::bit_cast<float>(WordAt(bytes, at)); }
inline int16_t ShortAt(const std::vector<uint8_t>& bytes, size_t at) {
  return int16_t(uint16_t(bytes[at] << 8 | bytes[at + 1]));
}

}  // namespace trackertest
