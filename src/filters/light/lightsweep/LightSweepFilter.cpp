/*
 * Supplies a light sweep filter with its parameter table, its parameter descriptions, its
 * on-screen handles and its render. The constructor passes the table to the base class and then
 * adds the descriptions, so both are in place before a handle is registered or a frame rendered. A
 * render goes through the base's start check, the sweep renderer and the mix with the source, and
 * the host's error status decides what is returned.
 */
#include "filters/light/lightsweep/LightSweepFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/light/lightsweep/KRVLightSweepRenderer.h"
#include "filters/common/DescriptorRows.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace KRVLightSweepFilterNS {

namespace {

using namespace lightsweep;
using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kLightCenterXID, "Light Center", 0),
    OwnRow(kLightAngleID, "Light Angle", 0),
    OwnRow(kLightConeID, "Light Cone", 3, kConeItems),
    OwnRow(kConeWidthID, "Cone Width", 1),
    OwnRow(kSweepIntensityID, "Sweep Intensity", 1),
    OwnRow(kEdgeIntensityID, "Edge Intensity", 1),
    OwnRow(kLightColorID, "Light Color", 0),
    OwnRow(kLightReceptionID, "Light Reception", 3, kReceptionItems),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// The intensities' sliders reach 200 where the host keeps values inside the slider range.
constexpr familydescriptors::DescriptorRow Intensity(uint32_t id, float dephault) {
  return familydescriptors::Limited(familydescriptors::SliderRow(id, {0, 200}, {0, 100}, dephault), {0, 200});
}

// Inserted only where the map holds no description yet: it outlives the filter object.
constexpr familydescriptors::DescriptorRow kDescriptors[] = {
    familydescriptors::PointRow(kLightCenterXID, 0.5f, 0.25f),
    familydescriptors::AngleRow(kLightAngleID, {-35999, 35999}, {-360, 360}, -30),
    familydescriptors::PopupRow(kLightConeID, kConeSharp),
    familydescriptors::SliderRow(kConeWidthID, {0, 4000}, {0, 200}, 50),
    Intensity(kSweepIntensityID, 25),
    Intensity(kEdgeIntensityID, 50),
    // Packed 0xF0FAFFFF, alpha in the lowest byte: a warm white.
    familydescriptors::ColourRow(kLightColorID, Pix32{{255, 255, 250, 240}}),
    familydescriptors::PopupRow(kLightReceptionID, kReceptionAdd),
    familydescriptors::SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    familydescriptors::CheckboxRow(familyparams::kShowOverlayControlsID, true),
};

TAEFilterRegistrar<LightSweepFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept for the life of the module, so the span returned stays valid
  // and later filter objects share the one table.
  static const std::vector<AEParamInfo> sTable = LightFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

LightSweepFilter::LightSweepFilter() : LightFilter(kFilterID, sParamArray()) {
  // Runs after the base constructor, because it writes into the description map that the base
  // provides.
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

void LightSweepFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // With the checkbox off no handle is registered at all.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 anchor{0.5f, 0.5f};
  // All three handles name the light centre as their master; the two slider handles share one
  // anchor and differ in the sign of their 15 degree or unit offset.
  const int master = int(kLightCenterXID);
  container.AddRotationOverlay(int(kLightAngleID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, master);
  container.AddXYMasterOverlay(int(kConeWidthID), kOverlayColorGreen, 15.0f, master, anchor);
  container.AddXYMasterOverlay(int(kSweepIntensityID), kOverlayColorBlue, -15.0f, master, anchor);
}

PF_Err LightSweepFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // A value here means the render is already decided: it is returned as it is, and neither the
  // sweep nor the mix runs.
  if (const std::optional<PF_Err> code = StartRender(source, dest)) return *code;
  {
    // The inner scope destroys the renderer and then its parameters before the mix begins; the
    // renderer is given params, so params must be declared first.
    KRVLightSweepParams params(*this, dest);
    KRVLightSweepRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, params);
    renderer.Render();
  }
  // A stop after the render skips the mix and leaves what was rendered.
  MixUnlessStopped(source, dest, true);
  return PF_Err(GetErrorStatus());
}

}  // namespace KRVLightSweepFilterNS
