/*
 * Decodes and encodes big-endian integers, byte runs and length-prefixed strings. Each reader asks
 * Take for room before it touches the bytes and moves the position only afterwards, so a failed
 * read consumes nothing. The Put functions append to a vector and mirror the readers.
 */
#include "platform/presets/BigEndianCursor.h"

#include <algorithm>

namespace krv::presets {

// Tests for room without moving mPos. As mPos never passes the end, the subtraction cannot wrap,
// whereas mPos + n could. With 10 bytes and mPos 8, asking for 4 fails because 2 remain.
bool BigEndianCursor::Take(size_t n) {
  if (mFailed || n > mBytes.size() - mPos) {
    mFailed = true;
    return false;
  }
  return true;
}

uint8_t BigEndianCursor::ReadU8() {
  if (!Take(1)) return 0;
  return mBytes[mPos++];
}

int16_t BigEndianCursor::ReadI16() {
  if (!Take(2)) return 0;
  // Assembled unsigned and then reinterpreted: FF FE becomes 0xFFFE, which is -2.
  const uint16_t value = static_cast<uint16_t>((mBytes[mPos] << 8) | mBytes[mPos + 1]);
  mPos += 2;
  return static_cast<int16_t>(value);
}

int32_t BigEndianCursor::ReadI32() {
  if (!Take(4)) return 0;
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | mBytes[mPos + i];
  mPos += 4;
  return static_cast<int32_t>(value);
}

std::vector<uint8_t> BigEndianCursor::ReadBytes(size_t n) {
  if (!Take(n)) return {};
  std::vector<uint8_t> bytes(mBytes.begin() + static_cast<ptrdiff_t>(mPos),
                             mBytes.begin() + static_cast<ptrdiff_t>(mPos + n));
  mPos += n;
  return bytes;
}

// If the length byte is missing, ReadU8 gives 0 and the failed cursor makes ReadBytes return
// nothing, so the result is empty.
std::string BigEndianCursor::ReadPascalString() {
  const size_t length = ReadU8();
  std::vector<uint8_t> bytes = ReadBytes(length);
  return std::string(bytes.begin(), bytes.end());
}

void PutU8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

void PutI16(std::vector<uint8_t>& out, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  out.push_back(static_cast<uint8_t>(bits >> 8));
  out.push_back(static_cast<uint8_t>(bits));
}

void PutI32(std::vector<uint8_t>& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

void PutPascalString(std::vector<uint8_t>& out, const std::string& text) {
  // Longer text is cut so that its length fits the single byte.
  const size_t length = std::min<size_t>(text.size(), 255);
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), text.begin(), text.begin() + static_cast<ptrdiff_t>(length));
}

}  // namespace krv::presets
