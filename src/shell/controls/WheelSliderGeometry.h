// Geometry of the colour wheel and slider widgets, kept apart from their event handling so
// that every float-to-pixel step is clamped (NaN as 0) and can be checked on its own.
// Rectangles are (top, left, bottom, right).
#pragma once

#include <cstdint>
#include <vector>

#include "params/threeway/ThreeWayLayout.h"

namespace ecw {

// The three-way corrector's layout rectangles and points, which these widgets share.
using LayoutPoint = threeway::LayoutPoint;
using LayoutRect = threeway::LayoutRect;

// --- Colour wheel: a square widget `width` wide; angles in radians turn clockwise on screen
// because v grows downwards; amounts run 0..1 from the centre to the usable radius.

// The usable radius: width x scale x 0.5 - 1 pixels.
double WheelRadius(int32_t width, float scale);
// Whether a widget-local point lies within the usable radius.
bool WheelContains(int32_t h, int32_t v, int32_t width, float scale);

struct WheelSetting {
  double angle = 0.0;
  double amount = 0.0;
};
// The setting of a handle at (x, y) pixels from the centre; the amount is limited to 1.
WheelSetting WheelFromOffset(double x, double y, double radius);
// A drag moves the handle by this share of the pointer's travel.
double WheelDragFactor(bool shiftAtMouseDown);

// The handle's centre in window pixels for a widget rectangle `rect` (relative to the frame
// at frameLeft, frameTop), and its four one-pixel arms around an open 5 x 5 centre.
LayoutPoint WheelHandleCenter(double angle, double amount, double radius, const LayoutRect& rect, int32_t frameLeft,
                              int32_t frameTop);
std::vector<LayoutRect> WheelHandleArms(LayoutPoint center);

// --- Slider: one fraction 0..1 along a horizontal track.

enum ECWSliderStyle : int32_t { kSliderStyleBasic = 0, kSliderStyleStandard = 1, kSliderStyleGranular = 2 };
// The margin between the widget's ends and the track's: 2 basic, 5 standard and granular.
int32_t SliderInset(int32_t style);
// The pixel of value f (limited to 0..1, NaN as 0) on a track from left to right.
int32_t SliderValuePosition(int32_t left, int32_t right, int32_t inset, double f);
// The value of a click `localH` pixels from the widget's left end, or of a drag `dh` pixels
// from the value at mouse-down; 0.5 for a hidden slider or one without a track.
float SliderValueAt(int32_t localH, int32_t width, int32_t inset, bool hidden);
float SliderValueDragged(int32_t dh, float atMouseDown, int32_t width, int32_t inset, bool hidden);

// The granular track's chunks: c rounded to odd, step W / c, n = c / 2 chunks from each end
// growing by a pixel towards the middle, then the middle chunk; all span mid..mid + 5.
struct GranularTrack {
  int32_t c = 0;
  int32_t step = 0;
  int32_t n = 0;
  std::vector<LayoutRect> chunks;  // pairs from the ends inwards, the middle chunk last
};
GranularTrack GranularChunks(const LayoutRect& track, int32_t inset);

// The standard thumb's square at value position x.
LayoutRect StandardThumb(const LayoutRect& track, int32_t x);

}  // namespace ecw
