/*
 * Presents the toothed wipe to the host: it declares the controls and their descriptions, places
 * the overlay handles, applies the enabling rules and starts the drawing. Render passes the frame
 * to the shared RenderWipeRoad with one option changed, and RenderWipe hands the key frame to a
 * JawsRenderer, which reads and limits the values itself. The class adds no state of its own, so
 * nothing has to be prepared or released around a frame.
 */
#include "filters/transition/jaws/JawsFilter.h"

#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/jaws/JawsIds.h"
#include "filters/transition/jaws/JawsRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace JawsFilterNS {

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
    OwnRow(kHeightID, "Height", 1),
    OwnRow(kWidthID, "Width", 2),
    OwnRow(kTransitionTypeID, "Transition Type", 3, "Spikes|RoboJaw|Block"),
};
// Unlike Image Wipe there is no choice of what the pixel chooser does, so the mix is the only row
// after the drop shadow.
constexpr AEParamInfo kMixRows[] = {
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// The member's own descriptions beside the shared ones, each replacing what the identifier
// was described with before.
constexpr DescriptorRow kDescriptors[] = {
    Replacing(PointRow(kCenterID, 0.5f, 0.5f)),
    Replacing(SliderRow(kHeightID, {0, 1}, {0, 1}, 0.125f, kParamTypePercentSlider)),
    Replacing(PopupRow(kTransitionTypeID, kSpikes)),
    Replacing(Limited(SliderRow(kWidthID, {2, 50}, {5, 25}, 10), {2, 50})),
    Replacing(AngleRow(kRotationID, {-35999, 35999}, {-360, 360}, 0)),
};

// Earlier versions stored the preset header and controls 11 to 16 under other numbers.
constexpr int32_t kHistoricalIDs[] = {0, int32_t(familyparams::kPresetHeaderStoredID), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      1, 2, 3, 4, 5, 6};
// A control belongs here when changing it has to enable or disable others.
constexpr uint32_t kSupervised[] = {kAnimationID, kShadowOnID};
constexpr FamilyTrackerTarget kTrackerTargets[] = {{"Center", kCenterID}};

// The fields are positional. "Center" appears twice, inside the tracker targets and as the last
// field, so a change of its identifier has to reach both; using kCenterID in each place sees to
// that.
constexpr chooserwipe::Identity kIdentity{
    kFilterID, "KRV Jaws", 287, 56, 4, 0x1000, 2, 0, 3, kJawsEZModeControls, kJawsCheckOutParams,
    kHistoricalIDs, kSupervised, kTrackerTargets, 0x540, kCenterID};

TAEFilterRegistrar<JawsFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kJawsCheckOutParams[1] = {-1};
// The entries are raw identifiers: 0x710001 is kCenterID and 0x8e00aa to 0x8e00ac are the height,
// the width and the transition type. The length of 24 in the header includes the closing -1.
const int32_t kJawsEZModeControls[24] = {
    0x710038, 0x710039, 0x710001, 0x710090, 0x8e00aa, 0x8e00ab, 0x8e00ac, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae,
    0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae, 0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x74,     -1};

std::span<const AEParamInfo> sParamArray() {
  // A local static is made once, at the first call, and outlives every filter that was given a
  // span into it.
  static const std::vector<AEParamInfo> sTable =
      chooserwipe::BuildTable(kIdentity.displayName, kMiddleRows, kMixRows, pixelchooser::PCVariant::C);
  return sTable;
}

JawsFilter::JawsFilter() : ChooserWipeFilter(kIdentity, sParamArray()) {
  // The object is still being built, so this runs the version below and not one from a derived
  // class.
  InitParameterMap(GetParamDescription(), 0);
  DescribeSharedGroups(GetParamDescription());
}

JawsFilter::~JawsFilter() = default;

void JawsFilter::InitParameterMap(ParamDescription& map, unsigned) {
  DescribeMemberRows(map, kDescriptors);
}

void JawsFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  // With automatic animation "Percent Done" gets no handle; the other handles do not depend on the
  // mode.
  if (GetParameterPopup(kAnimationID) != kAnimationAuto)
    container.AddXYMasterOverlay(int(kPercentDoneID), kOverlayColorRed, 15.0f, int(kCenterID), middle);
  container.AddXYMasterOverlay(int(kHeightID), kOverlayColorGreen, -15.0f, int(kCenterID), middle);
  container.AddXYMasterOverlay(int(kWidthID), kOverlayColorBlue, 45.0f, int(kCenterID), middle);
  // All the handles name kCenterID as their anchor, since the teeth are laid out and turned about
  // that point.
  container.AddRotationOverlay(int(kRotationID), 0.0f, kOverlayColorYellow, kRotationRadiusNormal, int(kCenterID));
}

PF_Err JawsFilter::HandleUserChangedSupervisorParameter() {
  // Returning here leaves every control's state as it was, because neither set of rules has run
  // yet.
  if (const PF_Err err = PrepareToUpdateContextualControls(); err != 0) return err;
  AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  EnableWipeControls();
  return 0;
}

PF_Err JawsFilter::Render(const PixWorld& source, const PixWorld& dest) {
  chooserwipe::RoadOptions options;
  options.stopChecksEndRender = false;
  return RenderWipeRoad(source, dest, options);
}

void JawsFilter::RenderWipe(BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& target,
                            ChannelProcessMap* weights) {
  // The renderer lives for this call only and borrows both images and the weights, so they must
  // stay valid until Render returns.
  JawsRenderer renderer(GetHost(), keyFrame, &source, &target, weights);
  renderer.Render();
}

}  // namespace JawsFilterNS
