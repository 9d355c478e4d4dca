/*
 * Renders a wipe whose progress comes either from the filter's own Percent Done slider or from the
 * shared animation, as the Animation popup chooses. Render brings both cases to one remaining
 * share, copies a whole layer at either end and gives everything between to GlassWipeRenderer. The
 * same popup decides which controls HandleUserChangedSupervisorParameter enables and whether
 * RegisterGenericWidgets adds the percent handle. A change to the popup's items therefore has to
 * be carried through all three methods.
 */
#include "filters/transition/glasswipe/GlassWipeFilter.h"

#include <memory>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/TransitionTableRows.h"
#include "filters/transition/glasswipe/GlassWipeIds.h"
#include "filters/transition/glasswipe/GlassWipeRenderer.h"
#include "lighting/KRVLightUI.h"
#include "params/ParamDescription.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace GlassWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace transitionparams;
using namespace lightgroup;

constexpr uint32_t kShowOverlaysID = familyparams::kShowOverlayControlsID;

// A layer row that defaults to the effect's own layer.
constexpr AEParamInfo LayerRowOf(uint32_t id, const char* name) {
  // The default layer is set together with its flag, because the row needs both to state a
  // default.
  AEParamInfo row = OwnRow(id, name, 0);
  row.mHasDefault = 1;
  row.mDefault = kNoLayer;
  return row;
}

// Rows 2 to 4, then the "Animation Tuning" run, then rows 12 to 22.
constexpr AEParamInfo kLeadRows[] = {
    familytable::ShowOverlayControlsRow(0x2),
    OwnRow(kAnimationID, "Animation", 2, kAutoPctDoneItems),
    OwnRow(kOwnPercentDoneID, "Percent Done", 2, nullptr, 0x800),
};
// These eleven rows have to stay the last ones, 12 to 22, because the table is indexed by control
// number; a row put in or moved shifts the numbers after it.
constexpr AEParamInfo kOwnRows[] = {
    LayerRowOf(kRevealLayerID, "Layer to Reveal"),
    LayerRowOf(kGradientLayerID, "Gradient Layer"),
    OwnRow(kChannelID, "Channel", 8, kChannelItems),
    OwnRow(kSmoothnessID, "Smoothness", 2),
    OwnRow(kDisplacementID, "Displacement", 2),
    OwnRow(kPropertiesGroupID, "Lighting", 2),
    OwnRow(kDirectionID, "Direction", 1),
    OwnRow(kColorID, "Color", 2),
    OwnRow(kSpecularID, "Specular Intensity", 2),
    OwnRow(kMetallicID, "Metallic", 2),
    OwnRow(kPropertiesGroupEndID, "", 2),
};

// The map starts empty: these come first, then the wipe group's and the light group's.
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(kShowOverlaysID, true),
    PopupRow(kAnimationID, kPctDone),
    LayerRow(kRevealLayerID),
    LayerRow(kGradientLayerID),
    SliderRow(kOwnPercentDoneID, {0, 100}, {0, 100}, 0),
    Limited(SliderRow(kSmoothnessID, {2, 1000}, {5, 25}, 10), {2, 50}),
    Limited(SliderRow(kDisplacementID, {-1024, 1024}, {-50, 50}, 25), {-200, 200}),
    PopupRow(kChannelID, kGlassWipeLightness),
};

KRVLightParamInitData LightDefaults() {
  KRVLightParamInitData init;
  init.mElevation = 65;
  init.mAmbient = 100;
  init.mDiffuse = 0;
  init.mSpecular = 50;
  init.mSpecularSpread = 0.01f;
  return init;
}

// Animation is the one control listed, as the enabled state of the others depends on it alone.
constexpr uint32_t kSupervised[] = {kAnimationID};

// paramCount goes with the table: its last row is 22, and counting from row 0 gives 23. Adding or
// removing a row means changing the count as well.
const wipebase::Identity kIdentity{.id = kFilterID,
                                   .displayName = "KRV Glass Wipe",
                                   .category = "KRV Transition Effect",
                                   .nameString = 189,
                                   .paramCount = 23,
                                   .outFlags = 4,
                                   .outFlags2 = 0x1000,
                                   .ezModeControls = kGlassWipeEZModeControls,
                                   .checkOutControls = kGlassWipeCheckOutParams,
                                   .historicalIDs = {},
                                   .supervisedControls = kSupervised,
                                   .rtLayers = 2};

TAEFilterRegistrar<GlassWipeFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kGlassWipeCheckOutParams[1] = {-1};
const int32_t kGlassWipeEZModeControls[20] = {0x710038, 3,        1,        2,        0x860002, 5,        4,
                                              0x840009, 0x840005, 0x84000b, 0x84000e, 0x840012, 0x7100b0,
                                              0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, -1};

std::span<const AEParamInfo> sParamArray() {
  // The lambda runs once, on the first call, and the span returned below points into the static
  // result. The joined rows are held in a named local so that they outlive the layout's use of
  // them in BuildParamTable.
  static const std::vector<AEParamInfo> sTable = [] {
    const std::vector<AEParamInfo> own = transitionrows::Joined({kLeadRows, transitionrows::kTuningRows, kOwnRows});
    familytable::TableLayout layout;
    layout.presetTitle = kIdentity.displayName;
    layout.presetHeaderID = kPresetHeaderRowID;
    layout.ownRows = own;
    layout.trackerRows = false;
    return familytable::BuildParamTable(layout);
  }();
  return sTable;
}

