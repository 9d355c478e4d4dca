/*
 * Paints back to front: background, frame, then the curve's columns, so each step may cover pixels
 * of the one before. Coordinates are relative to the control.
 */
#include "shell/curve/FreehandCurveDrawing.h"

#include "params/curve/CurveStroke.h"
#include "shell/controls/AECustomControl.h"
#include "shell/controls/AEDrawContext.h"
#include "shell/curve/FreehandCurveLayout.h"

namespace freehand {

namespace {
ShortRect Box(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  return {int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}
}  // namespace

void DrawCurveArea(const GraphData& curve, const RGBColor& background, AEDrawContext& context) {
  context.PaintRect(Box(kCurveTop, kCurveLeft, kCurveBottom, kCurveRight), background, kCoordRelative);
  // The frame lies one pixel outside the area, its bottom row on the area's last row.
  context.StrokeRect(Box(kCurveTop - 1, kCurveLeft - 1, kCurveBottom + 1, kCurveRight + 1), kControlFrameGrey, 1,
                     kCoordRelative);
  // Entry i fills the column from kCurveLeft + i to one pixel further right. Columns end at the
  // frame's bottom coordinate, kCurveBottom + 1, so they must follow the frame.
  for (int i = 0; i < kGraphEntries; ++i) {
    context.PaintRect(Box(RowOfValue(curve.mData[i]), kCurveLeft + i, kCurveBottom + 1, kCurveLeft + i + 1), kGraphColor,
                      kCoordRelative);
  }
}

}  // namespace freehand
