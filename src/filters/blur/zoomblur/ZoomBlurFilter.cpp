#include "filters/blur/zoomblur/ZoomBlurFilter.h"

#include <new>
#include <vector>

#include "filters/blur/common/BlurParamTable.h"
#include "filters/blur/zoomblur/ZoomBlurRenderer.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace ZoomBlurFilterNS {

namespace {

using blurfamily::OwnRow;

constexpr const char* kDisplayName = "KRV Zoom Blur";

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kKindID, "Kind", 2, "Blur|Smear"),
    OwnRow(kZoomID, "Zoom", 2),
    OwnRow(kFalloffID, "Falloff", 1),
    OwnRow(kCenterXID, "Center", 0),
    OwnRow(blurfamily::kMixWithOriginalID, "Mix with Original", 1),
};

TAEFilterRegistrar<ZoomBlurFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable =
      blurfamily::BuildParamTable({kDisplayName, 1, kOwnRows, pixelchooser::PCVariant::D, {}});
  return sTable;
}

ZoomBlurFilter::ZoomBlurFilter() : BlurSharpenFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, kChooserOptions);
}

void ZoomBlurFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map[blurfamily::kShowOverlayControlsID] = ParamDescriptor(1u, kParamTypeCheckbox, false);
  map[kKindID] = ParamDescriptor(unsigned(kKindBlur), kParamTypePopup, false);
  const float sliderLimit = ValuesLimitedToSliderRange() ? 300.0f : 100.0f;
  map[kZoomID] = ParamDescriptor(-1000.0f, 1000.0f, -sliderLimit, sliderLimit, 0.0f, kParamTypeSlider, 0);
  map[kFalloffID] = ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 50.0f, kParamTypeSlider, 0);
  map[kCenterXID] = ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.5f, kParamTypePoint, 0u, 0u, 0);
  map[kCenterYID] = ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.5f, kParamTypePointVertical, 0u, 0u, 0);
  map[blurfamily::kMixWithOriginalID] = ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0);
  // Described without a control: renders always read these defaults.
  map[kInterpolationID] = ParamDescriptor(1u, kParamTypePopup, false);
  map[kGainID] = ParamDescriptor(1.0f, 200.0f, 1.0f, 200.0f, 1.0f, kParamTypeSlider, 0);
  map[kGainTimesFourID] = ParamDescriptor(0u, kParamTypeCheckbox, false);
}

PF_Err ZoomBlurFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    if (GetParameterPopup(kKindID) != kKindBlur) {
      EnableParameter(long(kFalloffID), "Falloff", true, UseUnusedNamingConvention());
    } else {
      DisableParameter(long(kFalloffID), UseUnusedNamingConvention());
    }
  });
}

void ZoomBlurFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(blurfamily::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kZoomID), kOverlayColorRed, 15.0f, int(kCenterXID), Vector2{0.5f, 0.5f});
  if (GetParameterPopup(kKindID) != kKindBlur) {
    container.AddXYMasterOverlay(int(kFalloffID), kOverlayColorBlue, -15.0f, int(kCenterXID), Vector2{0.5f, 0.5f});
  }
}

int ZoomBlurFilter::GetPCSpecialControlNumber() {
  const std::span<const AEParamInfo> table = sParamArray();
  for (size_t n = 0; n < table.size(); ++n) {
    if (table[n].mParamID == kCenterXID) return int(n);
  }
  return -1;
}

PF_Err ZoomBlurFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, BlurRoadOptions{}, [&](const PixWorld& input) {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    // The passes overwrite the image they are handed.
    PixWorld scratch(input.GetWidth(), input.GetHeight());
    if (scratch.GetBaseAddress() == nullptr) throw std::bad_alloc();
    scratch.Duplicate(input);
    ZoomBlurParams params(*this, dest);
    ZoomBlurRenderer renderer(GetHost(), *keyFrame, params);
    renderer.Render(scratch, dest, true, false, 1.0f);
  });
}

}  // namespace ZoomBlurFilterNS
