#pragma once

#include "resample/polygon/PolygonBlur.h"

// The polygon resampler of a DVE render, passing its lines through the render's lights when
// it has any (without lights it is the plain polygon resampler).
class DVEPolygonBlur : public PolygonBlur {
 public:
  DVEPolygonBlur(Host* host, const PixWorld& dest, const DistortionData& data, ResampleLighting* lights)
      : PolygonBlur(host, dest, nullptr, data, true, false) {
    mLighting = lights;
  }
};
