/*
 * Declares the controls of a colour replacement filter, keeps them in step with the chosen view
 * and starts the renderer. The constructor hands the control table to the base, then declares this
 * filter's parameters before the pixel chooser's. When a control changes, the supervisor handler
 * greys or restores the transform controls and "Key Selection" by the "View" popup. Render builds
 * a params object and a renderer for each call, so this class itself stores nothing computed for
 * one picture.
 */
#include "filters/color/replacecolor/ReplaceColorFilter.h"

#include <vector>

#include "filters/color/common/ColorParamTable.h"
#include "filters/color/replacecolor/ReplaceColorRenderer.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace ReplaceColorFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kViewPopupID, "View", 2, "Corrected Layer|Color Correction Mask"),
    OwnRow(kKeyColorID, "Source-Key Color", 0),
    OwnRow(kHueToleranceID, "Hue Tolerance", 1),
    OwnRow(kLightnessToleranceID, "Lightness Tolerance", 1),
    OwnRow(kSaturationToleranceID, "Saturation Tolerance", 1),
    OwnRow(kMatchSoftnessID, "Match Softness", 1),
    OwnRow(kInvertSelectionID, "Invert Selection", 0),
    OwnRow(kKeySelectionID, "Key Selection", 0),
    OwnRow(kHueTransformID, "Hue Transform", 0),
    OwnRow(kLightnessTransformID, "Lightness Transform", 2),
    OwnRow(kSaturationTransformID, "Saturation Transform", 2),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// What the mask view greys, with the names the controls keep.
struct Transform {
  uint32_t id;
  // Passed to EnableParameter when the control comes back, so it must match the title in kOwnRows.
  const char* name;
};
constexpr Transform kGreyedByMask[] = {{kKeySelectionID, "Key Selection"},
                                       {kHueTransformID, "Hue Transform"},
                                       {kLightnessTransformID, "Lightness Transform"},
                                       {kSaturationTransformID, "Saturation Transform"}};

TAEFilterRegistrar<ReplaceColorFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the program ends, so the returned span stays valid.
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::CurrentTableLayout("KRV Replace Color", kOwnRows, 0x02));
  return sTable;
}

ReplaceColorFilter::ReplaceColorFilter() : ColorCorrectionFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void ReplaceColorFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kViewPopupID, ParamDescriptor(0u, kParamTypePopup, false));
  map.Declare(kKeySelectionID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  map.Declare(kKeyColorID, ParamDescriptor(Pix32{{255, 0, 255, 0}}, kParamTypeColour, 0));
  map.Declare(kHueToleranceID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 20.0f, kParamTypeSlider, 0));
  map.Declare(kLightnessToleranceID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 20.0f, kParamTypeSlider, 0));
  map.Declare(kSaturationToleranceID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 20.0f, kParamTypeSlider, 0));
  map.Declare(kMatchSoftnessID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 50.0f, kParamTypeSlider, 0));
  map.Declare(kInvertSelectionID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  // The first pair reaches 35999 degrees, just under 100 turns, each way; the second pair is a
  // single turn each way.
  map.Declare(kHueTransformID, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kParamTypeAngle, 0));
  map.Declare(kLightnessTransformID, ParamDescriptor(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, kParamTypeSlider, 0));
  map.Declare(kSaturationTransformID, ParamDescriptor(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, kParamTypeSlider, 0));
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

void ReplaceColorFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // With overlay controls switched off, none of the three handles below is added.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddRotationOverlay(int(kHueTransformID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
  // Both handles pass the same 0.5, 0.5 vector; the opposite signs of 15 and the colours set them
  // apart.
  container.AddXYMasterOverlay(int(kLightnessTransformID), kOverlayColorBlue, 15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kSaturationTransformID), kOverlayColorGreen, -15.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err ReplaceColorFilter::HandleUserChangedSupervisorParameter() {
  // The chooser's handler runs first, and the early returns below give back its result. A nonzero
  // answer from the preparation step stops the greying but still returns this value, even when it
  // is 0.
  const PF_Err result = AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  if (mInData == nullptr || mInData->effect_ref == nullptr) return result;
  // The shell holds the parameter utilities for the rest of the call and releases them with
  // the filter object.
  if (PrepareToUpdateContextualControls() != 0 || result != 0) return result;
  // Popup values start at 0: 0 is the corrected layer, 1 the mask.
  const bool showMask = GetParameterPopup(kViewPopupID) != 0;
  // Read once and given to both calls below, so all four controls follow the same naming
  // convention in one update.
  const bool rename = UseUnusedNamingConvention();
  for (const Transform& t : kGreyedByMask) {
    if (showMask) {
      DisableParameter(long(t.id), rename);
    } else {
      EnableParameter(long(t.id), t.name, true, rename);
    }
  }
  return 0;
}

bool ReplaceColorFilter::WouldPreserveOpacity() {
  // Alpha counts as kept only in the corrected view with "Key Selection" off; the mask view alone
  // is enough to answer no, whatever the greyed checkbox holds.
  return !IsParameterChecked(kKeySelectionID) && GetParameterPopup(kViewPopupID) == 0;
}

PF_Err ReplaceColorFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, [&] {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    // Declared before the renderer that takes it, so it is destroyed after the renderer.
    ReplaceColorParams params(GetHost(), &dest);
    ReplaceColorRenderer renderer(GetHost(), *keyFrame, source, dest, params);
    renderer.Render();
  });
}

}  // namespace ReplaceColorFilterNS
