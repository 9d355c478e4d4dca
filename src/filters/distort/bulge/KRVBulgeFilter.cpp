/*
 * Declares the bulge's controls, overlays and tracker target, and passes each render on to
 * KRVBulgeRenderer. The parameter table describes the controls to the host, while the parameter
 * map filled in the constructor holds their ranges and defaults; both go by the same IDs. The
 * "Width Follows Height" checkbox decides which overlay is drawn, whether "Width" is enabled and
 * whether the renderer reads it.
 */
#include "filters/distort/bulge/KRVBulgeFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/bulge/KRVBulgeRenderer.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace KRVBulgeFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kCenterID, "Center", 2),
    OwnRow(kWidthFollowsHeightID, "Width Follows Height", 2, ""),
    OwnRow(kHeightID, "Height", 2),
    OwnRow(kWidthID, "Width", 2),
    OwnRow(kDepthID, "Depth", 2),
};

constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Center", kCenterID}};

TAEFilterRegistrar<KRVBulgeFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The names run parallel to s_ReactiveParamArray from its entry 1 on: "Height" is entry 1 and
  // "Center Y" entry 4, so both lists must change together.
  static const std::vector<AEParamInfo> sReactorRows =
      GEN2::MakeAudioReactorRows(3, GEN2::ReactorApplyItems({"Height", "Depth", "Center X", "Center Y"}));
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows, sReactorRows);
  return sTable;
}

KRVBulgeFilter::KRVBulgeFilter() : ReactiveDistortMember(kFilterID, sParamArray(), s_ReactiveParamArray) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  DescribeSharedAndReactor(map);
}

void KRVBulgeFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // Only the slider's upper end depends on this; the value itself may go up to 10000 either way.
  const float sizeSlider = ValuesLimitedToSliderRange() ? 500.0f : 100.0f;
  DescribeShowOverlayControls(map);
  DescribePoint(map, kCenterID);
  map.Declare(kWidthFollowsHeightID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  // At 50 the ellipse just spans the layer: for a height of 1080 the renderer takes 0.5 * 1080 / 4
  // = 135, and its reach of four times that is 540, half the layer.
  for (uint32_t id : {kHeightID, kWidthID})
    map.Declare(id, ParamDescriptor(0.0f, 10000.0f, 0.0f, sizeSlider, 50.0f, kParamTypeSlider, 0));
  // A depth of 0 is valid: the renderer puts 1e-7 in its place, which leaves the picture
  // practically unmoved.
  map.Declare(kDepthID, ParamDescriptor(-100.0f, 100.0f, -100.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
  DescribeBlurMatte(map);
}

std::span<const FamilyFilter::TrackerTarget> KRVBulgeFilter::ExtraTrackerTargets() const { return kTargets; }

void KRVBulgeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kDepthID), kOverlayColorRed, 15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
  // While the width follows, one oval on "Height" is enough, since the renderer then ignores
  // "Width".
  if (IsParameterChecked(kWidthFollowsHeightID)) {
    container.AddXYMasterOverlay(int(kHeightID), kOverlayColorBlue, -15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
  } else {
    // One oval for both sizes, with no handle.
    container.AddXYMasterOverlay(-1, int(kWidthID), int(kHeightID), kOverlayColorBlue, -1000.0f, 0.0f, int(kCenterID));
  }
}

PF_Err KRVBulgeFilter::HandleUserChangedSupervisorParameter() {
  // The chooser's rules, the reactor's, then "Width" while it does not follow "Height"; a
  // failure of the host's utilities is not passed on.
  SuperviseControls([this] { EnableParameter(long(kWidthID), "Width", !IsParameterChecked(kWidthFollowsHeightID), true); });
  return 0;
}

PF_Err KRVBulgeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderWith<KRVBulgeRenderer>(source, dest);
}

}  // namespace KRVBulgeFilterNS
