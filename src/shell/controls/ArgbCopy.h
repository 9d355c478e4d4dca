// An 8-bit alpha, red, green, blue copy of a world, the only form the host's drawing takes.
// The world is read at its own pixel depth (32, 64 or 128 bits), never assumed to be the
// build's: a control image may be of another depth than the module drawing it.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/controls/AEDrawContext.h"

class XGWorld;

class ArgbCopy {
 public:
  // Empty when the world has no pixels or a depth this does not read.
  explicit ArgbCopy(const XGWorld& world);
  ArgbPixels Pixels() const;
  bool IsEmpty() const { return mBytes.empty(); }

 private:
  std::vector<uint8_t> mBytes;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
};
