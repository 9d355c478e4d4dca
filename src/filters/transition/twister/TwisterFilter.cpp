/*
 * Draws the twisting layer and composes what surrounds it. sParamArray builds the control table
 * once, and the constructor registers descriptions for it, this effect's before the wipe base's.
 * HandleUserChangedSupervisorParameter and RegisterGenericWidgets adapt the controls and overlays
 * to the current settings. Render sets the percent-done key frame, gets the back layer, draws the
 * ribbon, and then adds shadow, background and curve preview in that order.
 */
#include "filters/transition/twister/TwisterFilter.h"

#include <memory>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/twister/TwisterIds.h"
#include "filters/transition/twister/TwisterRenderer.h"
#include "image/PixelConvert.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "pixelops/maputil/PixMapColour.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace TwisterFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace transitionparams;

constexpr uint32_t kShadowOnID = DropShadowHelper::kShadowOn;
constexpr uint32_t kShowOverlaysID = familyparams::kShowOverlayControlsID;

// The "Backside" row defaults to the effect's own layer.
constexpr AEParamInfo BacksideRow() {
  // Starts from an ordinary row and adds a default. 0xFFFFFFFF has all bits set, which is -1 when
  // read as a signed 32-bit value.
  AEParamInfo row = OwnRow(kBacksideID, "Backside", 2);
  row.mHasDefault = 1;
  row.mDefault = 0xFFFFFFFFu;
  return row;
}

// Rows 2 to 25, around the tuning and drop-shadow runs.
constexpr AEParamInfo kLeadRows[] = {
    familytable::ShowOverlayControlsRow(0x2),
    OwnRow(kAnimationID, "Animation", 2, kAutoPctDoneItems),
};
constexpr AEParamInfo kMiddleRows[] = {
    OwnRow(kPercentDoneID, "Percent Done", 2, nullptr, 0x800),
    BacksideRow(),
    OwnRow(kShadingID, "Shading", 2, ""),
    OwnRow(kCenterID, "Center", 2),
    OwnRow(kAxisID, "Axis", 1),
    OwnRow(kUseBackgroundID, "Use Colored Background", 2, ""),
    OwnRow(kBackgroundColorID, "Background Color", 2),
};

// Described before the wipe group, so these are kept.
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(kShowOverlaysID, true),
    SliderRow(kPercentDoneID, {0, 1}, {0, 1}, 0, kParamTypePercentSlider),
    PopupRow(kAnimationID, 1),
    CheckboxRow(kShadingID, true),
    PointRow(kCenterID, 0.5f, 0.5f),
    AngleRow(kAxisID, {-35999, 35999}, {-360, 360}, -120),
    CheckboxRow(kUseBackgroundID, false),
    ColourRow(kBackgroundColorID, Pix32{{255, 127, 127, 127}}),
};

// Control numbers 11 to 15 stored under the identifiers of earlier versions.
constexpr int32_t kHistoricalIDs[] = {0, int32_t(familyparams::kPresetHeaderStoredID), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      2, 1, 3, 4, 5};
// These are the three settings that HandleUserChangedSupervisorParameter reads to enable or
// disable other controls.
constexpr uint32_t kSupervised[] = {kAnimationID, kUseBackgroundID, kShadowOnID};

// kHistoricalIDs is indexed by control number: entry 11 holds 2 and entry 12 holds 1, so the
// stored numbers do not follow the row order. Inserting a row ahead of them means moving these
// entries as well.
const wipebase::Identity kIdentity{kFilterID,
                                   "KRV Twister",
                                   "KRV Transition Effect",
                                   170,
                                   26,
                                   4,
                                   0x1000,
                                   kTwisterEZModeControls,
                                   kTwisterCheckOutParams,
                                   kHistoricalIDs,
                                   kSupervised};

// Stays below kIdentity, since namespace-scope objects needing run-time initialization in one
// source file are initialized in order of definition.
TAEFilterRegistrar<TwisterFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kTwisterCheckOutParams[1] = {-1};
// Twenty-one identifiers and the closing -1; the bound of 22 is repeated in the header and has to
// change with the list.
const int32_t kTwisterEZModeControls[22] = {
    0x710038, 0x710039, 0x71003f, 0x710094, 0x710095, 0x710097, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae,
    0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae, 0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, -1};

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the program ends, so the returned span stays valid. The
  // vector must not be resized afterwards, as callers hold views into it.
  static const std::vector<AEParamInfo> sTable = wipebase::BuildWipeTable(kIdentity.displayName, kLeadRows, kMiddleRows);
  return sTable;
}

