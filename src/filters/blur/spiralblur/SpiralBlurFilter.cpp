/*
 * Pairs a zoom with a spin and has the shared renderer blur or smear along the resulting spiral.
 * Construction gives the base class the reactor's parameter list and the static table, then
 * declares the filter's own values, the pixel chooser's and the reactor's. Render builds the
 * settings for the destination and lets the renderer work from a scratch copy, reading its values
 * from the key frame.
 */
#include "filters/blur/spiralblur/SpiralBlurFilter.h"

#include <vector>

#include "filters/blur/common/BlurParamTable.h"
#include "filters/blur/spiral/SpiralBlurRenderer.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace KRVSpiralBlurFilterNS {

namespace {

using familytable::OwnRow;

constexpr const char* kDisplayName = "KRV Spiral Blur";

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kKindID, "Kind", 2, blurfamily::kGeometricBlurTypePopupStrings),
    OwnRow(kZoomID, "Zoom", 2),
    OwnRow(kSpinAmountID, "Spin Amount", 2),
    OwnRow(kFalloffID, "Falloff", 1),
    OwnRow(kCenterID, "Center", 2),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

TAEFilterRegistrar<SpiralBlurFilter> sRegistrar(kFilterID);

}  // namespace

StaticHostIndexMap SpiralBlurFilter::sParamIDToHostIDMap;

std::span<const AEParamInfo> sParamArray() {
  // The names follow the order of s_ReactiveParamArray after its leading 0. That array is looked
  // up by popup item, so reordering one without the other would make the reactor drive the wrong
  // parameter.
  static const std::vector<AEParamInfo> sReactorRows =
      GEN2::MakeAudioReactorRows(3, GEN2::ReactorApplyItems({"Zoom", "Spin Amount"}));
  static const std::vector<AEParamInfo> sTable = familytable::BuildParamTable(
      blurfamily::TableLayout(kDisplayName, kOwnRows, pixelchooser::PCVariant::D, sReactorRows));
  return sTable;
}

SpiralBlurFilter::SpiralBlurFilter() : WithBeatReactor(s_ReactiveParamArray, kFilterID, sParamArray(), "Falloff") {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, blurfamily::kCenteredChooserOptions);
  DescribeReactor(map);
}

void SpiralBlurFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // The renderer uses zoom / 100 as a power of two: 100 doubles the scale, 300 makes it 8 times as
  // large, and the typed limit of 1000 reaches 1024 times.
  const float sliderLimit = ValuesLimitedToSliderRange() ? 300.0f : 100.0f;
  map.Declare(kZoomID, ParamDescriptor(-1000.0f, 1000.0f, -sliderLimit, sliderLimit, 0.0f, kParamTypeSlider, 0));
  map.Declare(kSpinAmountID, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kParamTypeAngle, 0));
  DescribeSharedParameters(map);
}

void SpiralBlurFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddRotationOverlay(int(kSpinAmountID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, int(kCenterID));
  container.AddXYMasterOverlay(int(kZoomID), kOverlayColorBlue, 15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
  // A plain blur has even weights, so the falloff gets its handle when there is a trail to shape.
  if (Smears()) {
    container.AddXYMasterOverlay(int(kFalloffID), kOverlayColorGreen, -15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
  }
}

PF_Err SpiralBlurFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderFromCopy(source, dest, [&](const PixWorld& scratch, BaseKeyFrame& keyFrame) {
    SpiralBlurNS::SpiralBlurParams params(*this, dest);
    SpiralBlurNS::SpiralBlurRenderer renderer(GetHost(), keyFrame, params);
    // The last argument caps smears in the whirl and tornado modes; spiral mode does not read it.
    renderer.Render(scratch, dest, SpiralBlurNS::kModeSpiral, 1.0f);
  });
}

}  // namespace KRVSpiralBlurFilterNS
