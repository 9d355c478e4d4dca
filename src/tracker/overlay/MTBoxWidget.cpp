/*
 * Converts between a width parameter and a box on screen, in both directions. GetBoxCorners turns
 * the width into a half-size and then into corners; OnMouseMove turns a drag into a new half-size,
 * which CalcNewRawSize converts back and limits before it is written. SetOrigParamValues must
 * supply the starting values before a drag, since moves are measured from them.
 */
#include "tracker/overlay/MTBoxWidget.h"

#include <algorithm>
#include <cmath>

#include "shell/FilterShell.h"
#include "tracker/TrackerTimeModel.h"
#include "ui/ParamPointWidget.h"

// Shared by all boxes, so it has to be set anew for each drag; CalcNewRawSize only clears it.
bool MTBoxWidget::mPermitOverlapping = false;

namespace {

int RoundedWidth(float value) {
  // NaN is the one value unequal to itself; it has no defined rounding, so it counts as 0.
  if (!(value == value)) return 0;
  return int(std::clamp(std::lround(double(value)), -1000000L, 1000000L));
}

}  // namespace

MTBoxWidget::MTBoxWidget(PF_EventExtra* event, FilterShell& filter, ParamPointWidget& centre, const Setup& setup)
    : BoxWidget(event, filter),
      mCentre(centre),
      mSetup(setup),
      mEditedParam(setup.isSearchBox ? setup.searchWidthParam : setup.targetWidthParam) {
  mLineWidth = 2;
}

int MTBoxWidget::GetSizeInner() { return RoundedWidth(mShell.GetFloatParam(mSetup.targetWidthParam)); }

int MTBoxWidget::GetSizeOuter() { return RoundedWidth(mShell.GetFloatParam(mSetup.searchWidthParam)); }

void MTBoxWidget::SetOrigParamValues(Vector2 point, int inner, int outer) {
  mOrigPoint = point;
  mOrigInner = inner;
  mOrigOuter = outer;
}

double MTBoxWidget::ScaleSide() const {
  return std::min(double(mLayerWidth) / double(mDownsampleX), double(mLayerHeight) / double(mDownsampleY));
}

// On a side of 1000, width 49 gives 50 × 0.005 × 1000 = 250 pixels, and CalcNewRawSize turns 250
// back into 49.
int32_t MTBoxWidget::HalfSizeOf(int width) const {
  return tracker_time::ComputeTrackerRegionSize(double(width), ScaleSide());
}

int32_t MTBoxWidget::GetBoxSize() {
  // The search box is never shown smaller than the target box, even when its parameter is.
  const int width = mSetup.isSearchBox ? std::max(GetSizeOuter(), GetSizeInner()) : GetSizeInner();
  return HalfSizeOf(width);
}

int32_t MTBoxWidget::CalcNewRawSize(float halfSize) {
  const int32_t raw = tracker_time::ComputeInverseTrackerRegionSize(double(halfSize), ScaleSide());
  int32_t size = 0;
  if (mSetup.isSearchBox) {
    size = std::min(mSetup.maximum, raw);
  } else {
    const int32_t searchLimit = GetSizeOuter() - 4;
    if (mPermitOverlapping && searchLimit < raw) {
      size = std::min(mSetup.maximum, raw);
    } else {
      // Once the target is back inside the search box, it stays inside for the rest of the drag.
      mPermitOverlapping = false;
      size = std::min({raw, mSetup.maximum, searchLimit});
    }
  }
  // The minimum is applied last and wins over the search limit: with a search width of 10 and a
  // minimum of 8, the limit of 6 still yields 8.
  return std::max(size, mSetup.minimum);
}

void MTBoxWidget::GetBoxCorners(Vector2& c0, Vector2& c1, Vector2& c2, Vector2& c3) {
  const Vector2 value = mCentre.GetValue();
  const float v = std::round(value.x), h = std::round(value.y);
  const float s = float(GetBoxSize());
  // Horizontal extents are divided by the pixel aspect, so the box looks square where pixels are
  // not.
  const float sh = s / GetPixelAspect();
  // One pixel outside the region the tracker matches.
  c0 = Layer2CompFrame(Vector2{v - s - 1.0f, h - sh - 1.0f});
  c1 = Layer2CompFrame(Vector2{v - s - 1.0f, h + sh + 1.0f});
  c2 = Layer2CompFrame(Vector2{v + s + 1.0f, h - sh - 1.0f});
  c3 = Layer2CompFrame(Vector2{v + s + 1.0f, h + sh + 1.0f});
}

bool MTBoxWidget::OnMouseMove(int x, int y) {
  // Relies on the hover states from kInside to kCorner3 being consecutive.
  if (mEvent == nullptr || mMouseOverState < kInside || mMouseOverState > kCorner3) return false;
  const PF_DoClickEventInfo& click = mEvent->u.do_click;
  PF_FixedPoint layer{};
  CompFrame2Layer(mInData, mEvent, x, y, &layer);
  // Widened to 64 bits so the subtraction cannot overflow; the division turns 16.16 fixed point
  // into pixels.
  const float dx = float(double(int64_t{layer.x} - int64_t{click.continue_refcon[1]}) / 65536.0);
  const float dy = float(double(int64_t{layer.y} - int64_t{click.continue_refcon[2]}) / 65536.0);
  if (mMouseOverState == kInside) {
    float dv = dy, dh = dx;
    // Shift keeps the larger movement: dx = 5, dy = 3 moves horizontally only, and a tie moves
    // vertically.
    if ((click.modifiers & PF_Mod_SHIFT_KEY) != 0) (std::fabs(dy) < std::fabs(dx) ? dv : dh) = 0.0f;
    mCentre.SetValue(Vector2{mOrigPoint.x + dv, mOrigPoint.y + dh});
    return true;
  }
  // Starting from the drag's original size each time keeps rounding and limits from adding up over
  // many moves.
  const float o = float(HalfSizeOf(mSetup.isSearchBox ? mOrigOuter : mOrigInner));
  float half = o;
  switch (mMouseOverState) {
    case kMiddle01: half = o - dy; break;
    case kMiddle23: half = o + dy; break;
    case kMiddle02: half = o - dx; break;
    case kMiddle13: half = o + dx; break;
    // Corners follow the axis that moved outward least: from 100, dx = −10 and dy = −4 give 104.
    // The other corners do the same with their own outward signs.
    case kCorner0: half = o - std::max(dx, dy); break;
    case kCorner1: half = o + std::min(dx, -dy); break;
    case kCorner2: half = o + std::min(-dx, dy); break;
    default: half = o + std::min(dx, dy); break;
  }
  mShell.SetIntSliderParam(mEditedParam, CalcNewRawSize(half));
  return true;
}

void MTBoxWidget::GetColors(Pix32& normal, Pix32& selected) {
  normal = mSetup.normal;
  selected = mSetup.selected;
}
