// What the freehand curve control draws, as filled rectangles in window coordinates (right
// and bottom exclusive), so that any drawing context can paint it.
#pragma once

#include "aesdk/aesdk.h"
#include "params/curve/GraphData.h"

namespace freehand {

class CurvePainter {
 public:
  virtual ~CurvePainter() = default;
  virtual void FillRect(const PF_LRect& rect, const RGBColor& colour) = 0;
};

// The control's frame in the background colour, the curve's area, its one-pixel border and
// one column per entry up to the entry's row.
void DrawFreehandCurve(const GraphData& curve, const PF_LRect& frame, const RGBColor& background, CurvePainter& painter);

}  // namespace freehand