// The override describes this effect's own parameters without calling the base, so the wipe's
// descriptions are added by the second call. Swapping the two would let the wipe's defaults win
// for shared identifiers.
TwisterFilter::TwisterFilter() : BaseWipeFilter(false, true, kIdentity, sParamArray()) {
  InitParameterMap(GetParamDescription(), 0);
  BaseWipeFilter::InitParameterMap(GetParamDescription(), 0);
}

TwisterFilter::~TwisterFilter() = default;

void TwisterFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kDescriptors, ValuesLimitedToSliderRange());
}

void TwisterFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(kShowOverlaysID)) return;
  // In automatic mode "Percent Done" is disabled, so it gets no handle to drag; the axis widget is
  // offered in both modes.
  if (GetParameterPopup(kAnimationID) != kAnimationAuto)
    container.AddXYMasterOverlay(int(kPercentDoneID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
  container.AddRotationOverlay(int(kAxisID), 0.0f, kOverlayColorBlue, kRotationRadiusNormal, -1);
}

PF_Err TwisterFilter::HandleUserChangedSupervisorParameter() {
  // Without the host's parameter utilities nothing changes.
  if (PrepareToUpdateContextualControls() != 0) return 0;
  // The mode switches two groups in opposite directions: automatic disables "Percent Done" and
  // enables the ease controls, and the other modes do the reverse.
  const bool automatic = GetParameterPopup(kAnimationID) == kAnimationAuto;
  const bool rename = UseUnusedNamingConvention();
  EnablePercentDoneControl(!automatic);
  EnableParameter(long(kBackgroundColorID), "Background Color", IsParameterChecked(kUseBackgroundID), rename);
  EnableEaseControls(automatic, false);
  EnableDropShadowControls(IsParameterChecked(kShadowOnID));
  EnableParameter(long(kBacksideID), "Backside", true, rename);
  return 0;
}

PF_Err TwisterFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // Done first because the renderer below works from the render key frame.
  SetPercentDoneKeyFrame(true, false, true, false, true);
  TwisterParams params(GetHost(), dest);
  // The back layer at its own size; given back on every path out.
  std::unique_ptr<ShellLayer> back;
  // Without a control for "Backside", or when the layer is invalid or has no pixels, mBackLayer
  // keeps the value TwisterParams gave it.
  if (ParameterHasAControl(kBacksideID)) {
    back = std::make_unique<ShellLayer>(this, int(GetControlNumber(kBacksideID)), short(0), short(0));
    // The error travels as a thrown int; unwinding destroys the unique_ptr and so releases the
    // layer.
    if (GetErrorStatus() != 0) throw int(GetErrorStatus());
    // Points into the object owned by back, which therefore has to outlive the renderer.
    if (back->IsValid() && back->World().GetBaseAddress() != nullptr) params.mBackLayer = &back->World();
  }
  // Must precede the RenderTarget call, which supplies the picture the ribbon is drawn into in
  // place of using dest directly.
  InitForDropShadow(dest);
  {
    // The inner block destroys the renderer before the shadow is made.
    TwisterRenderer renderer(GetHost(), KeyFrameForRender(), source, *RenderTarget(), params);
    renderer.Render();
  }
  if (GetErrorStatus() != 0) return PF_Err(GetErrorStatus());
  RenderDropShadow();
  if (StopRequested()) return PF_Interrupt_CANCEL;
  // Composited after the shadow, so the colour lies behind both the ribbon and its shadow.
  if (GetOption(kUseBackgroundID) != 0) {
    // The parameter holds a Pix32 colour, which is converted to the pixel type of the build before
    // compositing.
    const Pix32 colour = KeyFrameForRender().GetParamValue(kBackgroundColorID).Colour();
    CompositeOverSolidColor(dest, PixelConvert::Pixel<Pix, Pix32>(colour));
  }
  // Drawn last so that the background cannot affect the curve.
  if (GetOption(kAnimationID) == kAnimationAuto) PreviewEaseCurve(dest);
  return PF_Err(GetErrorStatus());
}

}  // namespace TwisterFilterNS