GlassWipeFilter::GlassWipeFilter() : BaseWipeFilter(false, true, kIdentity, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // Inside the constructor this call reaches this class's own version. That version does not call
  // the base's, so the base's descriptions need the qualified call that follows.
  InitParameterMap(map, 0);
  BaseWipeFilter::InitParameterMap(map, 0);
  KRVLightUI::InitParameterMap(map, LightDefaults(), 0);
}

GlassWipeFilter::~GlassWipeFilter() = default;

void GlassWipeFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kDescriptors, ValuesLimitedToSliderRange());
}

void GlassWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(kShowOverlaysID)) return;
  const Vector2 middle{0.5f, 0.5f};
  // With the automatic animation Render does not read the slider, so a handle for it would have no
  // effect.
  if (GetParameterPopup(kAnimationID) == kPctDone)
    container.AddXYMasterOverlay(int(kOwnPercentDoneID), kOverlayColorRed, 0.0f, -1, middle);
  container.AddXYMasterOverlay(int(kSmoothnessID), kOverlayColorGreen, 30.0f, -1, middle);
  container.AddXYMasterOverlay(int(kDisplacementID), kOverlayColorBlue, -30.0f, -1, middle);
}

// Percent Done and the ease controls are enabled in opposition: choosing the manual mode turns the
// first on and the second off. Layer to Reveal stays enabled in both modes. The return value is 0
// even when the preparation fails.
PF_Err GlassWipeFilter::HandleUserChangedSupervisorParameter() {
  // Without the host's parameter utilities nothing changes.
  if (PrepareToUpdateContextualControls() != 0) return 0;
  const bool pct = GetParameterPopup(kAnimationID) == kPctDone;
  const bool rename = UseUnusedNamingConvention();
  EnableParameter(long(kRevealLayerID), "Layer to Reveal", true, rename);
  EnableEaseControls(!pct, false);
  EnableParameter(long(kOwnPercentDoneID), "Percent Done", pct, rename);
  return 0;
}

PF_Err GlassWipeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return PF_Interrupt_CANCEL;
  // The manual slider has its own id, so its value is copied to the shared Percent Done first.
  // This must come before the key frame is set and r is read, or both would miss the user's value.
  if (GetOption(kAnimationID) == kPctDone) SetParam(kPercentDoneID, GetParamFloat(kOwnPercentDoneID));
  SetPercentDoneKeyFrame(false, false, true, false, true);
  // r is the share of the source still to be wiped: near 1 the source is copied whole, near 0 it
  // has given way.
  const float r = RemainingShare(GetFloatParam(kPercentDoneID));
  // The layers at the source's size; given back on every path out.
  const bool hasImage = source.GetBaseAddress() != nullptr;
  // These own the checked-out layers. checkOut returns pointers into them, so they must live until
  // the copy or the renderer is finished; if something throws, their destructors release the
  // layers.
  std::unique_ptr<ShellLayer> revealLayer, gradientLayer;
  // Gives null when the parameter has no control, the layer is not valid or it has no pixels, so
  // callers have one case to test. A source without an image asks for a size of 0 by 0.
  auto checkOut = [&](uint32_t id, std::unique_ptr<ShellLayer>& layer) -> const PixWorld* {
    if (!ParameterHasAControl(id)) return nullptr;
    layer = std::make_unique<ShellLayer>(this, int(GetControlNumber(id)), short(hasImage ? source.GetHeight() : 0),
                                         short(hasImage ? source.GetWidth() : 0));
    return layer->IsValid() && layer->World().GetBaseAddress() != nullptr ? &layer->World() : nullptr;
  };
  // The two thresholds keep the renderer out of the plain end states. With r = 0.000005, for
  // instance, the reveal layer is copied and the gradient layer is never checked out.
  if (r > 0.99999f) {
    source.CopyTo(dest);
  } else if (r < 0.00001f) {
    // Without a usable reveal layer the source is copied instead, so dest is still filled.
    const PixWorld* reveal = checkOut(kRevealLayerID, revealLayer);
    (reveal != nullptr ? *reveal : source).CopyTo(dest);
  } else {
    GlassWipeParams params(GetHost(), dest);
    // Either pointer may be null here, unlike at the end of the wipe, where the source stands in.
    params.mGradientImage = checkOut(kGradientLayerID, gradientLayer);
    params.mIncomingImage = checkOut(kRevealLayerID, revealLayer);
    KRVLightUI::InitializeLightParams(params.mLight, *this, dest, params.mDownsampleX * params.mInversePixelAspect,
                                      params.mDownsampleY * params.mFieldAspectY, false);
    // Scales the specular value that InitializeLightParams has just filled in, so it has to follow
    // that call.
    params.mLight.mSpecular *= 1.5f;
    params.mHighQuality = GetQuality() == 2;
    GlassWipeRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, params);
    renderer.Render();
  }
  // The layers are released before the preview is drawn, as nothing after this point uses them.
  revealLayer.reset();
  gradientLayer.reset();
  // Drawn last, because a copy or render done afterwards would cover the curve in dest.
  if (GetOption(kAnimationID) == kAnimationAuto) PreviewEaseCurve(dest);
  return PF_Err(GetErrorStatus());
}

}  // namespace GlassWipeFilterNS
