/*
 * Assembles the spot feather filter from the spot group, three controls of its own and one
 * renderer. The table is built once and shared, while each instance describes its controls in the
 * constructor and puts the shape popup under supervision in InitParamObjects. Rendering goes
 * through the common spot road, which also draws the preview.
 */
#include "filters/spots/spotfeather/SpotFeatherFilter.h"

#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/spots/common/SpotGroupRows.h"
#include "filters/spots/spotfeather/SpotFeatherParams.h"
#include "filters/spots/spotfeather/SpotFeatherRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/spot/KRVSpotShapeUI.h"
#include "ui/spot/SpotShapeTypes.h"

namespace SpotFeatherFilterNS {

namespace {

using familytable::OwnRow;
using namespace SpotShapeParams;
namespace rows = familydescriptors;

// Stops the build if the filter's id and the family's entry for it drift apart.
static_assert(kFilterID == imagefamily::kRuveVovudirID);

std::vector<AEParamInfo> OwnRows() {
  // The default layout shows both optional rows, so the table gets 14 group rows and these 3.
  return SpotGroupRows(SpotGroupLayout{}, {
      OwnRow(kCompositeOptionsID, "Composite Options", 2, "Matte Spot|Matte Inverse Spot"),
      OwnRow(kAddOriginalID, "Add Original", 1),
      OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
  });
}

// "Preview Mode" is described here although its row comes from the spot group. Its default of 0
// means no outline is drawn until the user picks a mode.
constexpr rows::DescriptorRow kDescriptors[] = {
    rows::PopupRow(kPreviewModeID, 0),
    rows::PopupRow(kCompositeOptionsID, kMatteSpot),
    rows::SliderRow(kAddOriginalID, {0, 100}, {0, 100}, kAddOriginalDefault),
    rows::SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
};

// Only the corner rounding differs; the other values keep the defaults of the init data.
KRVSpotShapeParamInitData SpotDefaults() {
  KRVSpotShapeParamInitData data;
  data.mCornerRounding = kCornerRoundingDefault;
  return data;
}

TAEFilterRegistrar<SpotFeatherFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The vector from OwnRows is a temporary that lasts until BuildTable returns. The finished table
  // is static, so spans to it remain valid.
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, OwnRows());
  return sTable;
}

SpotFeatherFilter::SpotFeatherFilter() : SpotFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // Must come before DescribeSpotGroup, which fills in only the controls that have no description
  // yet; the filter's own "Preview Mode" entry therefore wins.
  DescribeOwnAndShared(map, kDescriptors);
  DescribeSpotGroup(map, SpotDefaults());
}

SpotFeatherFilter::~SpotFeatherFilter() = default;

PF_Err SpotFeatherFilter::InitParamObjects() {
  const PF_Err result = ImageFamilyFilter::InitParamObjects();
  // Without this, a change of shape would not reach HandleUserChangedSupervisorParameter. It is
  // requested even if the family's initialisation returned an error.
  SuperviseParameterControl(int(kShape));
  return result;
}

void SpotFeatherFilter::RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) {
  KRVSpotShapeUI::RegisterGenericWidgets(event, container, this, true, true);
}

PF_Err SpotFeatherFilter::HandleUserChangedSupervisorParameter() {
  // The spot's reaction is passed in as a callback, so SuperviseFamilyControls decides when it
  // runs alongside the family's own handling.
  return SuperviseFamilyControls([this] { KRVSpotShapeUI::HandleUserChangedSupervisorParameter(nullptr, nullptr, this); });
}

PF_Err SpotFeatherFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderSpotRoad<SpotFeatherParams, SpotFeatherRenderer>(source, dest, kPreviewModeID);
}

}  // namespace SpotFeatherFilterNS
