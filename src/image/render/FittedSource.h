// The source a tiled pass reads. Passes address source pixels at destination coordinates, so
// a source of another size is read through a copy of the destination's size: the source laid
// at its top-left corner, transparent where the source has no pixels, cut off where it
// reaches beyond. A host may hand over a layer smaller or larger than the output; outside a
// layer's pixels there is nothing, which reads as transparent.
#pragma once

#include "image/PixWorld.h"

class FittedSource {
 public:
  // Throws the memory error when the copy cannot be had.
  FittedSource(const PixWorld* source, const PixWorld* destination);
  FittedSource(const FittedSource&) = delete;
  FittedSource& operator=(const FittedSource&) = delete;

  // The source itself when the sizes agree (or either image is absent), else the copy.
  const PixWorld* Get() const { return mFitted; }

 private:
  PixWorld mCopy;
  const PixWorld* mFitted;
};
