/*
 * Declares the zoom blur's controls, draws its on-screen handles and starts its render. The
 * constructor passes a static parameter table to the base class, then declares the value ranges,
 * first its own and then those of the pixel chooser. Render reads no control itself: it hands the
 * key frame it receives to a ZoomBlurRenderer, which blurs the scratch image into the destination.
 */
#include "filters/blur/zoomblur/ZoomBlurFilter.h"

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

using familytable::OwnRow;

constexpr const char* kDisplayName = "KRV Zoom Blur";

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kKindID, "Kind", 2, blurfamily::kGeometricBlurTypePopupStrings),
    OwnRow(kZoomID, "Zoom", 2),
    OwnRow(kFalloffID, "Falloff", 1),
    OwnRow(kCenterXID, "Center", 0),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

TAEFilterRegistrar<ZoomBlurFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept from then on, so the returned span stays valid.
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(blurfamily::TableLayout(kDisplayName, kOwnRows, pixelchooser::PCVariant::D));
  return sTable;
}

ZoomBlurFilter::ZoomBlurFilter() : CenteredBlurFilter(kFilterID, sParamArray(), "Falloff") {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, blurfamily::kCenteredChooserOptions);
}

void ZoomBlurFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // Only the slider's span changes, to 300 or 100 on either side; the declared range stays at 1000
  // on either side.
  const float sliderLimit = ValuesLimitedToSliderRange() ? 300.0f : 100.0f;
  map.Declare(kZoomID, ParamDescriptor(-1000.0f, 1000.0f, -sliderLimit, sliderLimit, 0.0f, kParamTypeSlider, 0));
  DescribeSharedParameters(map);
}

void ZoomBlurFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kZoomID), kOverlayColorRed, 15.0f, int(kCenterXID), Vector2{0.5f, 0.5f});
  // Falloff shapes the weights of a smear only, so a blur gets no handle for it.
  if (Smears()) {
    container.AddXYMasterOverlay(int(kFalloffID), kOverlayColorBlue, -15.0f, int(kCenterXID), Vector2{0.5f, 0.5f});
  }
}

PF_Err ZoomBlurFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderFromCopy(source, dest, [&](const PixWorld& scratch, BaseKeyFrame& keyFrame) {
    ZoomBlurParams params(*this, dest);
    ZoomBlurRenderer renderer(GetHost(), keyFrame, params);
    // The zoom cap of 1 has no effect here, because it is read only with the exponent falloff.
    renderer.Render(scratch, dest, true, false, 1.0f);
  });
}

}  // namespace ZoomBlurFilterNS
