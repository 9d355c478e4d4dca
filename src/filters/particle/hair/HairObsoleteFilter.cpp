#include "filters/particle/hair/HairObsoleteFilter.h"

#include <memory>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/particle/common/ParticleMaskRoad.h"
#include "filters/particle/hair/HairFilter.h"
#include "filters/particle/hair/HairRenderer.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "filters/stylize/glassfamily/RenderScales.h"
#include "lighting/KRVLightUI.h"
#include "params/ParamDescription.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"

namespace HairFilterObsNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
namespace cur = HairFilterNS;
namespace old = HairFilterNS::legacyids;

constexpr uint32_t kLightGroupID = 0x7A0022, kLightGroupEndID = 0x7A0023;

std::vector<AEParamInfo> OwnRows() {
  std::vector<AEParamInfo> rows = {
      OwnRow(cur::kHairfallGroupID, "Hairfall Map", 0),
      OwnRow(kHairfallLayerID, "Hairfall Map Layer", 0),
      OwnRow(old::kHairfallChannel, "Base Hairfall on", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"),
      OwnRow(old::kMapSmoothness, "Map Smoothness", 2),
      OwnRow(old::kHairfallRandomness, "Hairfall Randomness", 2),
      OwnRow(old::kSpreading, "Spreading", 2),
      OwnRow(cur::kHairfallGroupEndID, "", 0),
      OwnRow(old::kDensity, "Density", 2),
      OwnRow(old::kLength, "Length", 2),
      OwnRow(old::kThickness, "Thickness", 2),
      OwnRow(old::kWeight, "Weight", 2),
      OwnRow(cur::kColorGroupID, "Vara Color", 0),
      OwnRow(old::kHairColor, "Vara Color", 1),
      OwnRow(old::kColorInheritance, "Color Inheritance", 2),
      OwnRow(old::kOpacity, "Opacity", 2),
      OwnRow(cur::kColorGroupEndID, "", 0),
      OwnRow(kLightGroupID, "Light/Shadow", 0),
      OwnRow(old::kLightAngle, "Light Angle", 2),
      OwnRow(old::kLightHeight, "Light Height", 2),
      OwnRow(old::kAmbient, "Ambient", 2),
      OwnRow(old::kDiffuse, "Diffuse", 2),
      OwnRow(old::kSpecular, "Specular", 2),
      OwnRow(old::kRoughness, "Roughness", 2),
      OwnRow(kLightGroupEndID, "", 0),
  };
  rows.push_back(glassfamily::MixWithOriginalRow());
  return rows;
}

constexpr ValueRange kAngle{-35999, 35999}, kDial{-360, 360};

constexpr DescriptorRow kOwnDescriptors[] = {
    GroupRow(cur::kHairfallGroupID, kParamTypeGroupStart),
    LayerRow(kHairfallLayerID),
    WithReservedFlag(PopupRow(old::kHairfallChannel, cur::kHairLuminance)),
    SliderRow(old::kMapSmoothness, {0, 1000}, {0.25f, 25}, 10),
    SliderRow(old::kHairfallRandomness, {0, 1}, {0, 1}, 0.015625f, kParamTypePercentSlider),
    SliderRow(old::kSpreading, {-1000, 1000}, {0, 100}, 60),
    GroupRow(cur::kHairfallGroupEndID, kParamTypeGroupEnd),
    SliderRow(old::kDensity, {0, 10000}, {0, 400}, 200),
    SliderRow(old::kLength, {0, 500}, {0, 100}, 25),
    SliderRow(old::kThickness, {0, 4}, {0, 3}, 1),
    SliderRow(old::kWeight, {-100, 100}, {-1, 1}, 0.25f),
    GroupRow(cur::kColorGroupID, kParamTypeGroupStart),
    ColourRow(old::kHairColor, Pix32{{255, 81, 57, 22}}),
    SliderRow(old::kColorInheritance, {0, 1}, {0, 1}, 0.25f, kParamTypePercentSlider),
    SliderRow(old::kOpacity, {0, 1}, {0, 1}, 0.75f, kParamTypePercentSlider),
    GroupRow(cur::kColorGroupEndID, kParamTypeGroupEnd),
    GroupRow(kLightGroupID, kParamTypeGroupStart),
    AngleRow(old::kLightAngle, kAngle, kDial, 45),
    SliderRow(old::kLightHeight, {-1, 1}, {0, 1}, 0.25f),
    SliderRow(old::kAmbient, {0, 0.5f}, {0, 0.5f}, 0.0625f),
    SliderRow(old::kDiffuse, {0, 1}, {0, 1}, 0.5f),
    SliderRow(old::kSpecular, {0, 1}, {0, 1}, 0.5f),
    SliderRow(old::kRoughness, {0.001f, 0.5f}, {0.004f, 0.25f}, 0.0625f),
    GroupRow(kLightGroupEndID, kParamTypeGroupEnd),
};

// The current set's identifiers that the renderer reads and this class has no control for.
constexpr DescriptorRow kReadDefaults[] = {
    AngleRow(cur::kRotationID, kAngle, kDial, 0),
    GroupRow(cur::kGravityGroupID, kParamTypeGroupStart),
    GroupRow(cur::kGravityGroupEndID, kParamTypeGroupEnd),
    WithReservedFlag(PopupRow(cur::kGrowthStyleID, 0)),
    AngleRow(cur::kGravityDirectionID, kAngle, kDial, 180),
    CheckboxRow(cur::kUseWeightMapID, false),
    LayerRow(cur::kWeightLayerID),
    WithReservedFlag(PopupRow(cur::kWeightChannelID, cur::kHairLuminance)),
    SliderRow(cur::kWeightSmoothnessID, {0, 1000}, {0.25f, 25}, 10),
    GroupRow(cur::kCurlGroupID, kParamTypeGroupStart),
    GroupRow(cur::kCurlGroupEndID, kParamTypeGroupEnd),
    SliderRow(cur::kCurlStrengthID, {0, 100}, {0, 20}, 0),
    AngleRow(cur::kLoopsID, kAngle, kDial, 720),
    SliderRow(cur::kLoopTighteningID, {-1, 1}, {-1, 1}, 0),
    GroupRow(cur::kRandomnessGroupID, kParamTypeGroupStart),
    GroupRow(cur::kRandomnessGroupEndID, kParamTypeGroupEnd),
    SliderRow(cur::kLengthRandomnessID, {0, 100}, {0, 100}, 10),
    SliderRow(cur::kPositionRandomnessID, {0, 100}, {0, 100}, 100),
    SliderRow(cur::kRandomSeedID, {0, 32000}, {0, 32000}, 16743),
};

TAEFilterRegistrar<HairFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    particlefamily::TableParts parts;
    parts.chooser = pixelchooser::PCVariant::B;
    return ParticleFilter::BuildTable(kFilterID, OwnRows(), parts);
  }();
  return sTable;
}

