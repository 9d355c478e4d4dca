/*
 * Describes the controls, converts their settings into rendered pixels and 0..255 levels, and
 * drives one render. Render passes RenderMinMax to the family's RenderRoad as a callback.
 * RenderMinMax settles opacity from the channel, sizes the radii with ScaleRadii, runs
 * MinMaxRenderer into the destination and only then applies the threshold step, which needs the
 * finished result beside the source. ScaleRadii and ThresholdFor keep no state and hold radii and
 * percentages to their ranges first.
 */
#include "filters/image/minmax/MinMaxFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/image/minmax/MinMaxParamIDs.h"
#include "filters/image/minmax/MinMaxRenderer.h"
#include "filters/image/minmax/PixWorldNormalizer.h"
#include "params/BaseKeyFrame.h"
#include "params/ParamDescription.h"
#include "pixelops/blend/ThresholdMix.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace MinMaxFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

// The order must match the MinMaxChannel values that the popup's choice is compared with: RGB is
// 0, Alpha is 5.
constexpr const char* kChannelItems = "RGB|RGBA|Red|Green|Blue|Alpha";
constexpr const char* kOperationItems = "Minimum|Maximum|Minimum then Maximum|Maximum then Minimum";

// Controls 9 to 17; "Show Overlay Controls" (control 8) is the frame's.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kChannelID, "Channel", 6, kChannelItems),
    OwnRow(kOperationID, "Operation", 4, kOperationItems),
    OwnRow(kLinkVerticalID, "Link Vertical", 2, ""),
    OwnRow(kHorizontalRadiusID, "Horizontal Radius", 2),
    OwnRow(kVerticalRadiusID, "Vertical Radius", 2),
    OwnRow(kSmootherInterpolationID, "Enable Smoother Interpolation", 2, ""),
    OwnRow(kThresholdID, "Threshold", 2),
    OwnRow(kDeviationLimitID, "Deviation Limit", 2),
    OwnRow(kBlendWithOriginalID, "Blend with Original", 1),
};

// Every identifier in kOwnRows has its row here, in the same order. The defaults of 0 for
// "Threshold" and 100 for "Deviation Limit" make ThresholdFor skip its step.
constexpr DescriptorRow kDescriptors[] = {
    WithReservedFlag(PopupRow(kChannelID, kChannelRGB)),
    WithReservedFlag(PopupRow(kOperationID, kOperationMaximum)),
    CheckboxRow(kLinkVerticalID, true),
    SliderRow(kHorizontalRadiusID, {0, kMaxRadius}, {0, 127}, 0),
    SliderRow(kVerticalRadiusID, {0, kMaxRadius}, {0, 127}, 0),
    CheckboxRow(kSmootherInterpolationID, false),
    SliderRow(kThresholdID, {0, 100}, {0, 100}, 0),
    SliderRow(kDeviationLimitID, {0, 100}, {0, 100}, 100),
    SliderRow(kBlendWithOriginalID, {0, 100}, {0, 100}, 0),
};

// Within this of the band's edge a small radius keeps square pixels.
constexpr float kAspectTolerance = 0.0001f;

// A setting from a damaged project held to its valid range; NaN takes `otherwise`.
float Held(float v, float low, float high, float otherwise) {
  // Tested first because std::clamp returns NaN unchanged.
  if (std::isnan(v)) return otherwise;
  return std::clamp(v, low, high);
}

TAEFilterRegistrar<MinMaxFilter> sRegistrar(kFilterID);

// The own identifiers 1 to 5 would collide with the preset header's usual 1: the header is
// 0x840013, under which the host has always kept it.
constexpr uint32_t kPresetHeaderID = 0x840013;

std::vector<AEParamInfo> BuildMinMaxTable() {
  std::vector<AEParamInfo> table = ImageFamilyFilter::BuildTable(kFilterID, kOwnRows);
  // Relies on BuildTable placing the preset header at index 1; a row put ahead of it there would
  // shift the header and give this identifier to another control.
  table[1].mParamID = kPresetHeaderID;
  return table;
}

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call, so it is ready even when a static object's constructor asks for it;
  // the vector is never changed afterwards, which keeps the returned span valid.
  static const std::vector<AEParamInfo> sTable = BuildMinMaxTable();
  return sTable;
}

