/*
 * Turns the controls of an old threshold filter into a ThresholdParams record and leaves the pixel
 * work to Threshold::Render. The constructor declares the controls in the parameter map, and
 * Render builds the record from their current values inside the callable it hands to RenderRoad.
 * ReadThresholdParams holds the unit and polarity conversions. The mix with the source is not part
 * of that record; MixWithOriginalAmount reports it separately.
 */
#include "filters/color/thresholdrgb/ThresholdRGBFilterObs.h"

#include <vector>

#include "filters/color/common/ColorParamTable.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace ThresholdRGBFilterObsNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kRedThresholdID, "Red Threshold", 1),
    OwnRow(kGreenThresholdID, "Green Threshold", 1),
    OwnRow(kBlueThresholdID, "Blue Threshold", 1),
    OwnRow(kInvertRedID, "Invert Red Channel", 0, ""),
    OwnRow(kInvertGreenID, "Invert Green Channel", 0, ""),
    OwnRow(kInvertBlueID, "Invert Blue Channel", 0, ""),
    OwnRow(kMixID, "Mix with Original", 1),
};

// Nothing else here names this object: it exists for its constructor, which runs during static
// initialization.
TAEFilterRegistrar<ThresholdRGBFilter> sRegistrar(kFilterID);

}  // namespace

// One map for the whole class, so every instance shares it through HostIndexMap().
StaticHostIndexMap ThresholdRGBFilter::sParamIDToHostIDMap;

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the program ends, so the returned span stays valid and
  // other static objects may ask for it during their own construction.
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::ObsoleteTableLayout(kOwnRows));
  return sTable;
}

ThresholdRGBFilter::ThresholdRGBFilter() : WithBeatReactor({}, kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // Inside the constructor this call reaches this class's own version. The qualified call after it
  // adds the base's declarations to the same map, which the override would otherwise hide.
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
  DescribeReactor(map);
}

void ThresholdRGBFilter::InitParameterMap(ParamDescription& map, unsigned) {
  for (uint32_t id : {kRedThresholdID, kGreenThresholdID, kBlueThresholdID}) {
    map.Declare(id, ParamDescriptor(0.0f, 256.0f, 0.0f, 256.0f, 127.0f, kParamTypeSlider, 0));
  }
  for (uint32_t id : {kInvertRedID, kInvertGreenID, kInvertBlueID}) {
    map.Declare(id, ParamDescriptor(0u, kParamTypeCheckbox, false));
  }
  map.Declare(kMixID, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, colorfamily::kParamTypePercentSlider, 0));
}

PF_OutFlags ThresholdRGBFilter::GetMyOutFlags() const {
  // The qualified call starts from ColorCorrectionFilter's flags and bypasses any override in
  // WithBeatReactor.
  return OutFlagsForIntegratedAudio(ColorCorrectionFilter::GetMyOutFlags(), this);
}

// The control's fraction becomes 256ths: 0.25 gives 64 and 1 gives 256.
float ThresholdRGBFilter::MixWithOriginalAmount() { return GetParamFloat(kMixID) * 256.0f; }

ThresholdParams ThresholdRGBFilter::ReadThresholdParams() {
  ThresholdParams params;
  params.mMode = kThresholdEachChannel;
  params.mLevel = 0.5f;  // unused by the channels
  // Old thresholds count 256ths; the thresholds are hard.
  params.mRedLevel = GetParamFloat(kRedThresholdID) / 256.0f;
  // A slider at 127 gives 127 / 256 = 0.49609375, and the top of the range, 256, gives exactly 1.
  params.mGreenLevel = GetParamFloat(kGreenThresholdID) / 256.0f;
  params.mBlueLevel = GetParamFloat(kBlueThresholdID) / 256.0f;
  params.mSoftness = 0.0f;
  params.mConstrain = 0;
  params.mInvert = 0;
  // Old projects invert the channels whose box is off.
  params.mInvertRed = IsParameterChecked(kInvertRedID) ? 0 : 1;
  params.mInvertGreen = IsParameterChecked(kInvertGreenID) ? 0 : 1;
  params.mInvertBlue = IsParameterChecked(kInvertBlueID) ? 0 : 1;
  return params;
}

PF_Err ThresholdRGBFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, [&] {
    ThresholdParams params = ReadThresholdParams();
    Threshold::Render(GetHost(), source, dest, params);
  });
}

}  // namespace ThresholdRGBFilterObsNS
