/*
 * Declares the threshold controls, packs their values into a ThresholdParams record and renders
 * from it. Inside RenderRoad the threshold pass first writes dest, then the apply mode lays that
 * result over the source. Both the render and the opacity query go through ReadThresholdParams, so
 * they agree on the measure in use.
 */
#include "filters/color/threshold/ThresholdFilter.h"

#include <vector>

#include "filters/color/common/ColorParamTable.h"
#include "filters/common/ApplyModeComposite.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace ThresholdFilterNS {

namespace {

using familytable::OwnRow;

// The measure's items must keep the order of the threshold mode numbers, because
// ReadThresholdParams uses the item index as the mode without a lookup.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kThresholdID, "Threshold", 2),
    OwnRow(kSoftnessID, "Softness", 1),
    OwnRow(kClampSoftnessID, "Clamp Softness", 0, ""),
    OwnRow(kMeasureID, "Threshold", 9, "Luminance|Lightness|Saturation|R|G|B|RGB Channels|Alpha|Alpha Channel"),
    OwnRow(kInvertID, "Invert", 0, ""),
    OwnRow(kApplyModeID, "Apply Mode", 27, applymode::kApplyModeItems),
    OwnRow(kApplyMixID, "Apply Mix", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

TAEFilterRegistrar<ThresholdFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The preset header keeps the oldest identifier, 1.
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::CurrentTableLayout("KRV Threshold", kOwnRows, 0x02, {}, 1));
  // The span points into a function-local static that is built on the first call, so it stays
  // valid after the return and later calls reuse the same table.
  return sTable;
}

// The pixel chooser's parameters need their own qualified call, since this class's
// InitParameterMap overrides that one and does not call it.
ThresholdFilter::ThresholdFilter() : ColorCorrectionFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

// The defaults give a luminance threshold at half level with a slight, clamped softness, in Normal
// mode.
void ThresholdFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kThresholdID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 50.0f, kParamTypeSlider, 0));
  map.Declare(kSoftnessID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 10.0f, kParamTypeSlider, 0));
  map.Declare(kClampSoftnessID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kMeasureID, ParamDescriptor(0u, kParamTypePopup, true));
  map.Declare(kInvertID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  map.Declare(kApplyModeID, ParamDescriptor(0u, kParamTypePopup, false));
  map.Declare(kApplyMixID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 100.0f, kParamTypeSlider, 0));
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

void ThresholdFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // With the overlay checkbox off, neither the threshold nor the softness gets a widget.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kThresholdID), kOverlayColorRed, 15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kSoftnessID), kOverlayColorBlue, -15.0f, -1, Vector2{0.5f, 0.5f});
}

ThresholdParams ThresholdFilter::ReadThresholdParams() {
  ThresholdParams params;
  // A damaged project can hold any item: such a measure reads as the default, "Luminance".
  const int32_t mode = GetParameterPopup(kMeasureID);
  // Relies on kThresholdAlphaKeepColour being the highest mode number; a mode added above it would
  // read as luminance.
  params.mMode = mode <= kThresholdAlphaKeepColour ? mode : kThresholdLuminance;
  // One threshold and one invert setting serve every measure, the three channels too.
  const float level = GetParamFloat(kThresholdID) / 100.0f;
  // Percent becomes a fraction, 50 to 0.5. Filling all four levels means the record suits
  // whichever measure is chosen.
  params.mLevel = params.mRedLevel = params.mGreenLevel = params.mBlueLevel = level;
  params.mSoftness = GetParamFloat(kSoftnessID) / 100.0f;
  params.mConstrain = IsParameterChecked(kClampSoftnessID) ? 1 : 0;
  const uint8_t invert = IsParameterChecked(kInvertID) ? 1 : 0;
  params.mInvert = params.mInvertRed = params.mInvertGreen = params.mInvertBlue = invert;
  return params;
}

// Asks the record, not the control, so an item above the range counts as luminance here just as it
// does in the render.
bool ThresholdFilter::WouldPreserveOpacity() {
  const int32_t mode = ReadThresholdParams().mMode;
  return mode != kThresholdAlphaWhite && mode != kThresholdAlphaKeepColour;
}

PF_Err ThresholdFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, [&] {
    ThresholdParams params = ReadThresholdParams();
    Threshold::Render(GetHost(), source, dest, params);
    // The composite reads what the threshold pass left in dest, so it is skipped when that pass
    // ended in an error.
    if (GetErrorStatus() != 0) return;
    applymode::ComposeApplyMode(source, dest, GetParameterPopup(kApplyModeID), GetParamFloat(kApplyMixID),
                                applymode::MixWeight::kFloatProductTruncated);
  });
}

}  // namespace ThresholdFilterNS
