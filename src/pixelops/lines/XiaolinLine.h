#pragma once

#include <cstdint>

#include "image/PixWorld.h"

class RGBMix;

// How a line pixel takes the line colour: 0 painted over its colour by coverage at full
// alpha, 1 laid over by coverage, 2 the same faded toward both ends, 3 faded toward the end.
enum XiaolinAlphaMode : int32_t {
  kXiaolinPaint = 0,
  kXiaolinCoverage = 1,
  kXiaolinFadeBothEnds = 2,
  kXiaolinFadeToEnd = 3,
};

// A point in 16.16 fixed point, the vertical value first.
struct LPoint {
  int32_t v;
  int32_t h;
};

// One anti-aliased straight line drawn into an image: the walk steps one pixel along the
// major axis, carries the minor position as an 8-bit fraction, and lays the colour onto the
// pixels on both sides of the ideal line by their coverage. Every major position is plotted
// as M and again as M + 1 of the step before, so interior pixels take the colour twice:
// that doubling is the lines' look.
class XiaolinLine {
 public:
  // mixer, when given, blends the colour through its modes and settings; not owned.
  XiaolinLine(const PixWorld& world, Pix colour, XiaolinAlphaMode mode, const RGBMix* mixer);

  // Draws the line between the points in the world's own coordinates; nothing for a line
  // wholly outside the image.
  void DoLine(LPoint from, LPoint to);

  // One pixel: a and b are the major and minor coordinates of the walk (column and row for
  // an x-major line, row and column otherwise); weight is the share the line does not cover.
  void AntiAliasPixel(long a, long b, float weight);

  // Clips the segment to the image's pixel area [0, width - 1] x [0, height - 1]; false
  // when nothing of it lies inside.
  static bool ClipToImage(LPoint& p, LPoint& q, long width, long height);

  bool XMajor() const { return mXMajor; }
  bool Swapped() const { return mSwapped; }

 private:
  void Plot(long column, long row, float weight);

  const PixWorld& mWorld;
  long mWidth;
  long mHeight;
  Pix mColour;
  XiaolinAlphaMode mMode;
  const RGBMix* mMixer;
  // The end points in quarter pixels (in the order given), their extents and half extents.
  long mX1 = 0, mY1 = 0, mX2 = 0, mY2 = 0;
  long mExtentX = 0, mExtentY = 0, mHalfX = 0, mHalfY = 0;
  bool mSwapped = false;
  bool mXMajor = false;
};

// Makes PixWorld::DrawLine draw through XiaolinLine (coverage mode, no mixer).
void InstallLineServices();
