/*
 * Converts a world of 8-bit, 16-bit or float channels into tightly packed 8-bit rows, top row
 * first. The constructor does all the work, and Pixels then lends out a view of the buffer that is
 * valid only while this object lives.
 */
#include "shell/controls/ArgbCopy.h"

#include <cstring>

#include "image/XGWorld.h"

namespace {

// The negated test also sends NaN to 0. Adding 0.5 rounds to nearest: 0.5 gives 128.
uint8_t FromFloat(float v) { return static_cast<uint8_t>(!(v > 0.0f) ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f); }
// Full scale is 32768, not 65535; adding half the divisor rounds, so 16384 gives 128.
uint8_t From16(uint16_t v) { return static_cast<uint8_t>(v >= 32768 ? 255 : (uint32_t{v} * 255 + 16384) / 32768); }

}  // namespace

ArgbCopy::ArgbCopy(const XGWorld& world) {
  const auto* base = static_cast<const uint8_t*>(world.GetBaseAddress());
  const long depth = world.ImageBitDepth();
  const long width = world.GetWidth();
  const long height = world.GetHeight();
  const long rowBytes = world.GetRowBytes();
  // A row pitch too short for the width, or a negative one, leaves the copy empty.
  if (base == nullptr || width <= 0 || height <= 0 || rowBytes < width * (depth / 8)) return;
  if (depth != 32 && depth != 64 && depth != 128) return;
  mWidth = static_cast<int32_t>(width);
  mHeight = static_cast<int32_t>(height);
  mBytes.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (long y = 0; y < height; ++y) {
    const uint8_t* row = base + (world.IsBottomUp() ? height - 1 - y : y) * rowBytes;
    uint8_t* out = &mBytes[static_cast<size_t>(y * width) * 4];
    if (depth == 32) {
      std::memcpy(out, row, static_cast<size_t>(width) * 4);
      continue;
    }
    for (long i = 0; i < width * 4; ++i) {
      if (depth == 64) {
        uint16_t v;
        std::memcpy(&v, row + i * 2, 2);
        out[i] = From16(v);
      } else {
        float v;
        std::memcpy(&v, row + i * 4, 4);
        out[i] = FromFloat(v);
      }
    }
  }
}

ArgbPixels ArgbCopy::Pixels() const {
  if (mBytes.empty()) return {};
  return {mBytes.data(), mWidth, mHeight, mWidth * 4};
}
