/*
 * Ties the light wipe to the plug-in shell: static tables describe its controls, and the
 * constructor hands them to the wipe base together with the filter's identity. While the user
 * edits, the supervisor handler and the overlay code read the same popups to decide which controls
 * and handles apply. For a frame, Render settles the key frame and the shadow first, lets
 * LightWipeRenderer draw the wipe, then adds the drop shadow and, in Auto, the ease-curve preview.
 * An error along the way skips those last two steps.
 */
#include "filters/transition/lightwipe/LightWipeFilter.h"

#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/lightwipe/LightWipeIds.h"
#include "filters/transition/lightwipe/LightWipeRenderer.h"
#include "host/Host.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace LightWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace transitionparams;

constexpr uint32_t kShadowOnID = DropShadowHelper::kShadowOn;
constexpr uint32_t kShowOverlaysID = familyparams::kShowOverlayControlsID;

// Rows 2 to 27, around the tuning and drop-shadow runs.
constexpr AEParamInfo kLeadRows[] = {
    familytable::ShowOverlayControlsRow(0x2),
    OwnRow(kAnimationID, "Animation", 3, "Manual|Auto|Pct. Done"),
};
// HandleUserChangedSupervisorParameter repeats the labels "Percent Done", "Size", "Orientation"
// and "Color", so a row renamed here must be renamed there too. The order of the entries in the
// Shape popup has to follow the Shape enum, because the code compares popup values with it
// directly.
constexpr AEParamInfo kMiddleRows[] = {
    OwnRow(kPercentDoneID, "Percent Done", 2, nullptr, 0x800),
    OwnRow(kCenterID, "Center", 2),
    OwnRow(kSizeID, "Size", 1),
    OwnRow(kShapeID, "Shape", 3, LightWipeShapePopupStrings),
    OwnRow(kOrientationID, "Orientation", 2),
    OwnRow(kIntensityID, "Intensity", 3),
    OwnRow(kColorFromSourceID, "Color from Source", 2, ""),
    OwnRow(kColorID, "Color", 1),
    OwnRow(kReverseID, "Reverse Transition", 1, ""),
};

// Filled by channel name inside a constant expression, so the value does not depend on the order
// in which Pix32 declares its channels.
constexpr Pix32 kOpaqueWhite = [] {
  Pix32 c{};
  c.alpha = c.red = c.green = c.blue = 255;
  return c;
}();

// In this order; each identifier described before keeps its description.
constexpr DescriptorRow kDescriptors[] = {
    SliderRow(kPercentDoneID, {0, 1}, {0, 1}, 0, kParamTypePercentSlider),
    PopupRow(kAnimationID, kPctDone),
    SliderRow(kSizeID, {0, 10000}, {0, 300}, 35),
    AngleRow(kOrientationID, {-35999, 35999}, {-360, 360}, 0),
    PopupRow(kShapeID, kRadial),
    SliderRow(kIntensityID, {0, 4}, {0, 2}, 1),
    CheckboxRow(kColorFromSourceID, false),
    ColourRow(kColorID, kOpaqueWhite),
    CheckboxRow(kReverseID, false),
    CheckboxRow(kShowOverlaysID, true),
};

// Control numbers 1 to 19 stored under the identifiers of earlier versions.
constexpr int32_t kHistoricalIDs[24] = {0, int32_t(familyparams::kPresetHeaderStoredID), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        1, 2, 0, 7, 3, 4, 6, 5, 8};
// Exactly the five controls whose values HandleUserChangedSupervisorParameter reads; a condition
// added there on another control calls for an entry here as well.
constexpr uint32_t kSupervised[] = {kAnimationID, kShapeID, kColorFromSourceID, kReverseID, kShadowOnID};
constexpr FamilyTrackerTarget kTrackerTargets[] = {{"PixelChooser", pixelchooser::kPoint1ID}, {"Center", kCenterID}};

// The EZ-mode and check-out lists are defined further down, which works because the header
// declares them and their constant initialisers need no code to run at start-up.
const wipebase::Identity kIdentity{kFilterID,
                                   "KRV Light Wipe",
                                   "KRV Transition Effect",
                                   288,
                                   28,
                                   4,
                                   0x1000,
                                   kLightWipeEZModeControls,
                                   kLightWipeCheckOutParams,
                                   kHistoricalIDs,
                                   kSupervised,
                                   kTrackerTargets};

