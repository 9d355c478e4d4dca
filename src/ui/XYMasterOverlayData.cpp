/*
 * Collects the parameter identifiers, ranges and look of a size overlay, and provides the radius
 * mapping and parameter writing its widgets share. One constructor serves separate X and Y sizes
 * with an optional master, the other a single scale parameter with a radius floor. Ranges are read
 * once at construction, while current values are left to the overlay.
 */
#include "ui/XYMasterOverlayData.h"

#include <algorithm>
#include <cmath>

#include "shell/FilterShell.h"
#include "shell/controls/FixedConversion.h"
#include "ui/AEOverlay.h"

namespace {

// Minimum, maximum and display maximum from the parameter's slider record; zeros when the
// parameter has none.
void ReadRange(FilterShell& shell, int id, float& minimum, float& maximum, float& displayMaximum) {
  // Cleared first so that the early return leaves zeros; a display maximum of 0 then keeps the
  // drags from writing that size.
  minimum = maximum = displayMaximum = 0.0f;
  const PF_ParamDef* record = shell.GetParamDef(shell.GetParamIndex(uint32_t(id)));
  if (record == nullptr || record->param_type != PF_Param_FIX_SLIDER) return;
  const PF_FixedSliderDef& fd = record->u.fd;
  minimum = FixedToFloat(fd.slider_min);
  maximum = FixedToFloat(fd.valid_max);
  // The display maximum cannot exceed the maximum: a valid maximum of 100 with a slider to 400
  // gives 100, and 1000 with a slider to 200 gives 200.
  displayMaximum = FixedToFloat(std::min(fd.valid_max, fd.slider_max));
}

}  // namespace

XYMasterOverlayData::XYMasterOverlayData(FilterShell* shell, XYMasterOverlayType type, int masterParam, int xParam,
                                         int yParam, Pix32 colour, float gripAngle, float unused, int centreParam)
    : mMasterParam(masterParam),
      mXParam(xParam),
      mYParam(yParam),
      mCenterParam(centreParam),
      mType(type),
      mColor(colour),
      mGripAngle(gripAngle),
      mUnused(unused) {
  if (shell == nullptr) return;
  ReadRange(*shell, xParam, mXMin, mXMax, mXDisplayMax);
  ReadRange(*shell, yParam, mYMin, mYMax, mYDisplayMax);
  if (HasMaster()) ReadRange(*shell, masterParam, mMasterMin, mMasterMax, mMasterDisplayMax);
}

XYMasterOverlayData::XYMasterOverlayData(FilterShell* shell, int param, Pix32 colour, float gripAngle,
                                         int centreParam, Vector2 defaultCentre)
    : mDefaultCenter(defaultCentre),
      mMasterParam(param),
      mCenterParam(centreParam),
      mType(kXYMasterScale),
      mRadiusFloor(true),
      mColor(colour),
      mGripAngle(gripAngle) {
  if (shell != nullptr && HasMaster()) ReadRange(*shell, param, mMasterMin, mMasterMax, mMasterDisplayMax);
}

namespace xyoverlay {

float FloorRadius(const XYMasterOverlayData& data) { return data.mRadiusFloor ? kRadiusFloor : 0.0f; }

// The floor is taken off here because callers add it back, so the full radius is the same share of
// the height with or without a floor.
float RadiusSpan(const XYMasterOverlayData& data, float h) { return kFullRadiusOfHeight * h - FloorRadius(data); }

float DragFactor() {
  constexpr int kCommandKey = 55;
  // Read anew at each call; as callers scale the total travel, pressing the key after 50 pixels
  // shrinks the drag to 5.
  return AEOverlay::IsKeyPressed(kCommandKey) ? 0.1f : 1.0f;
}

void WriteValue(FilterShell& shell, int id, float value) {
  // A NaN or infinite result is dropped and the parameter keeps its last value.
  if (!std::isfinite(value)) return;
  shell.SetFloatParam(uint32_t(id), value);
}

}  // namespace xyoverlay
