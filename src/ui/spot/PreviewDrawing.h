// Plain raster drawing for the spot and gradient previews burnt into a rendered frame:
// whole-pixel writes of the build's pixel type, no blending, thickness by repeated lines.
#pragma once

#include <array>

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"

class PixWorld;

// One-pixel midpoint line between the pixels nearest (x1, y1) and (x2, y2) (horizontal
// first). Only pixels with 1 <= x < width and 1 <= y < height are written: column 0 and row 0
// stay untouched. Does nothing on an image without pixels of the build's depth.
void MidPointLine(const PixWorld& image, float x1, float y1, float x2, float y2, Pix colour);

// The line plus copies shifted by +1, -1, +2, -2 horizontally and vertically as width grows
// to 2, 3, 4, 5 (wider draws as 5).
void DrawLineLQ(const PixWorld& image, float x1, float y1, float x2, float y2, Pix colour, int width);

inline constexpr int kOutlinePointCount = 180;
// The outline points of an ellipse centred on c (output pixels, vertical first in x) whose
// axes u and v are given in square pixels as (horizontal in x, vertical in y); kx and ky turn
// output pixels into square pixels. The longer vector is the main axis and the ellipse passes
// through the end of the other. Points are (horizontal, vertical) output pixels. False when
// both vectors are empty.
bool OutlineEllipsePoints(Vector2 c, Vector2 u, Vector2 v, float kx, float ky,
                          std::array<Vector2, kOutlinePointCount>& points);
void DrawOutlineEllipse(const PixWorld& image, Vector2 c, Vector2 u, Vector2 v, float kx, float ky, Pix colour,
                        int width);

// A circle of radius r full-resolution square pixels around c (output pixels, vertical
// first), as drawn at downsampling dsX, dsY with output-to-square factors kx, ky.
void DrawCircle(const PixWorld& image, Vector2 c, float r, Pix colour, int width, float dsX, float dsY, float kx,
                float ky);
