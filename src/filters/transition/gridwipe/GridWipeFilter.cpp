/*
 * Supplies the grid wipe's controls, overlay handles and drawing to the shared chooser-wipe base.
 * The constructor hands the base the table from sParamArray, then describes the wipe's own
 * parameters ahead of the shared groups. At render time Render enters the base's road with default
 * options, and RenderWipe draws the wipe itself with a GridWipeRenderer made for that call.
 */
#include "filters/transition/gridwipe/GridWipeFilter.h"

#include <cstdio>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/gridwipe/GridWipeIds.h"
#include "filters/transition/gridwipe/GridWipeRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace GridWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace transitionparams;

constexpr uint32_t kShadowOnID = DropShadowHelper::kShadowOn;

// The rows between the tuning and drop-shadow runs, and after them.
constexpr AEParamInfo kMiddleRows[] = {
    OwnRow(kPercentDoneID, "Percent Done", 2, nullptr, 0x800),
    OwnRow(kCenterID, "Center", 2),
    OwnRow(kRotationID, "Rotation", 1),
    OwnRow(kBorderID, "Border", 1),
    OwnRow(kTilesID, "Tiles", 1),
    OwnRow(kTransitionTypeID, "Transition Type", 3, "Doors|Radial|Rectangular"),
    OwnRow(kReverseTransitionID, "Reverse Transition", 2, ""),
};
constexpr AEParamInfo kMixRows[] = {
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// The member's own descriptions beside the shared ones, each replacing what the identifier
// was described with before.
constexpr DescriptorRow kDescriptors[] = {
    Replacing(PointRow(kCenterID, 0.5f, 0.5f)),
    Replacing(Limited(SliderRow(kTilesID, {0.01f, 100}, {1, 20}, 10), {0.01f, 50})),
    Replacing(SliderRow(kBorderID, {30, 200}, {40, 100}, 75)),
    Replacing(PopupRow(kTransitionTypeID, kRadial)),
    Replacing(AngleRow(kRotationID, {-35999, 35999}, {-360, 360}, 45)),
    Replacing(CheckboxRow(kReverseTransitionID, false)),
};

// Earlier versions stored the preset header under its own identifier.
constexpr int32_t kHistoricalIDs[] = {0, int32_t(familyparams::kPresetHeaderStoredID)};
constexpr uint32_t kSupervised[] = {kAnimationID, kShadowOnID};
constexpr FamilyTrackerTarget kTrackerTargets[] = {{"Center", kCenterID}};

constexpr chooserwipe::Identity kIdentity{
    kFilterID, "KRV Grid Wipe", 285, 57, 4, 0x1000, 2, 0, 3, kGridWipeEZModeControls, kGridWipeCheckOutParams,
    kHistoricalIDs, kSupervised, kTrackerTargets, 0x540, kCenterID};

TAEFilterRegistrar<GridWipeFilter> sRegistrar(kFilterID);

}  // namespace

// The terminator stands first, so a reader that stops at -1 finds no entries.
const int32_t kGridWipeCheckOutParams[1] = {-1};
// Holds 24 identifiers and the -1 that ends them; the length is repeated in the header, so both
// change together. "Center" is listed by its x identifier alone, without 0x710002.
const int32_t kGridWipeEZModeControls[25] = {
    0x710038, 0x710039, 0x710001, 0x710090, 0x710091, 0x710092, 0x710093, 0x71003a, 0x74,
    0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae,
    0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, -1};

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept for the rest of the program, since the span returned below
  // only points into the vector. A function-local static is initialised once even when threads
  // race for it.
  static const std::vector<AEParamInfo> sTable =
      chooserwipe::BuildTable(kIdentity.displayName, kMiddleRows, kMixRows, pixelchooser::PCVariant::C);
  return sTable;
}

GridWipeFilter::GridWipeFilter() : ChooserWipeFilter(kIdentity, sParamArray()) {
  // During construction a virtual call resolves to this class, so a subclass's override is not
  // reached from here. The base constructor has already run, and the rows given here replace
  // earlier descriptions of their identifiers.
  InitParameterMap(GetParamDescription(), 0);
  DescribeSharedGroups(GetParamDescription());
}

GridWipeFilter::~GridWipeFilter() = default;

// The flags are left unnamed because the rows are the same whatever they hold.
void GridWipeFilter::InitParameterMap(ParamDescription& map, unsigned) {
  DescribeMemberRows(map, kDescriptors);
}

void GridWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  if (GetParameterPopup(kAnimationID) != kAnimationAuto)
    container.AddXYMasterOverlay(int(kPercentDoneID), kOverlayColorRed, 15.0f, int(kCenterID), middle);
  container.AddXYMasterOverlay(int(kTilesID), kOverlayColorBlue, -15.0f, int(kCenterID), middle);
  container.AddRotationOverlay(int(kRotationID), 0.0f, kOverlayColorBlue, kRotationRadiusNormal, int(kCenterID));
}

PF_Err GridWipeFilter::HandleUserChangedSupervisorParameter() {
  std::printf("GridWipeFilter::HandleUserChangedSupervisorParameter()  1  \n");
  // Flushed so that the trace line is out before the base's handling starts, even when stdout is
  // buffered.
  std::fflush(stdout);
  return ChooserWipeFilter::HandleUserChangedSupervisorParameter();
}

PF_Err GridWipeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderWipeRoad(source, dest, chooserwipe::RoadOptions{});
}

void GridWipeFilter::RenderWipe(BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& target,
                                ChannelProcessMap* weights) {
  // The renderer reads the key frame while it is constructed, so the settings are fixed before
  // Render. Both image pointers come from references and so are not null.
  GridWipeRenderer renderer(GetHost(), keyFrame, &source, &target, weights);
  renderer.Render();
}

}  // namespace GridWipeFilterNS
