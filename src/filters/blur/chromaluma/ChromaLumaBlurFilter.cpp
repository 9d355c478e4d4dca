/*
 * Defines the controls, overlay handle and render call of a blur on the luma or chroma of the
 * layer. Construction passes the static table to the base class and then declares the parameters
 * under the same ids. A render takes the current key frame, sets up fresh params and lets the
 * renderer blur and, where it can, mix in one go.
 */
#include "filters/blur/chromaluma/ChromaLumaBlurFilter.h"

#include <vector>

#include "filters/blur/chromaluma/ChromaLumaBlurRenderer.h"
#include "filters/blur/common/BlurParamTable.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace ChromaLumaBlurFilterNS {

namespace {

using familytable::OwnRow;

constexpr const char* kDisplayName = "KRV Chroma Luma Blur";

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kChannelID, "Channel", 4, "Luminance|Chroma|In Phase Chrominance|Quadrature Chrominance"),
    OwnRow(kLinkVerticalID, "Link Vertical", 0, ""),
    OwnRow(kHorizontalID, "Horizontal", 1),
    OwnRow(kVerticalID, "Vertical", 1),
    OwnRow(kBlurAlphaID, "Blur Alpha", 0, ""),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr LinkedVertical kVerticals[] = {{kVerticalID, "Vertical"}};

TAEFilterRegistrar<ChromaLumaBlurFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // A function-local static, so the table exists by the time the constructor passes it to the base
  // class, whatever the order of static initialisation.
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(blurfamily::TableLayout(kDisplayName, kOwnRows, pixelchooser::PCVariant::B));
  return sTable;
}

ChromaLumaBlurFilter::ChromaLumaBlurFilter() : BlurSharpenFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // Resolves to this class's own version even though the method is virtual, because a constructor
  // never dispatches to a more derived class; the next call adds the pixel chooser's parameters.
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void ChromaLumaBlurFilter::InitParameterMap(ParamDescription& map, unsigned) {
  for (uint32_t id : {familyparams::kShowOverlayControlsID, kLinkVerticalID, kBlurAlphaID}) {
    map.Declare(id, ParamDescriptor(1u, kParamTypeCheckbox, false));
  }
  map.Declare(kChannelID, ParamDescriptor(0u, kParamTypePopup, false));
  // Only the fourth number of the descriptor varies, 300 or 100; the 0 to 1000 limits stay the
  // same either way.
  const float sliderMax = ValuesLimitedToSliderRange() ? 300.0f : 100.0f;
  for (uint32_t id : {kHorizontalID, kVerticalID}) {
    map.Declare(id, ParamDescriptor(0.0f, 1000.0f, 0.0f, sliderMax, 0.0f, kParamTypeSlider, 0));
  }
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

PF_Err ChromaLumaBlurFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] { FollowLinkVertical(kVerticals); });
}

void ChromaLumaBlurFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // With the link on, the vertical id is not given to the overlay at all, so dragging cannot set
  // it separately.
  if (IsParameterChecked(kLinkVerticalID)) {
    container.AddXYMasterOverlay(int(kHorizontalID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
  } else {
    container.AddXYMasterOverlay(-1, int(kHorizontalID), int(kVerticalID), kOverlayColorRed, 0.0f, 0.0f, -1000);
  }
}

PF_Err ChromaLumaBlurFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoadWithFusedMix(source, dest, BlurRoadOptions{}, [&](const PixWorld& input, const FusedMix& mix) {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    // Thrown as an int, so whatever catches it must handle that type rather than a standard
    // exception.
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    ChromaLumaBlurParams params(*this, dest);
    ChromaLumaBlurRenderer renderer(GetHost(), *keyFrame, input, dest, params);
    // The result goes back through the lambda to the road that offered the mix, so it must not be
    // dropped.
    return renderer.Render(mix);
  });
}

}  // namespace ChromaLumaBlurFilterNS
