// Sources of coverage runs: horizontal stretches of pixels sharing one 16.16 coverage, handed
// out in raster order for a target rectangle. Each blitter belongs to one thread.
#pragma once

#include <cstdint>

#include "draw/FixedTypes.h"
#include "draw/PathRecords.h"

class BaseBlitter {
 public:
  struct BlitRun {
    int32_t x;
    int32_t y;
    Fixed coverage;
  };

  virtual ~BaseBlitter() = default;
  // Starts the runs of `rect`'s pixels over the rows of `field` (0 all, 1 even, 2 odd).
  virtual void SetTarget(const Rect& rect, int32_t field) = 0;
  // Fills `run` and returns its length; 0 once no run is left.
  virtual int32_t GetNextRun(BlitRun* run) = 0;
  virtual FixedRect GetBounds() const = 0;

  // Writes every run into the device's cells; cells no run reaches keep their values.
  void Mask(const TBlitDevice& device, int32_t field);
};
