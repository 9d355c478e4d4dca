#include "shell/curve/FreehandCurveDrawing.h"

#include "params/curve/CurveStroke.h"
#include "shell/curve/FreehandCurveLayout.h"

namespace freehand {

void DrawFreehandCurve(const GraphData& curve, const PF_LRect& frame, const RGBColor& background, CurvePainter& painter) {
  const int32_t t = frame.top;
  const int32_t l = frame.left;
  painter.FillRect(frame, background);
  painter.FillRect(PF_LRect{l + kCurveLeft, t + kCurveTop, l + kCurveRight, t + kCurveBottom}, background);
  painter.FillRect(PF_LRect{l + kCurveLeft - 1, t + kCurveTop - 1, l + kCurveLeft, t + kCurveBottom + 1}, kFrameColor);
  painter.FillRect(PF_LRect{l + kCurveRight, t + kCurveTop - 1, l + kCurveRight + 1, t + kCurveBottom + 1}, kFrameColor);
  painter.FillRect(PF_LRect{l + kCurveLeft - 1, t + kCurveTop - 1, l + kCurveRight + 1, t + kCurveTop}, kFrameColor);
  painter.FillRect(PF_LRect{l + kCurveLeft - 1, t + kCurveBottom, l + kCurveRight + 1, t + kCurveBottom + 1}, kFrameColor);
  for (int i = 0; i < kGraphEntries; ++i)
    painter.FillRect(PF_LRect{l + kCurveLeft + i, t + RowOfValue(curve.mData[i]), l + kCurveLeft + i + 1, t + kCurveBottom + 1},
                     kGraphColor);
}

}  // namespace freehand
