// What the spot and gradient previews share: their parameter snapshot, the caption and line
// width, the markers and labels, and reading four positions from a key frame.
#pragma once

#include <cstdint>

#include "image/render/BaseGenericXYParams.h"
#include "platform/math/Geometry.h"

class BaseKeyFrame;
class FilterShell;
class PixWorld;

// Positions in output pixels, vertical first; type is the shape index or gradient mode.
struct PreviewWidgetParams : BaseGenericXYParams {
  PreviewWidgetParams(FilterShell& shell, const PixWorld& output);
  PreviewWidgetParams(Host* host, const PixWorld& output);
  Vector2 P1, P2, P3, P4;
  int32_t type = 0;
};

namespace preview {

// Reads the type and the four point parameters that follow firstPoint two identifiers apart
// (horizontal fraction at the identifier, vertical at the next), scaled to the output.
void ReadPositions(BaseKeyFrame& frame, const PixWorld& output, uint32_t typeId, uint32_t firstPoint,
                   PreviewWidgetParams& params);
// Draws the caption and answers the line width for the output.
int DrawCaption(const PixWorld& output);
// A circle of radius r full-resolution square pixels at the output's geometry.
void DrawGeometryCircle(const PixWorld& output, const PreviewWidgetParams& p, Vector2 centre, float r, bool green,
                        int width);
// |to - from| in full-resolution square pixels.
float SquareDistance(const PreviewWidgetParams& p, Vector2 from, Vector2 to);
void DrawLabel(const PixWorld& output, const PreviewWidgetParams& p, Vector2 at, const char* text);

}  // namespace preview
