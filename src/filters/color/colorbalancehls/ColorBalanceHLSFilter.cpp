/*
 * Declares the hue, lightness and saturation controls, draws their handles and starts the render.
 * The static table goes to the base class first, and the constructor then fills the parameter map
 * in two steps, the filter's own controls and the pixel chooser's. At render time the renderer
 * converts the key frame's values to its own units on construction, so it has to be created before
 * its Render can run the pixel pass.
 */
#include "filters/color/colorbalancehls/ColorBalanceHLSFilter.h"

#include <vector>

#include "filters/color/colorbalancehls/ColorBalanceHLSRenderer.h"
#include "filters/color/common/ColorParamTable.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace ColorBalanceHLSFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kHueID, "Hue", 2),
    OwnRow(kLightnessID, "Lightness", 1),
    OwnRow(kSaturationID, "Saturation", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

TAEFilterRegistrar<ColorBalanceHLSFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The vector owns the rows that the returned span points to, so it has to outlive the call.
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::CurrentTableLayout("KRV Color Balance HLS", kOwnRows, 0x02));
  return sTable;
}

ColorBalanceHLSFilter::ColorBalanceHLSFilter() : ColorCorrectionFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // During construction this virtual call resolves to this class's own version, even if a further
  // class derives from it.
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void ColorBalanceHLSFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  // Hue may go through many turns although its slider covers one each way; the renderer wraps it
  // into a single turn, so 370 degrees act as 10.
  map.Declare(kHueID, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kParamTypeAngle, 0));
  // These percentages reach the pixel pass as fractions: -50 becomes -0.5.
  for (uint32_t id : {kLightnessID, kSaturationID}) {
    map.Declare(id, ParamDescriptor(-100.0f, 100.0f, -100.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
  }
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

void ColorBalanceHLSFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // Hue is an angle and gets a rotation handle, while the two percentages get linear ones.
  container.AddRotationOverlay(int(kHueID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
  container.AddXYMasterOverlay(int(kLightnessID), kOverlayColorBlue, 15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kSaturationID), kOverlayColorGreen, -15.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err ColorBalanceHLSFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, [&] {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    // Checked before the dereference below; the error code travels as a plain int.
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    ColorBalanceHLSParams params(GetHost(), &dest);
    ColorBalanceHLSRenderer renderer(GetHost(), *keyFrame, source, dest, params);
    renderer.Render();
  });
}

}  // namespace ColorBalanceHLSFilterNS
