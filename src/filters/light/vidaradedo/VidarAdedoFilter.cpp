/*
 * Sets up a light filter that smears its light image with the zoom blur. Its parameter table and
 * descriptors are put together from the rows of the light smear family, and the class adds to
 * LightSmearFilter only its overlay handles and its own smearing step.
 */
#include "filters/light/vidaradedo/VidarAdedoFilter.h"

#include <vector>

#include "filters/blur/zoomblur/ZoomBlurRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace LightBlastFilterNS {

namespace {

using namespace lightsmear;

constexpr AEParamInfo kOwnRows[] = {
    rows::kLightPosition, rows::kLightStrength, rows::kLightFocus, rows::kRayLength, rows::kRayFalloff,
    rows::kHaloAlpha,     rows::kThreshold,     rows::kColorStyle, rows::kColor,     rows::kMixWithOriginal,
};

// Ray length and light strength are given numbers here, 300 and 10; the other rows are used as
// they stand.
constexpr familydescriptors::DescriptorRow kDescriptors[] = {
    descriptors::kKind,          descriptors::RayLength(300),  descriptors::kLightPosition,
    descriptors::LightStrength(10), descriptors::kLightFocus, descriptors::kRayFalloff,
    descriptors::kHaloAlpha,     descriptors::kThreshold,      descriptors::kColorStyle,
    descriptors::kColor,         descriptors::kInterpolation,  descriptors::kMixWithOriginal,
    descriptors::kShowOverlayControls,
};

TAEFilterRegistrar<LightBlastFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on first use; the returned span points into it, so it must not change afterwards.
  static const std::vector<AEParamInfo> sTable = LightFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

LightBlastFilter::LightBlastFilter() : LightSmearFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

void LightBlastFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 anchor{0.5f, 0.5f};
  // The three overlays take the light position as their master.
  const int master = int(kLightPositionXID);
  container.AddXYMasterOverlay(int(kLightStrengthID), kOverlayColorRed, 0.0f, master, anchor);
  container.AddXYMasterOverlay(int(kLightFocusID), kOverlayColorGreen, 30.0f, master, anchor);
  container.AddXYMasterOverlay(int(kRayLengthID), kOverlayColorBlue, -30.0f, master, anchor);
}

// The zoom blur gets the light image as its input, not the layer, and the radius from the caller.
// The params are declared before the renderer that receives them, so they outlive it.
void LightBlastFilter::SmearLight(const PixWorld& light, const PixWorld& dest, BaseKeyFrame& keyFrame, float radius) {
  ZoomBlurFilterNS::ZoomBlurParams params(*this, dest);
  ZoomBlurFilterNS::ZoomBlurRenderer renderer(GetHost(), keyFrame, params);
  renderer.Render(light, dest, false, true, radius);
}

}  // namespace LightBlastFilterNS
