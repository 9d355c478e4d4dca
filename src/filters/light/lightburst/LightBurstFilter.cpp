/*
 * Declares the burst's controls, greys out those that do not apply and runs the render. The own
 * rows become the table once, and the constructor then attaches their descriptions. Render asks
 * the base for the chooser's map, may mask the layer, hands a snapshot to the renderer, and
 * finishes with the mix and the composite. The chooser's mode decides which of these steps use the
 * map.
 */
#include "filters/light/lightburst/LightBurstFilter.h"

#include <cmath>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/light/lightburst/LightBurstRenderer.h"
#include "params/ParamDescription.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace LightBurstFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

// Order sets the control numbers: three shared rows come first, so Source Position is control 3
// and Color is 10. The identifier history in the family's data is indexed by these numbers and has
// to follow a reordering.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kSourcePositionID, "Source Position", 0),
    OwnRow(kLightBoostID, "Light Boost", 2),
    OwnRow(kBoostChannelID, "Boost Channel", 3, "RGB|RGBA|A"),
    OwnRow(kRayLengthID, "Ray Length", 2),
    OwnRow(kBurstID, "Burst", 3, "Straight|Fade|Center"),
    OwnRow(kHaloAlphaID, "Halo Alpha", 0, ""),
    OwnRow(kReplaceColorsID, "Replace Colors", 0, ""),
    OwnRow(kColorID, "Color", 0),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
    OwnRow(kApplyPixelChooserID, "Apply PixelChooser", 4, "Pre Mask|Post Mask|Pre and Post Mask|Ray Length"),
    OwnRow(kPCLengthScaleID, "PC Length Scale", 2),
};

// The overlay checkbox is described here although its row comes from BuildTable. Popup defaults
// are zero-based items: kChooserRayLength is 3, the fourth entry of the "Apply PixelChooser" list.
constexpr DescriptorRow kDescriptors[] = {
    Replacing(CheckboxRow(familyparams::kShowOverlayControlsID, true)),
    Replacing(PointRow(kSourcePositionID, 0.5f, 0.5f)),
    Replacing(Limited(SliderRow(kLightBoostID, {0, 100}, {0, 10}, 1), {0, 25})),
    Replacing(PopupRow(kBoostChannelID, kBoostRGB)),
    Replacing(Limited(SliderRow(kRayLengthID, {-50, 50}, {-1, 1}, 0.5f), {-5, 5})),
    Replacing(PopupRow(kBurstID, kBurstFade)),
    Replacing(CheckboxRow(kHaloAlphaID, false)),
    Replacing(CheckboxRow(kReplaceColorsID, false)),
    Replacing(ColourRow(kColorID, Pix32{{255, 255, 230, 64}})),
    Replacing(SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0, kParamTypePercentSlider)),
    Replacing(PopupRow(kApplyPixelChooserID, kChooserRayLength)),
    Replacing(SliderRow(kPCLengthScaleID, {0, 100}, {0, 100}, 100, kParamTypePercentSlider)),
};

constexpr uint32_t kSupervised[] = {kReplaceColorsID, kApplyPixelChooserID};

TAEFilterRegistrar<LightBurstFilter> sRegistrar(kFilterID);

}  // namespace

// Built on the first call and kept for the life of the program, so the returned span stays valid
// and each instance shares one table. A local static also does not depend on the order in which
// globals are initialised.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = LightFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

LightBurstFilter::LightBurstFilter() : LightFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

// The base runs first and its code is returned unchanged; supervision is set up whatever that code
// is.
PF_Err LightBurstFilter::InitParamObjects() {
  const PF_Err result = LightFilter::InitParamObjects();
  // "Replace Colors" and "Apply PixelChooser" change which controls apply.
  for (uint32_t id : kSupervised) SuperviseParameterControl(int(id));
  return result;
}

// With the chooser off, both chooser controls are grey. With it on and "Post Mask" chosen, "Apply
// PixelChooser" is enabled and "PC Length Scale" stays grey, because only the "Ray Length" item
// enables it.
PF_Err LightBurstFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    EnableControl(kColorID, "Color", IsParameterChecked(kReplaceColorsID));
    const bool chooserOn = GetParameterPopup(pixelchooser::kViewModeID) != 0;
    EnableControl(kPCLengthScaleID, "PC Length Scale",
                  chooserOn && GetParameterPopup(kApplyPixelChooserID) == kChooserRayLength);
    EnableControl(kApplyPixelChooserID, "Apply PixelChooser", chooserOn);
  });
}

void LightBurstFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kLightBoostID), kOverlayColorRed, 15.0f, int(kSourcePositionID), Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kRayLengthID), kOverlayColorBlue, -15.0f, int(kSourcePositionID),
                               Vector2{0.5f, 0.5f});
}

PF_Err LightBurstFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // A map always, full weight where the chooser narrows nothing: "Pre Mask" still lays the rays
  // over the untouched layer then.
  if (const std::optional<PF_Err> code = StartRender(source, dest, true)) return *code;
  ChannelProcessMap* weights = mPixelChooserMap.get();
  const int apply = GetParameterPopup(kApplyPixelChooserID);
  // "Pre and Post Mask" sets both flags and "Ray Length" neither, which leaves the map to act on
  // the rays alone.
  const bool preMask = weights != nullptr && (apply == kPreMask || apply == kPreAndPostMask);
  const bool postMask = weights != nullptr && (apply == kPostMask || apply == kPreAndPostMask);

  // Only chosen pixels emit: the layer with its alpha times the weight.
  PixWorld masked;
  if (preMask) {
    SizeWorkingImage(masked, source);
    ChannelProcessMap::MaskPixMap(weights, source, masked);
  }
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  {
    // Declared before the renderer, which keeps a reference to it and is destroyed first.
    LightBurstParams params(*this, dest);
    // The rays shorten by the weight wherever there is a map, whatever "Apply PixelChooser" says.
    const float scale = weights != nullptr ? keyFrame.GetParamValue(kPCLengthScaleID).Float() / 100.0f : 0.0f;
    // A scale near 0 would leave the rays at full length, so the map is dropped and the weights
    // are not read. At 50 percent the scale is 0.5, and a pixel of weight 0.2 keeps 1 - 0.8 x 0.5
    // = 0.6 of its ray.
    params.mChooserMap = std::fabs(scale) > 1e-6f ? weights : nullptr;
    params.mChooserLengthScale = scale;
    LightBurstRenderer renderer(GetHost(), keyFrame, preMask ? masked : source, dest, params);
    renderer.Render();
  }
  // The mix goes toward the unmasked source even when the burst read the masked copy. A stop here
  // also skips the composite below.
  if (!MixUnlessStopped(source, dest, postMask)) return PF_Err(GetErrorStatus());
  // The streaks of the masked layer over the untouched layer.
  if (preMask) CompositeEffectOverSource(source, dest, masked);
  return PF_Err(GetErrorStatus());
}

}  // namespace LightBurstFilterNS
