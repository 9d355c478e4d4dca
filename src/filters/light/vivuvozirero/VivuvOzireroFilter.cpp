/*
 * Sets up the light smear that pulls rays outward and turns them in a single Render call of the
 * spiral blur. The constructor gives LightSmearFilter the table from sParamArray and then
 * describes the same controls in the parameter map. SmearLight does the image work on a light
 * image handed to it, and RegisterGenericWidgets ties the handles to the light position.
 */
#include "filters/light/vivuvozirero/VivuvOzireroFilter.h"

#include <vector>

#include "filters/blur/spiral/SpiralBlurRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace LightTornadoFilterNS {

namespace {

using namespace lightsmear;

// The spiral blur's mode that both stretches and turns.
constexpr int kTornadoMode = 3;

// Ray Length and Ray Arc both appear, since this mode stretches and turns; kDescriptors describes
// both as well.
constexpr AEParamInfo kOwnRows[] = {
    rows::kLightPosition, rows::kLightStrength, rows::kLightFocus, rows::kRayLength,
    rows::kRayArc,        rows::kRayFalloff,    rows::kHaloAlpha,  rows::kThreshold,
    rows::kColorStyle,    rows::kColor,         rows::kMixWithOriginal,
};

constexpr familydescriptors::DescriptorRow kDescriptors[] = {
    descriptors::kKind,       descriptors::RayLength(500), descriptors::kRayArc,
    descriptors::kLightPosition, descriptors::LightStrength(5), descriptors::kLightFocus,
    descriptors::kRayFalloff, descriptors::kHaloAlpha,     descriptors::kThreshold,
    descriptors::kColorStyle, descriptors::kColor,         descriptors::kInterpolation,
    descriptors::kMixWithOriginal, descriptors::kShowOverlayControls,
};

TAEFilterRegistrar<LightTornadoFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The static vector is filled once, on the first call, and backs every span returned.
  static const std::vector<AEParamInfo> sTable = LightFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

LightTornadoFilter::LightTornadoFilter() : LightSmearFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

void LightTornadoFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // No handles are added while the overlay checkbox is off.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 anchor{0.5f, 0.5f};
  const int master = int(kLightPositionXID);
  container.AddRotationOverlay(int(kRayArcID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, master);
  container.AddXYMasterOverlay(int(kLightStrengthID), kOverlayColorGreen, 15.0f, master, anchor);
  container.AddXYMasterOverlay(int(kLightFocusID), kOverlayColorBlue, -15.0f, master, anchor);
  // Ray Length has its own handle beside the Ray Arc one, with the light position as master for
  // both.
  container.AddXYMasterOverlay(int(kRayLengthID), kOverlayColorYellow, 45.0f, master, anchor);
}

void LightTornadoFilter::SmearLight(const PixWorld& light, const PixWorld& dest, BaseKeyFrame& keyFrame,
                                    float radius) {
  // Declared before the renderer that is given it, so it is still alive when the renderer is
  // destroyed.
  SpiralBlurNS::SpiralBlurParams params(*this, dest);
  SpiralBlurNS::SpiralBlurRenderer renderer(GetHost(), keyFrame, params);
  renderer.Render(light, dest, kTornadoMode, radius);
}

}  // namespace LightTornadoFilterNS
