// Big-endian byte records of the corrector's value, built word by word.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "params/threeway/ThreeWayData.h"

namespace threeway_test {

// Shifting by 24, 16, 8 and 0 puts the highest byte first on a host of either byte order:
// 0x01020304 becomes 1, 2, 3, 4.
inline void PutWord(std::vector<uint8_t>& bytes, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
}

// The position counts bytes, not words, and all four bytes from it must exist, since nothing
// checks the range. Widening before the shift keeps a high top byte out of an int's sign bit.
inline uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Version, marker, the nine floats 1.5, 2.5, ... 9.5, then the given flags, fine offsets and
// closing marker as asked.
inline std::vector<uint8_t> Record(int32_t version, std::initializer_list<int32_t> flags,
                                  std::initializer_list<float> fines, bool closingMarker = true) {
  std::vector<uint8_t> bytes;
  PutWord(bytes, static_cast<uint32_t>(version));
  PutWord(bytes, ThreeWayData::kMarker);
  // The floats start at byte 8, so float i lies at 8 + 4 * i and the flags follow from byte 44.
  // Copying the bits avoids any numeric conversion.
  for (int i = 0; i < 9; ++i) PutWord(bytes, std::bit_cast<uint32_t>(1.5f + static_cast<float>(i)));
  for (int32_t flag : flags) PutWord(bytes, static_cast<uint32_t>(flag));
  for (float fine : fines) PutWord(bytes, std::bit_cast<uint32_t>(fine));
  if (closingMarker) PutWord(bytes, ThreeWayData::kMarker);
  return bytes;
}

// Distinct values in every field.
inline ThreeWayData Sample() {
  ThreeWayData data;
  // Runs from -50.25 to 246.75 in steps a float holds exactly.
  for (int i = 0; i < 9; ++i) *data.Floats(i) = -50.25f + 37.125f * static_cast<float>(i);
  for (int i = 0; i < 6; ++i) *data.Flags(i) = i % 2;
  *data.Fines(0) = -0.5f;
  *data.Fines(1) = 0.25f;
  *data.Fines(2) = 1.0f;
  return data;
}

inline void ExpectSameFields(const ThreeWayData& a, const ThreeWayData& b) {
  // Comparing bits lets a NaN equal itself and tells -0 from 0, which comparing the floats would
  // not.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(std::bit_cast<uint32_t>(*a.Floats(i)), std::bit_cast<uint32_t>(*b.Floats(i))) << i;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(*a.Flags(i), *b.Flags(i)) << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::bit_cast<uint32_t>(*a.Fines(i)), std::bit_cast<uint32_t>(*b.Fines(i))) << i;
}

}  // namespace threeway_test