// Stands after kIdentity, as objects in one source file are initialised in order of definition.
TAEFilterRegistrar<LightWipeFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kLightWipeCheckOutParams[1] = {-1};
// The header repeats the length: 25 identifiers and the closing -1. Adding a control means raising
// both bounds and keeping -1 last.
const int32_t kLightWipeEZModeControls[26] = {
    0x710038, 0x710039, 0x710001, 0x710003, 0x7100a4, 0x7100a3, 0x7100a5, 0x7100a6, 0x7100a7,
    0x71003a, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad,
    0x8e00ae, 0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, -1};

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the program ends, so the returned span stays valid for
  // every filter instance.
  static const std::vector<AEParamInfo> sTable = wipebase::BuildWipeTable("KRV Light Wipe", kLeadRows, kMiddleRows);
  return sTable;
}

LightWipeFilter::LightWipeFilter() : BaseWipeFilter(false, true, kIdentity, sParamArray()) {
  // The order matters: an identifier already described keeps its description, so this filter's
  // ranges and defaults go in first and the base class then fills in the rest.
  InitParameterMap(GetParamDescription(), 0);
  BaseWipeFilter::InitParameterMap(GetParamDescription(), 0);
}

LightWipeFilter::~LightWipeFilter() = default;

void LightWipeFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kDescriptors, ValuesLimitedToSliderRange());
}

bool LightWipeFilter::HasMotionTracker() const { return UsesNewPCScheme() && SequenceDataEnabledForHost(); }

void LightWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(kShowOverlaysID)) return;
  const Vector2 middle{0.5f, 0.5f};
  const unsigned animation = GetParameterPopup(kAnimationID);
  // The handle follows the control that sets the shape's extent: Percent Done in Pct. Done, Size
  // in Manual. Auto has neither, which leaves only the intensity handle, drawn with the opposite
  // offset.
  if (animation == kPctDone)
    container.AddXYMasterOverlay(int(kPercentDoneID), kOverlayColorRed, 15.0f, int(kCenterID), middle);
  if (animation == kManual) container.AddXYMasterOverlay(int(kSizeID), kOverlayColorGreen, 15.0f, int(kCenterID), middle);
  container.AddXYMasterOverlay(int(kIntensityID), kOverlayColorBlue, -15.0f, int(kCenterID), middle);
}

PF_Err LightWipeFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    const bool rename = UseUnusedNamingConvention();
    const unsigned animation = GetParameterPopup(kAnimationID);
    const bool reverse = IsParameterChecked(kReverseID);
    // Each condition mirrors the renderer: Radial ignores the angle, Size sets the radius only in
    // Manual, and the fixed colour gives way to the source's. The shadow controls go off in
    // reverse because Render drops the shadow there.
    EnableParameter(long(kOrientationID), "Orientation", GetParameterPopup(kShapeID) != kRadial, rename);
    EnableParameter(long(kSizeID), "Size", animation == kManual, rename);
    EnableParameter(long(kPercentDoneID), "Percent Done", animation == kPctDone, rename);
    EnableParameter(long(kColorID), "Color", !IsParameterChecked(kColorFromSourceID), rename);
    EnableEaseControls(animation == kAuto, false);
    EnableParameter(long(kShadowOnID), "Drop Shadow On", !reverse, rename);
    EnableDropShadowControls(IsParameterChecked(kShadowOnID) && !reverse);
  });
}

PF_Err LightWipeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return PF_Interrupt_CANCEL;
  SetPercentDoneKeyFrame(true, true, true, false, true);
  // Must come before InitForDropShadow, so that the shadow is already off in a reversed wipe when
  // its set-up runs.
  if (GetOption(kReverseID) != 0) SetOption(kShadowOnID, 0);
  InitForDropShadow(dest);
  LightWipeParams params(*this, dest);
  // The constructor of the renderer fills params from the key frame, so params holds the frame's
  // values only from here on.
  LightWipeRenderer renderer(GetHost(), KeyFrameForRender(), source, *RenderTarget(), params);
  // A true result without a recorded error means the drawing was interrupted and becomes a cancel;
  // an error already recorded is kept.
  if (renderer.Render() && GetErrorStatus() == 0) SetErrorStatus(PF_Interrupt_CANCEL);
  if (GetErrorStatus() == 0) {
    RenderDropShadow();
    if (GetOption(kAnimationID) == kAuto) PreviewEaseCurve(dest);
  }
  return GetErrorStatus();
}

}  // namespace LightWipeFilterNS
