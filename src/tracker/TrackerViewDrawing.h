// The tracker view's own drawing: the marks of the strip along the bottom edge and the boxes
// of the motion path. Colours come in as PixFloat and are scaled to the build's pixels.
#pragma once

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "platform/pixels/PixelTypes.h"
#include "platform/math/Geometry.h"

namespace tracker_view {

// A mark of the bottom strip: frames of the layer are spread over the image's width.
struct FrameMark {
  PixFloat bottom;      // colour A, in the lowest row
  PixFloat top;         // colour B, in the highest row
  float opacity = 100;  // percent
  int rows = 12;        // height
  int offset = 0;       // rows above the bottom edge
  int width = 0;        // pixels; 0 for the frame's own span
};

// The columns [first, last] a mark at frame f covers in an image `width` wide showing
// `frames` frames; false when nothing is drawn.
bool FrameMarkColumns(float frame, long frames, long width, int markWidth, long& first, long& last);

// The mark's colour in row n of `rows` rows, counted from the top, with the opacity applied
// to its alpha.
PixFloat FrameMarkColour(const FrameMark& mark, int n, int rows);

// Draws the mark at frame f over the image.
void CompositeFrameMark(const PixWorld& image, float frame, long frames, const FrameMark& mark);

// A square outline of half-size s about (v, h): four anti-aliased sides, each shortened by
// 0.17 pixel at both ends so that no corner is covered twice.
void DrawCenteredQuad(const PixWorld& image, float halfSize, const Pix& colour, Vector2 centre);

// The build's pixel for a colour, and back.
Pix ToBuildPixel(const PixFloat& colour);
PixFloat ToFloat(const Pix& pixel);

}  // namespace tracker_view
