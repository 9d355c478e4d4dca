#pragma once

#include <memory>

#include "image/BuildPixel.h"
#include "image/render/FilterProcess.h"

class DistortionFilterResample;
class FixedDistortionMap;

// Renders one line group of a DistortionProcess. Reads the map and the source, writes only
// its own destination lines and its own resampler's state.
class DistortionLineSequence : public FilterLineSequence {
 public:
  DistortionLineSequence();
  ~DistortionLineSequence() override;

  void Process() override;

  FixedDistortionMap* mMap = nullptr;
  int mPointQuality = 0;
  bool mAreaResample = true;
  bool mCopyOutside = true;
  bool mAlphaOnly = false;
  std::unique_ptr<DistortionFilterResample> mResample;

 private:
  void RenderLine(int line);
  void PointSampleSpan(int line, int left, int right, Pix* out) const;
  // Source pixels [from, to) of the line into the destination, where the source has them.
  void CopySource(int line, int from, int to, Pix* out) const;
};
