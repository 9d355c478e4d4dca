/*
 * Binds the turning mode of the spiral blur to the light filter family. A static registrar
 * registers the class under kFilterID; the constructor passes the table from sParamArray to
 * LightSmearFilter and then describes the controls. When the filter runs, SmearLight receives a
 * finished light image and smears it into dest, while RegisterGenericWidgets offers the on-screen
 * handles.
 */
#include "filters/light/viviradidi/VivirAdidiFilter.h"

#include <vector>

#include "filters/blur/spiral/SpiralBlurRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace LightWhirlFilterNS {

namespace {

using namespace lightsmear;

// The spiral blur's mode that only turns.
constexpr int kWhirlMode = 2;

constexpr AEParamInfo kOwnRows[] = {
    rows::kLightPosition, rows::kLightStrength, rows::kLightFocus, rows::kRayArc,   rows::kRayFalloff,
    rows::kHaloAlpha,     rows::kThreshold,     rows::kColorStyle, rows::kColor,    rows::kMixWithOriginal,
};

// No "Ray Length": the whirl does not read it.
constexpr familydescriptors::DescriptorRow kDescriptors[] = {
    descriptors::kKind,       descriptors::kRayArc,      descriptors::kLightPosition,
    descriptors::LightStrength(5), descriptors::kLightFocus, descriptors::kRayFalloff,
    descriptors::kHaloAlpha,  descriptors::kThreshold,   descriptors::kColorStyle,
    descriptors::kColor,      descriptors::kInterpolation, descriptors::kMixWithOriginal,
    descriptors::kShowOverlayControls,
};

TAEFilterRegistrar<LightWhirlFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept for the life of the program, so the returned span stays
  // valid.
  static const std::vector<AEParamInfo> sTable = LightFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

LightWhirlFilter::LightWhirlFilter() : LightSmearFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

void LightWhirlFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // With the overlay checkbox off, the container gets no handle from here.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 anchor{0.5f, 0.5f};
  const int master = int(kLightPositionXID);
  container.AddRotationOverlay(int(kRayArcID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, master);
  container.AddXYMasterOverlay(int(kLightStrengthID), kOverlayColorGreen, 15.0f, master, anchor);
  container.AddXYMasterOverlay(int(kLightFocusID), kOverlayColorBlue, -15.0f, master, anchor);
}

void LightWhirlFilter::SmearLight(const PixWorld& light, const PixWorld& dest, BaseKeyFrame& keyFrame,
                                  float radius) {
  // The renderer is given params, so params is declared first and destroyed last. The mode is
  // fixed here, while radius comes from the caller.
  SpiralBlurNS::SpiralBlurParams params(*this, dest);
  SpiralBlurNS::SpiralBlurRenderer renderer(GetHost(), keyFrame, params);
  renderer.Render(light, dest, kWhirlMode, radius);
}

}  // namespace LightWhirlFilterNS
