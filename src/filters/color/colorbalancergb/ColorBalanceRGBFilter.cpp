/*
 * Declares one control each for red, green and blue, draws their handles and starts the render.
 * The parameter table is built once and shared by every instance, while the value ranges are
 * declared anew in each instance's map. Render passes RenderRoad a callback that sets up the
 * parameters and the renderer for this one call, so nothing of them is kept between renders.
 */
#include "filters/color/colorbalancergb/ColorBalanceRGBFilter.h"

#include <vector>

#include "filters/color/colorbalancergb/ColorBalanceRGBRenderer.h"
#include "filters/color/common/ColorParamTable.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace ColorBalanceRGBFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kRedID, "Red", 1),
    OwnRow(kGreenID, "Green", 1),
    OwnRow(kBlueID, "Blue", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

TAEFilterRegistrar<ColorBalanceRGBFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Later calls return a view of the same vector, and C++ guarantees that it is built only once
  // even when threads race to the first call.
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::CurrentTableLayout("KRV Color Balance RGB", kOwnRows, 0x02));
  return sTable;
}

ColorBalanceRGBFilter::ColorBalanceRGBFilter() : ColorCorrectionFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  // Without the class name this would call the filter's own override a second time and leave out
  // the pixel chooser's declarations.
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void ColorBalanceRGBFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  // The three channels share one descriptor, so a changed range or default applies to them alike;
  // 0 is the middle of the range.
  for (uint32_t id : {kRedID, kGreenID, kBlueID}) {
    map.Declare(id, ParamDescriptor(-100.0f, 100.0f, -100.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
  }
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

void ColorBalanceRGBFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // Each handle has its channel's colour, and the values 0, 30 and -30 differ so that the three
  // can be told apart.
  container.AddXYMasterOverlay(int(kRedID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kGreenID), kOverlayColorGreen, 30.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kBlueID), kOverlayColorBlue, -30.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err ColorBalanceRGBFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // Capturing by reference suits a callback that uses source and dest only while this call lasts.
  return RenderRoad(source, dest, [&] {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    // The renderer holds this object by reference, so it has to stay alive until Render has
    // returned.
    ColorBalanceRGBParams params(GetHost(), &dest);
    ColorBalanceRGBRenderer renderer(GetHost(), *keyFrame, source, dest, params);
    renderer.Render();
  });
}

}  // namespace ColorBalanceRGBFilterNS
