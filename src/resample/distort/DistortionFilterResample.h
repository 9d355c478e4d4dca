#pragma once

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"
#include "resample/area/BaseResample.h"

class FixedDistortionMap;
class PixWorld;

// Fills destination lines of a distortion map by area sampling: each destination pixel takes
// the bounding box of its four corner points in the source and averages the source over it,
// by coverage and alpha (or, alpha only, keeps the source pixel under it and replaces its
// alpha by the box's mean alpha).
//
// Keeps the previous pixel's right edge between pixels: one instance per line job.
class DistortionFilterResample : public BaseResample {
 public:
  // The source and the map are read only. The last flag has no effect.
  DistortionFilterResample(Host* host, const PixWorld& source, const PixWorld* dest, FixedDistortionMap* map,
                           bool alphaOnly, bool);
  ~DistortionFilterResample() override;

  // Destination pixels first … end − 1 of row `row` from map rows row and row + 1. Columns
  // the map or the destination does not hold are left alone.
  void ResampleLine(unsigned row, unsigned first, unsigned end);
  // The same from two given corner rows (holding at least end + 1 points each).
  void ResampleLine(unsigned row, unsigned first, unsigned end, const Fixed24Point* upper, const Fixed24Point* lower);

  bool IsAlphaOnly() const { return mAlphaOnly; }

 private:
  // The source pixel at (row, column) with the mean alpha of the box [x0, x1] x [y0, y1].
  Pix AlphaOnlyPixel(int row, int column, int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  float MeanAlpha(int32_t x0, int32_t x1, uint32_t w, int32_t y0, int32_t y1, uint32_t h, int32_t fullLeft,
                  int32_t fullRight, int32_t fullTop, int32_t fullBottom) const;

  const PixWorld* mDest;
  FixedDistortionMap* mMap;
  bool mAlphaOnly;
};
