#pragma once

#include <memory>

#include "image/PixWorld.h"

// An image for a pass's intermediate result, kept after use for the next render of the same
// size: mapping in a frame-sized image afresh costs more than a fast pass over it. One image
// is kept at a time (up to kKeptBytes); renders running at once each get their own.
class ScratchWorld {
 public:
  static constexpr long kKeptBytes = 512L << 20;

  // The kept image when it has this width and height, else a new one (none without memory).
  ScratchWorld(long width, long height);
  ~ScratchWorld();  // keeps the image for the next one
  ScratchWorld(const ScratchWorld&) = delete;
  ScratchWorld& operator=(const ScratchWorld&) = delete;

  // Null when no image could be made. Its pixels are whatever the last user left.
  const PixWorld* Get() const { return mWorld.get(); }

 private:
  std::unique_ptr<PixWorld> mWorld;
};
