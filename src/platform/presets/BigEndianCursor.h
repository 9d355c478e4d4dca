#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads big-endian fields from a byte range. The first read past the end fails the cursor
// for good (later reads give zeros), so a caller checks once and never acts on garbage.
namespace krv::presets {

class BigEndianCursor {
 public:
  explicit BigEndianCursor(std::span<const uint8_t> bytes) : mBytes(bytes) {}

  uint8_t ReadU8();
  int16_t ReadI16();
  int32_t ReadI32();
  // n bytes; fails (and gives none) when fewer remain.
  std::vector<uint8_t> ReadBytes(size_t n);
  std::string ReadPascalString();

  bool Failed() const { return mFailed; }
  size_t Remaining() const { return mFailed ? 0 : mBytes.size() - mPos; }

 private:
  bool Take(size_t n);
  std::span<const uint8_t> mBytes;
  size_t mPos = 0;
  bool mFailed = false;
};

// Appends big-endian fields to a byte vector.
void PutU8(std::vector<uint8_t>& out, uint8_t value);
void PutI16(std::vector<uint8_t>& out, int16_t value);
void PutI32(std::vector<uint8_t>& out, int32_t value);
// A length byte and at most 255 bytes of text.
void PutPascalString(std::vector<uint8_t>& out, const std::string& text);

}  // namespace krv::presets
