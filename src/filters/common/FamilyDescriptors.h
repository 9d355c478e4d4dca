// Descriptions many family members give their controls alike.
#pragma once

#include <cstdint>

#include "filters/common/SharedParamIds.h"
#include "params/ParamDescription.h"

namespace familydescriptors {

inline ParamDescriptor Slider(float min, float max, float sliderMin, float sliderMax, float dephault,
                              uint8_t type = kParamTypeSlider) {
  return ParamDescriptor(min, max, sliderMin, sliderMax, dephault, type, 0);
}

// An angle of up to a hundred turns either way, its dial one turn either way.
inline ParamDescriptor Angle(float dephault) {
  return Slider(-35999.0f, 35999.0f, -360.0f, 360.0f, dephault, kParamTypeAngle);
}

// "Show Overlay Controls", on.
inline void DescribeShowOverlayControls(ParamDescription& map) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
}

// A point in layer fractions whose Y lives under the next identifier.
inline void DescribePoint(ParamDescription& map, uint32_t xID, float x = 0.5f, float y = 0.5f) {
  map.Declare(xID, Slider(0.0f, 1.0f, 0.0f, 1.0f, x, kParamTypePoint));
  map.Declare(xID + 1, Slider(0.0f, 1.0f, 0.0f, 1.0f, y, kParamTypePointVertical));
}

}  // namespace familydescriptors
