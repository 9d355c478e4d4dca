/*
 * Declares the controls of the colour offset effect, builds its parameter table and runs its
 * render. The constructor hands the table to the base class and then declares the parameter types
 * and ranges. Render passes a callback to RenderRoad, which decides whether and when the snapshot
 * and renderer are created.
 */
#include "filters/color/coloroffset/ColorOffsetFilter.h"

#include <vector>

#include "filters/color/common/ColorParamTable.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace ColorOffsetFilterNS {

namespace {

using familytable::OwnRow;

// The popup's item order must match kWrap, kSolarize and kPolarize (0, 1, 2), because the stored
// item number is used directly as the mode.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kRedOffsetID, "Red Offset", 2),
    OwnRow(kGreenOffsetID, "Green Offset", 2),
    OwnRow(kBlueOffsetID, "Blue Offset", 2),
    OwnRow(kOverflowBehaviorID, "Overflow Behavior", 3, "Wrap|Solarize|Polarize"),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

TAEFilterRegistrar<ColorOffsetFilter> sRegistrar(kFilterID);

}  // namespace

StaticHostIndexMap ColorOffsetFilter::sParamIDToHostIDMap;

// Both vectors are built on the first call and live until the program ends, so the returned span
// stays valid for every filter instance.
std::span<const AEParamInfo> sParamArray() {
  // The three names follow the order of s_ReactiveParamArray after its leading 0; reordering one
  // without the other would make an item drive the wrong offset.
  static const std::vector<AEParamInfo> sReactorRows =
      GEN2::MakeAudioReactorRows(3, GEN2::ReactorApplyItems({"Red Offset", "Green Offset", "Blue Offset"}));
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::CurrentTableLayout("KRV Color Offset", kOwnRows, 0x02, sReactorRows));
  return sTable;
}

ColorOffsetFilter::ColorOffsetFilter()
    : ReactiveColorFilter(kFilterID, sParamArray(), s_ReactiveParamArray) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
  DescribeReactor(map);
}

void ColorOffsetFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  for (uint32_t id : {kRedOffsetID, kGreenOffsetID, kBlueOffsetID}) {
    // Offsets may reach almost 100 turns either way (35999 / 360 is about 99.997), so the table
    // code has to fold many turns, not just one.
    map.Declare(id, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kParamTypeAngle, 0));
  }
  // The same default that the renderer falls back to for an unknown item.
  map.Declare(kOverflowBehaviorID, ParamDescriptor(unsigned(kSolarize), kParamTypePopup, false));
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

void ColorOffsetFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // Three concentric dials, blue innermost.
  container.AddRotationOverlay(int(kBlueOffsetID), 0.0f, kOverlayColorBlue, kRotationRadiusSmall, -1);
  container.AddRotationOverlay(int(kGreenOffsetID), 0.0f, kOverlayColorGreen, kRotationRadiusMedium, -1);
  container.AddRotationOverlay(int(kRedOffsetID), 0.0f, kOverlayColorRed, kRotationRadiusLarge, -1);
}

PF_Err ColorOffsetFilter::HandleUserChangedSupervisorParameter() {
  // None of the filter's own controls is ever disabled.
  return SuperviseControls([] {});
}

PF_Err ColorOffsetFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // Capturing by reference works because RenderRoad calls the callback before it returns. The key
  // frame is fetched inside it, and so after the chooser and reactor steps.
  return RenderRoad(source, dest, [&] {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    // Must be declared before the renderer, which keeps a reference to it and raw pointers into
    // its tables; destruction in reverse order then frees the tables last.
    ColorOffsetParams params(GetHost(), &dest);
    ColorOffsetRenderer renderer(GetHost(), *keyFrame, source, dest, params);
    renderer.Render();
  });
}

}  // namespace ColorOffsetFilterNS
