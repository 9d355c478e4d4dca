/*
 * Declares the frame effect's controls and connects them to its renderer. The control table and
 * the descriptors are separate lists joined by parameter id: the constructor passes the table to
 * the base class, then describes the own, shared and spot parameters. Changes to the shape or the
 * frame style are supervised so that dependent controls can follow. Rendering itself is left to
 * the shared spot template, given this effect's record and renderer.
 */
#include "filters/spots/spotframe/SpotFrameFilter.h"

#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/spots/common/SpotGroupRows.h"
#include "filters/spots/spotframe/SpotFrameParams.h"
#include "filters/spots/spotframe/SpotFrameRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/spot/KRVSpotShapeUI.h"
#include "ui/spot/SpotShapeTypes.h"

namespace SpotFrameFilterNS {

namespace {

using familytable::OwnRow;
using namespace SpotShapeParams;
namespace rows = familydescriptors;

// Compilation stops if this effect's id and the family's list ever disagree.
static_assert(kFilterID == imagefamily::kRivuDozidID);

// The spot group shows no "Border Position": the frame straddles the outline.
std::vector<AEParamInfo> OwnRows() {
  SpotGroupLayout layout;
  layout.borderPosition = false;
  // A popup's number is its item count, and its items must stay in the order of the constants in
  // SpotFrameParams.h: "Key Inside" is the third item and kKeyInside is 2.
  return SpotGroupRows(layout, {
      OwnRow(kFrameStyleID, "Frame Style", 2, "Single|Double"),
      OwnRow(kBevelOffsetID, "Bevel Offset", 1),
      OwnRow(kFrameColorID, "Frame Color", 0),
      OwnRow(kFrameOpacityID, "Frame Opacity", 1),
      OwnRow(kLightAngleID, "Light Angle", 0),
      OwnRow(kLightColorID, "Light Color", 0),
      OwnRow(kLightIntensityID, "Light Intensity", 2),
      OwnRow(kFrameKeyingID, "Frame Keying", 5, "None|Key Frame|Key Inside|Key Outside|Key Outside + Inside"),
      OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
  });
}

// For the sliders and the angle that the renderer reads, the first range equals the limits it
// passes to SpotValid, so the two places must change together.
constexpr rows::DescriptorRow kDescriptors[] = {
    rows::PopupRow(kFrameStyleID, kDouble),
    rows::ColourRow(kFrameColorID, Pix32{{255, 0, 0, 255}}),
    rows::SliderRow(kBevelOffsetID, {-100, 100}, {-100, 100}, kBevelOffsetDefault),
    rows::SliderRow(kFrameOpacityID, {0, 100}, {0, 100}, kFrameOpacityDefault),
    rows::AngleRow(kLightAngleID, {-35999, 35999}, {-360, 360}, kLightAngleDefault),
    rows::ColourRow(kLightColorID, Pix32{{255, 255, 255, 255}}),
    rows::SliderRow(kLightIntensityID, {0, 1}, {0, 1}, kLightIntensityDefault),
    rows::PopupRow(kFrameKeyingID, kKeyNone),
    rows::SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    rows::PreviewPopupRow(kPreviewModeID, 0),
};

KRVSpotShapeParamInitData SpotDefaults() {
  KRVSpotShapeParamInitData data;
  data.mShape = kSpotRectangle;
  data.mBorderWidth = kBorderWidthDefault;
  data.mCornerRounding = kCornerRoundingDefault;
  return data;
}

TAEFilterRegistrar<SpotFrameFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the program ends, so the returned span stays valid for
  // every filter instance.
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, OwnRows());
  return sTable;
}

SpotFrameFilter::SpotFrameFilter() : SpotFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  DescribeOwnAndShared(map, kDescriptors);
  DescribeSpotGroup(map, SpotDefaults());
}

SpotFrameFilter::~SpotFrameFilter() = default;

PF_Err SpotFrameFilter::InitParamObjects() {
  const PF_Err result = ImageFamilyFilter::InitParamObjects();
  // Supervision follows the base call, which sets up the parameters, and is requested even if that
  // call reports an error; the error is still returned.
  SuperviseParameterControl(int(kShape));
  SuperviseParameterControl(int(kFrameStyleID));
  return result;
}

void SpotFrameFilter::RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) {
  KRVSpotShapeUI::RegisterGenericWidgets(event, container, this, true, true);
}

PF_Err SpotFrameFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseFamilyControls([this] {
    // The bevel split is used by the pass only for the Double style, so the control has no effect
    // on a Single frame.
    EnableControl(kBevelOffsetID, "Bevel Offset", GetParameterPopup(kFrameStyleID) == kDouble);
    KRVSpotShapeUI::HandleUserChangedSupervisorParameter(nullptr, nullptr, this);
  });
}

PF_Err SpotFrameFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderSpotRoad<SpotFrameParams, SpotFrameRenderer>(source, dest, kPreviewModeID);
}

}  // namespace SpotFrameFilterNS
