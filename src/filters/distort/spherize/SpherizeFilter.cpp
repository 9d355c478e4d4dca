/*
 * Declares the sphere effect's parameters, overlays and control rules, and hands the drawing to
 * SpherizeRenderer. The constructor gives the base class the static table, then fills the
 * parameter map with this filter's own entries before the shared ones. Identifiers tie the parts
 * together: the table, the map, the overlays and the renderer all look a control up by the same
 * number.
 */
#include "filters/distort/spherize/SpherizeFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/spherize/SpherizeRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace SpherizeFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kCenterID, "Center", 2),
    OwnRow(kWidthFollowsHeightID, "Width follows Height", 2, ""),
    OwnRow(kClipToSphereID, "Clip to Sphere", 2, ""),
    OwnRow(kHeightID, "Height", 2),
    OwnRow(kWidthID, "Width", 2),
    OwnRow(kDepthID, "Depth %", 1),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
};

// The target names the X identifier; Y lies under the next one.
constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Center", kCenterID}};

TAEFilterRegistrar<SpherizeFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the program ends, so the returned span stays valid.
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

SpherizeFilter::SpherizeFilter() : DistortFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  DescribeShared(map);
}

void SpherizeFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // The size itself may go up to 1000; this sets only how far the slider reaches.
  const float sizeSlider = ValuesLimitedToSliderRange() ? 300.0f : 100.0f;
  DescribeShowOverlayControls(map);
  DescribePoint(map, kCenterID);
  map.Declare(kWidthFollowsHeightID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kClipToSphereID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  // Height and Width share one range. At 50 a radius is a quarter of the side, as the renderer
  // multiplies by 0.005.
  for (uint32_t id : {kHeightID, kWidthID})
    map.Declare(id, ParamDescriptor(0.0f, 1000.0f, 0.0f, sizeSlider, 50.0f, kParamTypeSlider, 0));
  map.Declare(kDepthID, ParamDescriptor(-100.0f, 100.0f, -100.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
  DescribeBlurMatte(map);
  DescribeUndistort(map);
}

std::span<const FamilyFilter::TrackerTarget> SpherizeFilter::ExtraTrackerTargets() const { return kTargets; }

void SpherizeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // When the width follows, one handle on Height is enough, because the renderer then ignores
  // Width.
  if (IsParameterChecked(kWidthFollowsHeightID)) {
    container.AddXYMasterOverlay(int(kHeightID), kOverlayColorRed, 15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
  } else {
    // One oval for both sizes, with no handle.
    container.AddXYMasterOverlay(-1, int(kWidthID), int(kHeightID), kOverlayColorRed, -1000.0f, 0.0f, int(kCenterID));
  }
  container.AddXYMasterOverlay(int(kDepthID), kOverlayColorBlue, -15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
}

// Width is enabled only while it does not follow Height.
PF_Err SpherizeFilter::HandleUserChangedSupervisorParameter() {
  // The host's parameter utilities come through the shell, which releases them with the call.
  SuperviseControls([this] { EnableParameter(long(kWidthID), "Width", !IsParameterChecked(kWidthFollowsHeightID), true); });
  return 0;
}

PF_Err SpherizeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // The renderer is built inside the callback because it needs the key frame and chooser weights
  // passed in there. The last argument leaves wipe mode off.
  return RenderRoad(source, dest, {}, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    SpherizeRenderer renderer(GetHost(), keyFrame, source, dest, weights, false);
    renderer.Render();
  });
}

}  // namespace SpherizeFilterNS