RenderRadii ScaleRadii(float horizontal, float vertical, bool linkVertical, bool smoother, float pixelAspect,
                       float fieldAspect, float xRatio, float yRatio) {
  const float h = Held(horizontal, 0.0f, kMaxRadius, 0.0f);
  const float v = Held(vertical, 0.0f, kMaxRadius, 0.0f);
  // The horizontal radius is divided by the pixel's width; a zero, negative, infinite or NaN
  // aspect counts as square.
  float a = pixelAspect > 0.0f && std::isfinite(pixelAspect) ? 1.0f / pixelAspect : 1.0f;
  // Without smoother interpolation a small radius would jump a whole window size for a
  // slightly non-square pixel: it stays uncorrected below one pixel of difference.
  if (!smoother) {
    // With aspect 1.25, a is 0.8 and the limit is 1 / 0.25 = 4: radius 5 gives 4, within the
    // tolerance, and stays 5, while radius 6 is corrected to 4.8.
    if (a > 0.5f && a < 1.0f && h * a < 1.0f / (1.0f / a - 1.0f) + kAspectTolerance) a = 1.0f;
    else if (a > 1.0f && a < 2.0f && h * a < 1.0f / (a - 1.0f) + kAspectTolerance) a = 1.0f;
  }
  RenderRadii r;
  r.horizontal = a * h * xRatio;
  // The linked radius is h before the aspect correction, so the pixel counts may differ: radius 10
  // at aspect 1.25 becomes 8 across and 10 down at full resolution without fields.
  r.vertical = fieldAspect * (linkVertical ? h : v) * yRatio;
  return r;
}

ThresholdAmounts ThresholdFor(float threshold, float deviation) {
  ThresholdAmounts amounts;
  amounts.low = Held(threshold, 0.0f, 100.0f, 0.0f) * 2.55f;
  amounts.high = Held(deviation, 0.0f, 100.0f, 100.0f) * 2.55f;
  // Judged on rounded levels: a threshold of 0.1 percent is 0.255, which rounds to 0 and does not
  // start the step, while 1 percent is 2.55 and does.
  amounts.runs = std::roundf(amounts.low) != 0.0f || std::roundf(amounts.high) != 255.0f;
  return amounts;
}

// A value outside the popup's items also returns true, in step with ChannelsOf in the pass, which
// filters no channel for it.
bool PreservesOpacity(int32_t channel) { return channel != kChannelRGBA && channel != kChannelAlpha; }

MinMaxFilter::MinMaxFilter() : ImageFamilyFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

MinMaxFilter::~MinMaxFilter() = default;

PF_Err MinMaxFilter::InitParamObjects() {
  const PF_Err err = ImageFamilyFilter::InitParamObjects();
  // "Vertical Radius" follows "Link Vertical".
  SuperviseParameterControl(int(kLinkVerticalID));
  return err;
}

PF_Err MinMaxFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseFamilyControls([this] {
    // ScaleRadii ignores the vertical radius while linked, so its control is disabled then.
    EnableControl(kVerticalRadiusID, "Vertical Radius", !IsParameterChecked(kLinkVerticalID));
  });
}

void MinMaxFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  if (IsParameterChecked(kLinkVerticalID))
    container.AddXYMasterOverlay(int(kHorizontalRadiusID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
  else
    container.AddXYMasterOverlay(-1, int(kHorizontalRadiusID), int(kVerticalRadiusID), kOverlayColorRed, -1000.0f,
                                 0.0f, -1);
}

PF_Err MinMaxFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, RoadOptions{}, [&](BaseKeyFrame& keyFrame, ChannelProcessMap*) {
    RenderMinMax(keyFrame, source, dest);
  });
}

void MinMaxFilter::RenderMinMax(BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest) {
  const int32_t channel = keyFrame.GetParamValue(kChannelID).Int();
  PreserveOpacityWhere(PreservesOpacity(channel));
  int xNum = 1, yNum = 1;
  unsigned xDen = 1, yDen = 1;
  // All four fall back together, so a partly filled answer is not used and the divisions below
  // cannot be by zero.
  if (!GetDownsampleRatios(&xNum, &xDen, &yNum, &yDen) || xDen == 0 || yDen == 0) xNum = yNum = xDen = yDen = 1;
  const RenderRadii radii = ScaleRadii(
      keyFrame.GetParamValue(kHorizontalRadiusID).Float(), keyFrame.GetParamValue(kVerticalRadiusID).Float(),
      keyFrame.GetParamValue(kLinkVerticalID).Int() != 0, keyFrame.GetParamValue(kSmootherInterpolationID).Int() != 0,
      GetPixelAspect(), GetFieldRenderingAspectY(), float(xNum) / float(xDen), float(yNum) / float(yDen));
#if defined(KRV_BUILD_FLOAT)
  PixWorldNormalizer normalizer(source, dest);
  // Must run before the renderer is built on the normaliser's images. The expansion follows the
  // render and precedes the threshold step, which compares the destination with the unnormalised
  // source.
  normalizer.InitAndNormalize();
  MinMaxRenderer renderer(GetHost(), keyFrame, normalizer.Source(), normalizer.Dest(), radii.horizontal,
                          radii.vertical);
  renderer.Render();
  normalizer.ExpandNormalizedDest();
#else
  MinMaxRenderer renderer(GetHost(), keyFrame, source, dest, radii.horizontal, radii.vertical);
  renderer.Render();
#endif
  const ThresholdAmounts amounts =
      ThresholdFor(keyFrame.GetParamValue(kThresholdID).Float(), keyFrame.GetParamValue(kDeviationLimitID).Float());
  if (amounts.runs) MixPixMapsThreshold(source, dest, amounts.low, amounts.high);
}

}  // namespace MinMaxFilterNS
