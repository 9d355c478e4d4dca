#pragma once

#include <cstdint>

#include "image/render/FilterProcess.h"
#include "resample/distort/PinMode.h"

class DistortionChooser;
class FixedDistortionMap;
class ProcessMap;

// Renders a destination from a source through a filled distortion map on the job queue.
// Prepares the map first on the calling thread (pinned edges or field correction, a
// pin-weight map, pixel choosers), then runs one DistortionLineSequence per line group, each
// area-sampling (DistortionFilterResample) or point-sampling its lines.
//
// The caller owns the map, the images, the choosers and the pin-weight map; the map's points
// are changed in place.
class DistortionProcess : public FilterProcess {
 public:
  static constexpr int kMaxChoosers = 10;

  // pointQuality: how point mode samples (1 bilinear, otherwise nearest). Choosers past
  // kMaxChoosers are ignored.
  DistortionProcess(Host* host, const PixWorld& dest, const PixWorld& source, FixedDistortionMap* map,
                    int pointQuality, bool areaResample, PinMode pinMode, DistortionChooser* const* choosers,
                    int chooserCount, float pinWidth, const ProcessMap* pinWeights, bool alphaOnly);
  ~DistortionProcess() override;

  // True when the user stopped the render; lines not yet rendered keep their contents.
  bool Process() override;

  int GetNumPixelChoosers() override { return mChooserCount; }
  DistortionChooser* GetDistortionChooser(int index) const;

  // Set at construction: lines and columns outside the map's spans get the source's pixels.
  // Callers whose source and destination differ in size clear it.
  void SetCopyOutside(bool copy) { mCopyOutside = copy; }
  bool GetCopyOutside() const { return mCopyOutside; }

 private:
  void PrepareMap();
  void WeakenByChooser(DistortionChooser& chooser);

  FixedDistortionMap* mMap;
  int mPointQuality;
  bool mAreaResample;
  PinMode mPinMode;
  float mPinWidth;
  DistortionChooser* mChoosers[kMaxChoosers] = {};
  int mChooserCount = 0;
  const ProcessMap* mPinWeights;
  bool mCopyOutside = true;
  bool mAlphaOnly;
  int mMapWidth = 0;
  int mMapHeight = 0;
};
