// A packed path in one reference-counted allocation: byte length, holder count, the path.
#pragma once

#include <cstddef>
#include <cstdint>

#include "draw/FixedPath.h"

struct TPathBlock {
  uint32_t byteLength;     // size of the path that follows
  int32_t referenceCount;  // holders; not atomic: a block is used by one thread at a time

  FixedPath* Path() { return reinterpret_cast<FixedPath*>(this + 1); }
  const FixedPath* Path() const { return reinterpret_cast<const FixedPath*>(this + 1); }
};

class UPathBlock {
 public:
  // A block for a path of `byteLength` bytes, count 1; the caller fills the path.
  static TPathBlock* NewBlock(uint32_t byteLength);
  // Drops one holder; frees the block when it was the last one. A null block is ignored.
  static void DisposeBlock(TPathBlock* block);
};
