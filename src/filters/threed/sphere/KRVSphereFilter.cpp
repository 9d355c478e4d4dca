/*
 * Declares the sphere's controls, draws its on-screen handles and connects it to its renderer.
 * Registration happens through a static object; the constructor then passes the row table to the
 * base class and fills the parameter map with the filter's own descriptors, followed by the
 * chooser's. A render hands over the source, the destination and the layer chosen as Reflection
 * Map. The identifiers tie rows, descriptors and handles together, so they have to agree in all of
 * these places.
 */
#include "filters/threed/sphere/KRVSphereFilter.h"

#include <vector>

#include "filters/common/FamilyDescriptors.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/threed/sphere/KRVSphereRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace KRVSphereFilterNS {

namespace {

using familydescriptors::Angle;
using familytable::OwnRow;

constexpr uint8_t kParamTypeLayer = 19;
// The chooser's descriptors the family's members ask for.
constexpr unsigned kChooserOptions = 64;

// The stored Render value is an index into the item string, so reordering its items would change
// the meaning of saved settings. The order differs from the page turn's, where index 1 is Back
// Only.
constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kRotationXID, "Rotation X", 1),
    OwnRow(kRotationYID, "Rotation Y", 1),
    OwnRow(kRotationZID, "Rotation Z", 1),
    OwnRow(kRadiusID, "Radius", 2),
    OwnRow(kOffsetID, "Offset", 2),
    OwnRow(kRenderID, "Render", 3, "Front & Back|Front Only|Back Only"),
    OwnRow(kLightDirectionID, "Light Direction", 1),
    OwnRow(kLightDepthID, "Light Depth", 3),
    OwnRow(kAmbientID, "Ambient", 3),
    OwnRow(kDiffuseID, "Diffuse", 3),
    OwnRow(kSpecularID, "Specular", 3),
    OwnRow(kRoughnessID, "Roughness", 3),
    OwnRow(kReflectiveID, "Reflective", 3),
    OwnRow(kReflectionMapID, "Reflection Map", 2),
    OwnRow(kInternalShadowsID, "Enable Internal Shadows", 2, ""),
    OwnRow(kTransparencyFalloffID, "Enable Transparency Falloff", 2, ""),
};

TAEFilterRegistrar<KRVSphereFilter> sRegistrar(kFilterID);

// A slider over the whole range.
ParamDescriptor Slider(float low, float high, float dephault) {
  // Gives the same ends to the allowed values and to the slider. Controls whose slider covers just
  // part of the range call the five-argument version by its qualified name instead.
  return familydescriptors::Slider(low, high, low, high, dephault);
}

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // A static vector, because the span returned from here must stay valid for as long as a filter
  // uses it.
  static const std::vector<AEParamInfo> sTable = ThreeDFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

KRVSphereFilter::KRVSphereFilter() : ThreeDFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // A virtual call made during construction resolves to this class's version, so a further
  // subclass would have to declare its own controls itself.
  InitParameterMap(map, 0);
  // Has to be called by its qualified name, as the override above replaces the base version
  // without calling it.
  AEPixelChooserFilter::InitParameterMap(map, kChooserOptions);
}

void KRVSphereFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // Final Cut's controls stop at the slider's ends, so it gets the wider sliders.
  const bool limited = ValuesLimitedToSliderRange();
  familydescriptors::DescribeShowOverlayControls(map);
  for (uint32_t id : {kRotationXID, kRotationYID, kRotationZID}) map.Declare(id, Angle(0.0f));
  // Values up to 100 are accepted, but the slider ends at 2, or at 10 where the host allows
  // nothing beyond the slider.
  map.Declare(kRadiusID, familydescriptors::Slider(0.0f, 100.0f, 0.0f, limited ? 10.0f : 2.0f, 0.5f));
  familydescriptors::DescribePoint(map, kOffsetID);
  map.Declare(kRenderID, ParamDescriptor(0u, kParamTypePopup, false));
  map.Declare(kLightDirectionID, Angle(-45.0f));
  // Signed, with the slider centred on zero, so the light's depth can be set to either side.
  map.Declare(kLightDepthID,
              familydescriptors::Slider(-20.0f, 20.0f, limited ? -5.0f : -1.0f, limited ? 5.0f : 1.0f, 0.5f));
  map.Declare(kAmbientID, Slider(0.0f, 0.5f, 0.0625f));
  map.Declare(kDiffuseID, Slider(0.0f, 1.0f, 0.5f));
  map.Declare(kSpecularID, Slider(0.0f, 1.0f, 0.5f));
  map.Declare(kRoughnessID, Slider(0.0039f, 0.25f, 0.03125f));
  map.Declare(kReflectiveID, Slider(0.0f, 1.0f, 0.0f));
  map.Declare(kReflectionMapID, ParamDescriptor(0xFFFFFFFFu, kParamTypeLayer, false));
  map.Declare(kInternalShadowsID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  map.Declare(kTransparencyFalloffID, ParamDescriptor(0u, kParamTypeCheckbox, false));
}

void KRVSphereFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // With the checkbox off none of this filter's handles are added.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // The three dials and the radius oval all follow the ball's centre.
  container.AddRotationOverlay(int(kRotationXID), 0.0f, kOverlayColorBlue, kRotationRadiusSmall, int(kOffsetID));
  // The dials share one centre, so each has its own radius and colour to stay separately visible
  // and grabbable.
  container.AddRotationOverlay(int(kRotationYID), 0.0f, kOverlayColorGreen, kRotationRadiusMedium, int(kOffsetID));
  container.AddRotationOverlay(int(kRotationZID), 0.0f, kOverlayColorRed, kRotationRadiusLarge, int(kOffsetID));
  container.AddXYMasterOverlay(int(kRadiusID), kOverlayColorYellow, 15.0f, int(kOffsetID), Vector2{0.5f, 0.5f});
}

PF_Err KRVSphereFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderWithLayer<KRVSphereRenderer>(source, dest, kReflectionMapID);
}

}  // namespace KRVSphereFilterNS
