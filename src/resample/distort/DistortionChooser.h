#pragma once

#include "pixelops/processmap/ProcessMap.h"

// What the distortion process reads of a pixel chooser: whether it is on, and its weights
// (MapCell: 0 … 1 in the float build, 0 … 1024 in the integer builds) per destination pixel,
// either from a map it builds for the whole frame or one row at a time.
//
// The pixel chooser itself is built elsewhere; it implements this to weaken distortions.
class DistortionChooser {
 public:
  virtual ~DistortionChooser() = default;

  virtual bool IsSwitchedOff() const = 0;
  virtual bool WorksFromMap() const = 0;
  // Builds the frame's map (one row per destination line, one cell per destination column)
  // and lends it until the chooser is destroyed; null when there is none.
  virtual const ProcessMap* MakePixelChooserMap() = 0;
  // The weights of one row: width values, and with extend one more repeating the last.
  virtual void MakeLineBlends(int row, MapCell* out, bool extend) = 0;
  // How many weights MakeLineBlends writes before the extension when that is more than the
  // destination's width (0: never more).
  virtual int LineWidth() const { return 0; }
};
