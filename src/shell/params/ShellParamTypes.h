// Value types the filter object's parameter operations take: the static table entry of a
// control and the point and colour forms filters hand in.
#pragma once

#include <cstdint>

#include "draw/raster/DrawTypes.h"  // FX_D_2DPoint, FX_D_Point
#include "platform/pixels/PixelTypes.h"
#include "platform/math/Geometry.h"

// One entry of a filter's static parameter table. The parameter type is not here: it is the
// description map's type of the identifier.
struct AEParamInfo {
  int64_t mParamID = 0;       // low 32 bits used
  int64_t mReserved1 = -1;
  int64_t mReserved2 = -1;
  int64_t mFlags = 0;         // PF_ParamFlags bits; the low 16 bits also name a picture or kind
  int64_t mNumber = 0;        // popup item count, slider precision, pane number (low 16 bits, signed)
  const char* mName = nullptr;
  const char* mText = nullptr;  // popup menu or checkbox label
  uint8_t mHasDefault = 0;
  uint32_t mDefault = 0;        // float bits, packed colour (alpha first) or a layer number
};

// A colour as four floats alpha, red, green, blue; 1.0 is full.
struct NormalizedPix {
  float alpha = 0.0f;
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
};

