#include "image/render/FittedSource.h"

FittedSource::FittedSource(const PixWorld* source, const PixWorld* destination) : mFitted(source) {
  if (source == nullptr || destination == nullptr || source == destination) return;
  if (source->GetWidth() == destination->GetWidth() && source->GetHeight() == destination->GetHeight()) return;
  // An empty destination has nothing to render.
  if (destination->GetWidth() <= 0 || destination->GetHeight() <= 0) return;
  // Sizing clears to transparent; the copy then covers the overlap only.
  mCopy.Size(destination->Box(), true);
  mCopy.Duplicate(*source);
  mFitted = &mCopy;
}