HairFilter::HairFilter() : ParticleFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
  mMaskPathCount = 0;
  particlemask::MarkAfterEffects7Only(map);
}

HairFilter::~HairFilter() = default;

void HairFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // No other slider ranges where the host limits values to them.
  Describe(map, kOwnDescriptors, false);
  Describe(map, kReadDefaults, false);
  KRVLightUI::InitParameterMap(map, cur::LightDefaults(), 0);
  const DescriptorRow mix[] = {glassfamily::MixWithOriginalDescriptor()};
  Describe(map, mix, false);
}

PF_Err HairFilter::HandleUserChangedSupervisorParameter() {
  if (HasPixelChooserUI()) AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  return 0;
}

PF_Err HairFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;

  PixWorld work;
  const ChooserPlacement placement = PlaceAndCopySource(source, dest, work);
  const bool hasSource = work.GetBaseAddress() != nullptr;
  cur::Scales scales;
  glassfamily::FillRenderScales(*this, scales);
  const std::unique_ptr<ShellLayer> hairfallLayer = cur::FetchLayer(*this, kHairfallLayerID, source);

  // The legacy strand model does not light with it; the renderer still receives it.
  KRVLightParams light;
  KRVLightUI::InitializeLightParams(light, *this, dest, scales.mScaleX, scales.mScaleY, false);
  light.mDiffuse *= 4.0f;
  light.mSpecular *= 4.0f;

  if (hasSource) {
    const PixWorld* hairfall = hairfallLayer ? &hairfallLayer->World() : &work;
    cur::HairRenderer renderer(GetHost(), KeyFrameForRender(), work, dest, hairfall, &work, scales.mScaleX,
                               scales.mScaleY, scales.mInvPixelAspect, scales.mFieldAspectY, &light, true,
                               scales.mDownsampleX, scales.mDownsampleY);
    InspectRenderer(renderer, work, hairfall, light);
    if (renderer.Render()) return StoppedRender(dest);
  }
  if (StopRequested()) return StoppedRender(dest);
  MixWithOriginal(source, dest, placement.afterEffect);
  return PF_Err(GetErrorStatus());
}

}  // namespace HairFilterObsNS
