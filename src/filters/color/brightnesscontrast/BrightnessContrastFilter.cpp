/*
 * Declares the controls of the brightness and contrast filter, draws their handles and starts the
 * render. The constructor needs the static table before its base class exists, then declares the
 * value ranges in the filter's own parameter map. Render works inside RenderRoad's callback, where
 * the renderer copies both values from the key frame into a parameter object and then runs the
 * pixel pass.
 */
#include "filters/color/brightnesscontrast/BrightnessContrastFilter.h"

#include <vector>

#include "filters/color/brightnesscontrast/BrightnessContrastRenderer.h"
#include "filters/color/common/ColorParamTable.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace BrightnessContrastFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kBrightnessID, "Brightness", 2),
    OwnRow(kContrastID, "Contrast", 2),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

TAEFilterRegistrar<BrightnessContrastFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // A local static is initialised on first use, so the table is ready however early a filter is
  // constructed.
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::CurrentTableLayout("KRV Brightness and Contrast", kOwnRows, 0x20));
  return sTable;
}

BrightnessContrastFilter::BrightnessContrastFilter() : ColorCorrectionFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  // The qualified name bypasses the override, so this adds the pixel chooser's declarations
  // instead of repeating the filter's own.
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void BrightnessContrastFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  for (uint32_t id : {kBrightnessID, kContrastID}) {
    map.Declare(id, ParamDescriptor(-100.0f, 100.0f, -100.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
  }
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

void BrightnessContrastFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // With the overlay checkbox off, neither handle is registered.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kBrightnessID), kOverlayColorRed, 15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kContrastID), kOverlayColorBlue, -15.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err BrightnessContrastFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, [&] {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    // The callback returns no value, so a missing key frame leaves it as a thrown int that holds
    // the error code.
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    // Declared before the renderer, which keeps a reference to it and so must be destroyed first.
    BrightnessContrastParams params(GetHost(), &dest);
    BrightnessContrastRenderer renderer(GetHost(), *keyFrame, source, dest, params);
    renderer.Render();
  });
}

}  // namespace BrightnessContrastFilterNS
