// What the freehand curve control paints inside its area, in control coordinates: the
// curve's area in the background colour, its one-pixel frame and one column per entry up to
// the entry's row.
#pragma once

#include "aesdk/mac_types.h"
#include "params/curve/GraphData.h"

class AEDrawContext;

namespace freehand {

void DrawCurveArea(const GraphData& curve, const RGBColor& background, AEDrawContext& context);

}  // namespace freehand
