/*
 * Declares the Cylinder's rows, describes their ranges and defaults, places its on-screen widgets
 * and starts its renderer. The table is built once and shared by all instances, while each
 * constructor fills its own parameter map. Render makes the pixel chooser's map first, then gives
 * it to a renderer that lives for that one call.
 */
#include "filters/threed/cylinder/KRVCylinderFilter.h"

#include <vector>

#include "filters/common/FamilyDescriptors.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/threed/cylinder/CylinderParamIds.h"
#include "filters/threed/cylinder/KRVCylinderRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace KRVCylinderFilterNS {

namespace {

using familydescriptors::Angle;
using familydescriptors::Slider;
using familytable::OwnRow;
using threedfamily::kCylinderID;

// Order sets the control number: the input layer and the preset header come first, so entry 0 here
// is control 2, "Radius" is 3 and "Roughness" is 18, with the tracker's rows from 19.
constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kRadiusID, "Radius", 2),
    OwnRow(kPositionXID, "Position X", 2),
    OwnRow(kPositionYID, "Position Y", 2),
    OwnRow(kPositionZID, "Position Z", 2),
    OwnRow(kOffsetID, "Offset", 0),
    OwnRow(kRotationXID, "Rotation X", 0),
    OwnRow(kRotationYID, "Rotation Y", 0),
    OwnRow(kRotationZID, "Rotation Z", 0),
    OwnRow(kLensAngleID, "Camera Lens Angle", 2),
    OwnRow(kRenderID, "Render", 3, "Full|Outside|Inside"),
    OwnRow(kLightDirectionID, "Light Direction", 0),
    OwnRow(kLightDepthID, "Light Depth", 3),
    OwnRow(kAmbientID, "Ambient", 3),
    OwnRow(kDiffuseID, "Diffuse", 3),
    OwnRow(kSpecularID, "Specular", 3),
    OwnRow(kRoughnessID, "Roughness", 3),
};

TAEFilterRegistrar<KRVCylinderFilter> sRegistrar(kCylinderID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call, so it does not depend on the order of static initialisation; it is
  // constant afterwards, which keeps the returned span valid.
  static const std::vector<AEParamInfo> sTable = ThreeDFilter::BuildTable(kCylinderID, kOwnRows);
  return sTable;
}

KRVCylinderFilter::KRVCylinderFilter() : ThreeDFilter(kCylinderID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  // The override above declares only this filter's own parameters and does not call its base, so
  // the chooser's are added by this qualified call.
  AEPixelChooserFilter::InitParameterMap(map, 64);
}

void KRVCylinderFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  familydescriptors::DescribeShowOverlayControls(map);
  // At the default of 1 the layer wraps exactly once: with a width of 1920 the radius is 960/pi,
  // about 305.6, and the circumference 1920.
  map.Declare(kRadiusID, Slider(0.0f, 10000.0f, 0.0f, limited ? 10.0f : 2.0f, 1.0f));
  // Both positions count in half layer widths, Y included: at a width of 1920, 1 moves the
  // cylinder 960 pixels right or down.
  for (uint32_t id : {kPositionXID, kPositionYID})
    map.Declare(id, Slider(-10000.0f, 10000.0f, limited ? -5.0f : -2.0f, limited ? 5.0f : 2.0f, 0.0f));
  map.Declare(kPositionZID, Slider(-10000.0f, 10000.0f, 0.0f, 10.0f, 0.0f));
  familydescriptors::DescribePoint(map, kOffsetID);
  for (uint32_t id : {kRotationXID, kRotationYID, kRotationZID}) map.Declare(id, Angle(0.0f));
  map.Declare(kLensAngleID, Slider(0.0f, 179.0f, 0.0f, limited ? 179.0f : 90.0f, 45.0f));
  // The value is the item's 0-based place in "Full|Outside|Inside", so the popup text and
  // RenderChoice must keep the same order.
  map.Declare(kRenderID, ParamDescriptor(unsigned(kRenderFull), kParamTypePopup, true));
  // The renderer subtracts 90 degrees, and y runs down: -45 becomes -135, which at depth 0 puts
  // the light at the upper left.
  map.Declare(kLightDirectionID, Angle(-45.0f));
  map.Declare(kLightDepthID, Slider(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f));
  // The defaults leave the colours alone outside the highlight: ambient 0.5 gives 0.5 * 512 - 256
  // = 0, the neutral level, and diffuse is 0.
  map.Declare(kAmbientID, Slider(0.0f, 0.5f, 0.0f, 0.5f, 0.5f));
  map.Declare(kDiffuseID, Slider(0.0f, 1.0f, 0.0f, 1.0f, 0.0f));
  map.Declare(kSpecularID, Slider(0.0f, 1.0f, 0.0f, 1.0f, 0.5f));
  map.Declare(kRoughnessID, Slider(0.0f, 0.5f, 0.0f, limited ? 0.5f : 0.25f, 0.075f));
}

void KRVCylinderFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // Every widget centres on the layer.
  container.AddRotationOverlay(int(kRotationXID), 0.0f, kOverlayColorBlue, kRotationRadiusSmall, -1);
  // The rings share one centre, so each axis gets a different radius to stay separately visible.
  container.AddRotationOverlay(int(kRotationYID), 0.0f, kOverlayColorGreen, kRotationRadiusMedium, -1);
  container.AddRotationOverlay(int(kRotationZID), 0.0f, kOverlayColorRed, kRotationRadiusLarge, -1);
  container.AddXYMasterOverlay(int(kPositionXID), kOverlayColorYellow, 15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kPositionYID), kOverlayColorMagenta, -15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kPositionZID), kOverlayColorCyan, 45.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err KRVCylinderFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // The chooser may have drawn one of its views instead.
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) return PF_Err(GetErrorStatus());
  // The filter keeps ownership of the chooser map, which has to outlive the renderer. Pixels whose
  // rays miss the cylinder are not written, so the output relies on the transparent destination
  // the identity asks for.
  KRVCylinderRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, mPixelChooserMap.get());
  renderer.Render();
  return PF_Err(GetErrorStatus());
}

}  // namespace KRVCylinderFilterNS
