// Zeroed float buffers for per-frame scratch (the time renderers' job buffers). A released
// buffer goes back to a small process-wide store, up to a byte cap, so the next frame's jobs
// clear memory whose pages are already mapped instead of faulting in fresh pages.
#pragma once

#include <cstddef>
#include <memory>

struct RecycledFloatsRelease {
  std::size_t floats = 0;
  void operator()(float* values) const;
};

using RecycledFloats = std::unique_ptr<float[], RecycledFloatsRelease>;

// floats zeroed floats, from the store where it holds a buffer of at least that size and at
// most twice it; throws std::bad_alloc as new does.
RecycledFloats MakeZeroedFloats(std::size_t floats);
