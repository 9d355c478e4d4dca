/*
 * Drives the difference limiter as a transition and supplies the filter's parameter table,
 * descriptions and identity. The constructor hands the identity and the table to the base and then
 * fills the description map. Each render prepares the key frame, settles the percent done, finds
 * the image to reveal and turns the percent into a limit. The blend order decides which image is
 * the base and which is laid over it. The table and the identity are built once and shared by all
 * instances.
 */
#include "filters/transition/difference/BlendWipeFilter.h"

#include <cstdio>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/RevealImage.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/TransitionTableRows.h"
#include "filters/transition/difference/DifferenceLimiter.h"
#include "filters/transition/difference/LimitBlendFilter.h"
#include "host/Host.h"
#include "params/ParamDescription.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace BlendWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace transitionparams;

constexpr const char* kDisplayName = "KRV Difference Wipe";

constexpr DescriptorRow kDescriptors[] = {
    WithReservedFlag(PopupRow(kAnimationID, 1)),
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    SliderRow(kMixBackSlopeID, {0, 100}, {0, 100}, 50),
    PopupRow(kBlendModeID, kLimitRGBCombined),
    PopupRow(kBlendOrderID, 0),
    LayerRow(kLayerToRevealID),
};

// The position of a row here is its position among the filter's own rows: "Animation", directly
// followed by the tuning rows, then the rest.
std::vector<AEParamInfo> OwnRows() {
  AEParamInfo reveal = OwnRow(kLayerToRevealID, "Layer to Reveal", 0);
  reveal.mHasDefault = 1;
  reveal.mDefault = 0xFFFFFFFFu;  // no layer
  const AEParamInfo head[] = {OwnRow(kAnimationID, "Animation", 2, kAutoPctDoneItems)};
  const AEParamInfo tail[] = {
      OwnRow(kPercentDoneID, "Percent Done", 2, nullptr, 0x800),
      reveal,
      OwnRow(kMixBackSlopeID, "Mix Back Slope", 2),
      OwnRow(kBlendModeID, "Blend Mode", 2, "RGB Independent|RGB Combined"),
      OwnRow(kBlendOrderID, "Blend Order", 2, "Incoming on Top|Outgoing on Top"),
  };
  return transitionrows::Joined({head, transitionrows::kTuningRows, tail});
}

// Built on first use, so it is ready whenever a constructor asks for it. It starts from the
// identity shared by the plain dissolves and changes only the two field-render entries.
const effectdissolve::Identity& IdentityRow() {
  static const effectdissolve::Identity sRow = [] {
    effectdissolve::Identity row = plaindissolve::IdentityOf(kFilterID, kDisplayName, 354, 16,
                                                              kBlendWipeEZModeControls, kBlendWipeCheckOutParams);
    row.fieldRenderDefault = 0;
    row.fieldRenderPopupContent = 0;
    return row;
  }();
  return sRow;
}

TAEFilterRegistrar<BlendWipeFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kBlendWipeCheckOutParams[1] = {-1};
const int32_t kBlendWipeEZModeControls[1] = {-1};

// The span only refers to the table, so the table is static and outlives every caller.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    const std::vector<AEParamInfo> own = OwnRows();
    familytable::TableLayout layout;
    layout.presetTitle = kDisplayName;
    layout.showOverlayFlags = 0x2;
    layout.ownRows = own;
    layout.trackerRows = false;
    return familytable::BuildParamTable(layout);
  }();
  return sTable;
}

// At p = 0.25 the limit is 63.75 with the incoming layer on top and 191.25 with the outgoing one.
// Render swaps the base image to match, so both directions run from the outgoing image to the
// incoming one.
float WipeLimit(float p, bool outgoingOnTop) {
  const float rising = 255.0f * p;
  return outgoingOnTop ? 255.0f - rising : rising;
}

BlendWipeFilter::BlendWipeFilter() : PlainDissolveFilter(IdentityRow(), sParamArray()) {
  // This override describes only the filter's own rows, so the mix-in's groups need the second
  // call.
  BlendWipeFilter::InitParameterMap(GetParamDescription(), 0);
  WipeHelper::InitParameterMap(GetParamDescription(), 0);
}

BlendWipeFilter::~BlendWipeFilter() = default;

void BlendWipeFilter::InitParameterMap(ParamDescription& map, unsigned) { Describe(map, kDescriptors, false); }

PF_Err BlendWipeFilter::HandleUserChangedSupervisorParameter() {
  if (const PF_Err err = PrepareToUpdateContextualControls(); err != 0) return err;
  const PF_Err result = WipeHelper::HandleUserChangedSupervisorParameter();
  // The identifier here is this filter's 0x790038, while the mix-in uses the name from the shared
  // transition identifiers; hence the separate call. The mix-in's result is still the one
  // returned.
  EnableParameter(long(kLayerToRevealID), "Layer to Reveal", !IsNLETransition(), true);
  return result;
}

void BlendWipeFilter::RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) {
  PlainDissolveFilter::RegisterGenericWidgets(event, container);
  // The checkbox holds back only the slope overlay added here; the base has already registered its
  // own widgets.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kMixBackSlopeID), kOverlayColorBlue, -15.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err BlendWipeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // The ease-curve preview stands for the frame.
  if (PreviewEaseCurve(dest)) return 0;
  Host* host = GetHost();
  // A non-zero answer from the host ends the render before the key frame is prepared, and 517 is
  // returned.
  if (host != nullptr && host->ProgressReport(0, 0, true)) return 517;
  KeyFrameForRender();
  // Has to come after the key frame is prepared and before "Percent Done" is read, because in
  // automatic mode it replaces that value.
  NewSetPercentDoneKeyFrame();
  const float p = GetFloatParam(kPercentDoneID) * 0.01f;

  const bool hasImage = source.GetBaseAddress() != nullptr;
  const ShellLayer layer(this, int(GetControlNumber(kLayerToRevealID)), short(hasImage ? source.GetHeight() : 0),
                         short(hasImage ? source.GetWidth() : 0));
  // The image chosen below may be this one, so it has to stay in scope until the limiter has
  // finished.
  PixWorld blank;
  const PixWorld& incoming = transitionreveal::RevealOrBlank(layer, source, blank);
  std::printf("\nrenderPctDone %7.3f limit  %10.3f\n", double(p), double(255.0f * p));

  float slope = GetParamFloat(kMixBackSlopeID) * 0.01f;
  // The negated test also catches a value that is not a number. The floor keeps the slope above 0,
  // where the limiter's division by a tangent would have no finite result.
  if (!(slope > LimitBlendFilterNS::kLeastSlope)) slope = LimitBlendFilterNS::kLeastSlope;
  const LimitMode mode = GetOption(kBlendModeID) == 1 ? kLimitRGBCombined : kLimitRGBIndependent;
  const bool outgoingOnTop = GetOption(kBlendOrderID) == 1;
  // The first image is the base that shows where the difference is too large. With the outgoing
  // layer on top, the incoming one is the base and appears as the limit falls.
  MixPixMapsThresholdDeviationSlope(outgoingOnTop ? incoming : source, outgoingOnTop ? source : incoming, dest,
                                    WipeLimit(p, outgoingOnTop), slope, mode, host);
  return PF_Err(GetErrorStatus());
}

}  // namespace BlendWipeFilterNS
