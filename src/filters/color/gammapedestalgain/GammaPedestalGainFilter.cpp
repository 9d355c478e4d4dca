/*
 * Defines a colour filter with gamma, pedestal and gain for each channel, from its parameter rows
 * to its render call. The constructor hands the row table to the base class and then declares the
 * value ranges. While the user works, the checkboxes decide which controls are enabled and whether
 * overlays appear. Render takes the current key frame and leaves the pixel work to
 * GammaPedestalGainRenderer.
 */
#include "filters/color/gammapedestalgain/GammaPedestalGainFilter.h"

#include <vector>

#include "filters/color/common/ColorParamTable.h"
#include "filters/color/gammapedestalgain/GammaPedestalGainRenderer.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace GammaPedestalGainFilterNS {

namespace {

using familytable::OwnRow;

// Each identifier here is also declared with its range in InitParameterMap, so a row added or
// removed needs the same change there. The row of "Show Overlay Controls" comes from the layout
// instead, though its value is declared there too.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kBlackStretchID, "Black Stretch", 2),
    OwnRow(kAllFollowRedID, "All Follow Red", 0, "", 0x40),
    OwnRow(kRedGammaID, "Red Gamma", 2),
    OwnRow(kRedPedestalID, "Red Pedestal", 2),
    OwnRow(kRedGainID, "Red Gain", 2),
    OwnRow(kGreenGammaID, "Green Gamma", 2),
    OwnRow(kGreenPedestalID, "Green Pedestal", 2),
    OwnRow(kGreenGainID, "Green Gain", 2),
    OwnRow(kBlueGammaID, "Blue Gamma", 2),
    OwnRow(kBluePedestalID, "Blue Pedestal", 2),
    OwnRow(kBlueGainID, "Blue Gain", 2),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// The controls "All Follow Red" takes over, in the order they are disabled.
constexpr ColorCorrectionFilter::NamedControl kFollowers[] = {
    {kGreenGammaID, "Green Gamma"}, {kGreenPedestalID, "Green Pedestal"}, {kGreenGainID, "Green Gain"},
    {kBlueGammaID, "Blue Gamma"},   {kBluePedestalID, "Blue Pedestal"},   {kBlueGainID, "Blue Gain"},
};

TAEFilterRegistrar<GammaPedestalGainFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the process ends, so the returned span stays valid.
  // Being local to the function, it is ready for any caller, even one that runs while other
  // globals are still being initialised.
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::CurrentTableLayout("KRV Gamma-Pedestal-Gain", kOwnRows, 0x02));
  return sTable;
}

GammaPedestalGainFilter::GammaPedestalGainFilter() : ColorCorrectionFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void GammaPedestalGainFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // A host that keeps values inside the slider ranges gets wider sliders.
  const bool limited = ValuesLimitedToSliderRange();
  // Only the slider tops depend on the host; the outer limits, 1 to 100 for Black Stretch and 0 to
  // 32767 for gamma, are the same either way.
  const float stretchTop = limited ? 20.0f : 4.0f;
  const float gammaTop = limited ? 5.0f : 3.0f;
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kBlackStretchID, ParamDescriptor(1.0f, 100.0f, 1.0f, stretchTop, 1.0f, kParamTypeSlider, 0));
  map.Declare(kAllFollowRedID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  // Pedestal and gain are reached as first + 1 and first + 2, so each channel's three identifiers
  // must stay consecutive in that order. Gamma and gain start at 1 and pedestal at 0.
  for (uint32_t first : {kRedGammaID, kGreenGammaID, kBlueGammaID}) {
    map.Declare(first, ParamDescriptor(0.0f, 32767.0f, 0.0f, gammaTop, 1.0f, kParamTypeSlider, 0));
    map.Declare(first + 1, ParamDescriptor(-32767.0f, 32767.0f, -2.0f, 2.0f, 0.0f, kParamTypeSlider, 0));
    map.Declare(first + 2, ParamDescriptor(-32767.0f, 32767.0f, -2.0f, 2.0f, 1.0f, kParamTypeSlider, 0));
  }
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

void GammaPedestalGainFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // Only the red curve has overlays.
  container.AddXYMasterOverlay(int(kRedGammaID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kRedPedestalID), kOverlayColorGreen, 30.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kRedGainID), kOverlayColorBlue, -30.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err GammaPedestalGainFilter::HandleUserChangedSupervisorParameter() {
  // The state is the checkbox negated: ticking "All Follow Red" disables the six green and blue
  // controls, and clearing it enables them again.
  return SuperviseControls([this] { EnableControls(kFollowers, !IsParameterChecked(kAllFollowRedID)); });
}

PF_Err GammaPedestalGainFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, [&] {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    // Without a key frame there are no values to render with, so the error code is thrown before
    // the parameters and the renderer are built.
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    // The parameters are declared before the renderer that is given them, so they are destroyed
    // after it.
    GammaPedestalGainParams params(GetHost(), &dest);
    GammaPedestalGainRenderer renderer(GetHost(), *keyFrame, source, dest, params);
    renderer.Render();
  });
}

}  // namespace GammaPedestalGainFilterNS
