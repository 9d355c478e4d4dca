/*
 * Keeps the older control set working on the shared threshold pass. The old units, 0 to 256 for
 * the threshold and 0 to 1 for the mix, are converted on reading, and the settings the old filter
 * lacks are filled with fixed values. Rendering is the threshold pass alone, inside RenderRoad.
 */
#include "filters/color/threshold/ThresholdFilterObs.h"

#include <vector>

#include "filters/color/common/ColorParamTable.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace ThresholdFilterObsNS {

namespace {

using familytable::OwnRow;

// These identifiers and units differ from the current filter's, so the rows cannot be shared with
// it.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kThresholdID, "Threshold", 0),
    OwnRow(kMeasureID, "Threshold", 2, "Luminance|RGB Channels"),
    OwnRow(kInvertID, "Invert", 0, ""),
    OwnRow(kMixID, "Mix with Original", 1),
};

TAEFilterRegistrar<ThresholdFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::ObsoleteTableLayout(kOwnRows));
  return sTable;
}

// This class's controls are declared first, then the pixel chooser's through a qualified call,
// because the override does not forward to it.
ThresholdFilter::ThresholdFilter() : ColorCorrectionFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void ThresholdFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(kThresholdID, ParamDescriptor(0.0f, 256.0f, 0.0f, 256.0f, 127.0f, kParamTypeSlider, 0));
  map.Declare(kMeasureID, ParamDescriptor(0u, kParamTypePopup, false));
  map.Declare(kInvertID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  map.Declare(kMixID, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, colorfamily::kParamTypePercentSlider, 0));
}

// Scales the fraction to 256ths: a stored 0.25 returns 64.
float ThresholdFilter::MixWithOriginalAmount() { return GetParamFloat(kMixID) * 256.0f; }

ThresholdParams ThresholdFilter::ReadThresholdParams() {
  ThresholdParams params;
  // Item 0 is luminance; any other value selects the separate channels, so an unexpected item
  // still gives a valid mode.
  params.mMode = GetParameterPopup(kMeasureID) != 0 ? kThresholdEachChannel : kThresholdLuminance;
  // Old thresholds count 256ths; the threshold is hard.
  const float level = GetParamFloat(kThresholdID) / 256.0f;
  // The default of 127 becomes 0.496, and 256 becomes 1. All four levels are set because either
  // mode may read them.
  params.mLevel = params.mRedLevel = params.mGreenLevel = params.mBlueLevel = level;
  params.mSoftness = 0.0f;
  params.mConstrain = 0;
  const uint8_t invert = IsParameterChecked(kInvertID) ? 1 : 0;
  params.mInvert = params.mInvertRed = params.mInvertGreen = params.mInvertBlue = invert;
  return params;
}

PF_Err ThresholdFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, [&] {
    ThresholdParams params = ReadThresholdParams();
    Threshold::Render(GetHost(), source, dest, params);
  });
}

}  // namespace ThresholdFilterObsNS
