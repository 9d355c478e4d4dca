/*
 * Declares the controls of a spin blur and leaves the rendering to the shared spiral blur renderer
 * in its spin mode. Construction passes the static parameter table to the base class, then
 * declares the filter's own values followed by the pixel chooser's. At render time RenderFromCopy
 * supplies a scratch image and the key frame, from which the renderer reads the values by
 * identifier.
 */
#include "filters/blur/spinblur/SpinBlurFilter.h"

#include <vector>

#include "filters/blur/common/BlurParamTable.h"
#include "filters/blur/spiral/SpiralBlurRenderer.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace SpinBlurFilterNS {

namespace {

using familytable::OwnRow;

constexpr const char* kDisplayName = "KRV Spin Blur";

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kKindID, "Kind", 2, blurfamily::kGeometricBlurTypePopupStrings),
    OwnRow(kSpinAmountID, "Spin Amount", 2),
    OwnRow(kSpinFalloffID, "Spin Falloff", 1),
    OwnRow(kCenterID, "Center", 2),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

TAEFilterRegistrar<SpinBlurFilter> sRegistrar(kFilterID);

}  // namespace

// Built on the first call, so a static initialiser that needs the table early still finds it
// complete.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(blurfamily::TableLayout(kDisplayName, kOwnRows, pixelchooser::PCVariant::D));
  return sTable;
}

SpinBlurFilter::SpinBlurFilter() : CenteredBlurFilter(kFilterID, sParamArray(), "Spin Falloff") {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, blurfamily::kCenteredChooserOptions);
}

void SpinBlurFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // Typed angles stop one degree short of 100 turns, while the slider spans one turn either way.
  map.Declare(kSpinAmountID, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kParamTypeAngle, 0));
  DescribeSharedParameters(map);
}

void SpinBlurFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddRotationOverlay(int(kSpinAmountID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, int(kCenterID));
  // A plain blur weights its taps evenly and ignores the falloff, so this handle is added for a
  // smear alone.
  if (Smears()) {
    container.AddXYMasterOverlay(int(kSpinFalloffID), kOverlayColorBlue, 0.0f, int(kCenterID), Vector2{0.5f, 0.5f});
  }
}

PF_Err SpinBlurFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderFromCopy(source, dest, [&](const PixWorld& scratch, BaseKeyFrame& keyFrame) {
    SpiralBlurNS::SpiralBlurParams params(*this, dest);
    SpiralBlurNS::SpiralBlurRenderer renderer(GetHost(), keyFrame, params);
    renderer.Render(scratch, dest, SpiralBlurNS::kModeSpin, 1.0f);
  });
}

}  // namespace SpinBlurFilterNS
