// Where an output pixel of a distortion renderer takes its value from, as the references in
// double precision give it; shared by the tests and the bench (no test framework here).
#pragma once

#include <cstdint>

#include "params/BaseKeyFrame.h"

namespace distorttest {

struct Mapped {
  enum Kind { kCopy, kTransparent, kSample } kind = kCopy;
  double x = 0.0, y = 0.0;      // the sampled point, source pixels (pixel i covers [i, i + 1))
  double hw = 0.5, hh = 0.5;    // the box's half-sizes at best quality
  double alphaFactor = 1.0;     // applied to the sample's alpha at best quality
  bool undecided = false;       // on a boundary the renderer's single precision may put either side
  bool exact = false;           // the renderer takes the point as it is (the pixel's own position)
};

inline void SetFloat(BaseKeyFrame& key, uint32_t id, float v) { key.SetParamValue(id, ParameterValue::FromFloat(v)); }
inline void SetInt(BaseKeyFrame& key, uint32_t id, int v) { key.SetParamValue(id, ParameterValue::FromInt(v)); }

}  // namespace distorttest
