/*
 * Declares the controls of a spot filter with a ragged border and connects them to the renderer
 * that draws it. The constructor hands the static row table to the base class, then fills the
 * description map with the ranges and defaults for the rows of that table. The shape popup is put
 * under supervision when the parameters are created, and the supervisor handler then decides
 * whether "Snap to Cycle" is available. Rendering goes through the shared spot road, which is told
 * the snapshot and renderer types to use.
 */
#include "filters/spots/spottatter/SpotTatterFilter.h"

#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/spots/common/SpotGroupRows.h"
#include "filters/spots/spottatter/SpotTatterParams.h"
#include "filters/spots/spottatter/SpotTatterRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/spot/KRVSpotShapeUI.h"
#include "ui/spot/SpotShapeTypes.h"

namespace SpotTatterFilterNS {

namespace {

using familytable::OwnRow;
using namespace SpotShapeParams;
namespace rows = familydescriptors;

// The popup value is used unchanged as an index into kTatterProfiles, so the order here must
// follow that table. Adding a style means changing this list, the count 17 in its row and
// kTatterStyleCount together.
constexpr const char* kTatterStyleItems =
    "Frame|Sawtooth|Scallop|InvScallop|Sinusoid|Brick|Frieze|JaggedEdge|Rip|Tear|Shred|Perforate|Rugged|Curvy|"
    "Brushstroke|Noisy1|Noisy2";

// The spot group carries no "Corner Rounding" here.
std::vector<AEParamInfo> OwnRows() {
  SpotGroupLayout layout;
  layout.cornerRounding = false;
  return SpotGroupRows(layout, {
      OwnRow(kCompositeOptionsID, "Composite Options", 2, "Matte Spot|Matte Inverse Spot"),
      OwnRow(kEdgeColorID, "Edge Color", 0),
      OwnRow(kEdgeColorAmpID, "Edge Color Amp", 1),
      OwnRow(kTatterStyleID, "Tatter Style", 17, kTatterStyleItems),
      OwnRow(kTatterAmplitudeID, "Tatter Amplitude", 1),
      OwnRow(kTatterStretchID, "Tatter Stretch", 1),
      OwnRow(kSnapToCycleID, "Snap to Cycle", 2, ""),
      OwnRow(kTatterSkewID, "Tatter Skew", 0),
      OwnRow(kTatterPhaseID, "Tatter Phase", 0),
      OwnRow(kAddOriginalID, "Add Original", 1),
      OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
  });
}

// The Final Cut ranges widen the three sliders whose values may pass the usual slider range.
constexpr rows::DescriptorRow kDescriptors[] = {
    rows::PopupRow(kCompositeOptionsID, 0),
    rows::ColourRow(kEdgeColorID, Pix32{{255, 125, 90, 75}}),
    rows::Limited(rows::SliderRow(kEdgeColorAmpID, {0, 1000}, {0, 100}, 100), {0, 200}),
    rows::PopupRow(kTatterStyleID, 12),
    rows::Limited(rows::SliderRow(kTatterAmplitudeID, {0, 1000}, {0, 100}, 50), {0, 1000}),
    rows::Limited(rows::SliderRow(kTatterStretchID, {1, 1000}, {1, 200}, 100), {1, 500}),
    rows::CheckboxRow(kSnapToCycleID, false),
    rows::AngleRow(kTatterSkewID, {-35999, 35999}, {-360, 360}, 0),
    rows::AngleRow(kTatterPhaseID, {-35999, 35999}, {-360, 360}, 0),
    rows::SliderRow(kAddOriginalID, {0, 100}, {0, 100}, 100),
    rows::SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    rows::PreviewPopupRow(kPreviewModeID, 0),
};

// An ellipse is one of the two shapes for which "Snap to Cycle" is enabled. The width of 25 is
// also what the renderer falls back to when the border width is not a number.
KRVSpotShapeParamInitData SpotDefaults() {
  KRVSpotShapeParamInitData data;
  data.mShape = kSpotEllipse;
  data.mBorderWidth = 25.0f;
  data.mCornerRounding = 0.0f;
  return data;
}

TAEFilterRegistrar<SpotTatterFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and never changed afterwards, so the returned span stays valid for as
  // long as the program runs.
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, OwnRows());
  return sTable;
}

SpotTatterFilter::SpotTatterFilter() : SpotFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  DescribeOwnAndShared(map, kDescriptors);
  DescribeSpotGroup(map, SpotDefaults());
}

SpotTatterFilter::~SpotTatterFilter() = default;

// Supervision is set whatever the base class returned; its result is passed on unchanged.
PF_Err SpotTatterFilter::InitParamObjects() {
  const PF_Err result = ImageFamilyFilter::InitParamObjects();
  SuperviseParameterControl(int(kShape));
  return result;
}

// The spot's handles are registered before the checkbox is tested, because that call also yields
// the centre on which the amplitude handle is placed.
void SpotTatterFilter::RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) {
  const Vector2 centre = KRVSpotShapeUI::RegisterGenericWidgets(event, container, this, false, false);
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kTatterAmplitudeID), kOverlayColorGreen, -15.0f, -1, centre);
}

PF_Err SpotTatterFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseFamilyControls([this] {
    // A whole number of cycles only fits around a round outline.
    const int32_t shape = GetParameterPopup(kShape);
    EnableControl(kSnapToCycleID, "Snap to Cycle", shape == kSpotEllipse || shape == kSpotCircle);
    KRVSpotShapeUI::HandleUserChangedSupervisorParameter(nullptr, nullptr, this);
  });
}

PF_Err SpotTatterFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderSpotRoad<SpotTatterParams, SpotTatterRenderer>(source, dest, kPreviewModeID);
}

}  // namespace SpotTatterFilterNS
