#pragma once

#include "platform/pixels/PixelTypes.h"

// The arithmetic of the blend modes for one pixel type. The control flow of every mode and
// line form is written once (BlendModePixel.h, ApplyPixelLineForms.h) over these
// specialisations, which hold what each depth computes differently: the float build keeps
// values outside 0..1, the integer builds work on their full scale and clamp.
template <typename P>
struct BlendMath;

#include "pixelops/blend/BlendMathFloat.h"
#include "pixelops/blend/BlendMath8.h"
#include "pixelops/blend/BlendMath16.h"
