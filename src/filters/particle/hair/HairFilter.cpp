#include "filters/particle/hair/HairFilter.h"

#include <cmath>
#include <memory>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/particle/common/ParticleMaskRoad.h"
#include "filters/particle/hair/HairRenderer.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "filters/stylize/glassfamily/RenderScales.h"
#include "lighting/KRVLightUI.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "shell/layers/ShellLayer.h"
#include "shell/params/ShellParamState.h"
#include "shell/registry/AERegistry.h"

namespace HairFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

constexpr const char* kChannelItems = "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation";

constexpr AEParamInfo kHairRows[] = {
    OwnRow(kDensityID, "Density", 2),
    OwnRow(kLengthID, "Length", 2),
    OwnRow(kThicknessID, "Thickness", 2),
    OwnRow(kHairfallGroupID, "Hairfall Map", 0),
    OwnRow(kHairfallLayerID, "Hairfall Map Layer", 0),
    OwnRow(kHairfallChannelID, "Base Hairfall on", 8, kChannelItems),
    OwnRow(kMapSmoothnessID, "Map Smoothness", 2),
    OwnRow(kRotationID, "Vara Rotation", 2),
    OwnRow(kSpreadingID, "Spreading", 2),
    OwnRow(kHairfallGroupEndID, "", 0),
    OwnRow(kGravityGroupID, "Gravity", 0),
    OwnRow(kWeightID, "Weight", 2),
    OwnRow(kGrowthStyleID, "Growth Style", 6,
           "Heavy|Light Droopy|Light Stiff|Floating Smooth|Floating Hooked|Constant"),
    OwnRow(kGravityDirectionID, "Gravity Direction", 2),
    OwnRow(kUseWeightMapID, "Use Weight Map", 0, ""),
    OwnRow(kWeightLayerID, "Weight Map Layer", 0),
    OwnRow(kWeightChannelID, "Base Weight Map on", 8, kChannelItems),
    OwnRow(kWeightSmoothnessID, "Weight Map Smoothness", 2),
    OwnRow(kGravityGroupEndID, "", 0),
    OwnRow(kCurlGroupID, "Curliness", 0),
    OwnRow(kCurlStrengthID, "Curl Strength", 2),
    OwnRow(kLoopsID, "Number of Loops", 2),
    OwnRow(kLoopTighteningID, "Loop Tightening", 2),
    OwnRow(kCurlGroupEndID, "", 0),
    OwnRow(kColorGroupID, "Vara Color", 0),
    OwnRow(kHairColorID, "Vara Color", 0),
    OwnRow(kColorInheritanceID, "Color Inheritance", 2),
    OwnRow(kOpacityID, "Opacity", 2),
    OwnRow(kColorGroupEndID, "", 0),
    OwnRow(kRandomnessGroupID, "Randomness", 0),
    OwnRow(kLengthRandomnessID, "Length Randomness", 2),
    OwnRow(kHairfallRandomnessID, "Hairfall Randomness", 2),
    OwnRow(kPositionRandomnessID, "Position Randomness", 2),
    OwnRow(kRandomSeedID, "Random Seed", 1),
    OwnRow(kRandomnessGroupEndID, "", 0),
};

constexpr ValueRange kAngle{-35999, 35999}, kDial{-360, 360};

constexpr DescriptorRow kHairDescriptors[] = {
    Limited(SliderRow(kDensityID, {0, 10000}, {0, 400}, 200), {0, 1000}),
    Limited(SliderRow(kLengthID, {0, 500}, {0, 100}, 20), {0, 200}),
    Limited(SliderRow(kThicknessID, {0, 4}, {0, 3}, 1), {0, 4}),
    GroupRow(kHairfallGroupID, kParamTypeGroupStart),
    LayerRow(kHairfallLayerID),
    WithReservedFlag(PopupRow(kHairfallChannelID, kHairLuminance)),
    Limited(SliderRow(kMapSmoothnessID, {0, 1000}, {0.25f, 25}, 10), {0, 50}),
    AngleRow(kRotationID, kAngle, kDial, 0),
    Limited(SliderRow(kSpreadingID, {-1000, 1000}, {0, 100}, 60), {-500, 500}),
    GroupRow(kHairfallGroupEndID, kParamTypeGroupEnd),
    GroupRow(kGravityGroupID, kParamTypeGroupStart),
    Limited(SliderRow(kWeightID, {-100, 100}, {-1, 1}, 0.25f), {-5, 5}),
    WithReservedFlag(PopupRow(kGrowthStyleID, kHeavy)),
    AngleRow(kGravityDirectionID, kAngle, kDial, 180),
    CheckboxRow(kUseWeightMapID, false),
    LayerRow(kWeightLayerID),
    WithReservedFlag(PopupRow(kWeightChannelID, kHairLuminance)),
    Limited(SliderRow(kWeightSmoothnessID, {0, 1000}, {0.25f, 25}, 10), {0, 50}),
    GroupRow(kGravityGroupEndID, kParamTypeGroupEnd),
    GroupRow(kCurlGroupID, kParamTypeGroupStart),
    Limited(SliderRow(kCurlStrengthID, {0, 100}, {0, 20}, 0), {0, 50}),
    AngleRow(kLoopsID, kAngle, kDial, 720),
    SliderRow(kLoopTighteningID, {-1, 1}, {-1, 1}, 0),
    GroupRow(kCurlGroupEndID, kParamTypeGroupEnd),
    GroupRow(kColorGroupID, kParamTypeGroupStart),
    ColourRow(kHairColorID, Pix32{{255, 81, 57, 22}}),
    SliderRow(kColorInheritanceID, {0, 100}, {0, 100}, 25),
    SliderRow(kOpacityID, {0, 100}, {0, 100}, 75),
    GroupRow(kColorGroupEndID, kParamTypeGroupEnd),
    GroupRow(kRandomnessGroupID, kParamTypeGroupStart),
    SliderRow(kLengthRandomnessID, {0, 100}, {0, 100}, 10),
    SliderRow(kHairfallRandomnessID, {0, 100}, {0, 100}, 2),
    SliderRow(kPositionRandomnessID, {0, 100}, {0, 100}, 100),
    SliderRow(kRandomSeedID, {0, 32000}, {0, 32000}, 16743),
    GroupRow(kRandomnessGroupEndID, kParamTypeGroupEnd),
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
};

// The light group's digits in this table: 2 for the sliders and "Direction", 1 for "Noise".
int64_t LightDigits(uint32_t id) {
  using namespace lightgroup;
  switch (id) {
    case kElevationID:
    case kDirectionID:
    case kIntensityID:
    case kAmbientID:
    case kDiffuseID:
    case kSpecularID:
    case kSpecularSpreadID:
    case kMetallicID:
      return 2;
    case kNoiseID:
      return 1;
    default:
      return -1;  // keeps the shared row's count
  }
}

std::vector<AEParamInfo> OwnRows() {
  std::vector<AEParamInfo> rows(particlemask::Rows().begin(), particlemask::Rows().end());
  rows.insert(rows.end(), std::begin(kHairRows), std::end(kHairRows));
  for (AEParamInfo light : glassfamily::LightRows()) {
    const int64_t digits = LightDigits(uint32_t(light.mParamID));
    if (digits >= 0) light.mNumber = digits;
    light.mFlags = 0x20;
    rows.push_back(light);
  }
  rows.push_back(glassfamily::MixWithOriginalRow());
  return rows;
}

TAEFilterRegistrar<HairFilter> sRegistrar(kFilterID);

}  // namespace

KRVLightParamInitData LightDefaults() {
  KRVLightParamInitData init;
  init.mElevation = 70;
  init.mAmbient = 10;
  init.mDiffuse = 50;
  init.mSpecular = 50;
  init.mSpecularSpread = 0.1f;
  init.mMetallic = 25;
  return init;
}

std::unique_ptr<ShellLayer> FetchLayer(FilterShell& shell, uint32_t id, const PixWorld& source) {
  if (!shell.ParameterHasAControl(id)) return nullptr;
  auto layer = std::make_unique<ShellLayer>(&shell, int(shell.GetControlNumber(long(id))), short(source.GetHeight()),
                                            short(source.GetWidth()));
  if (!layer->IsValid() || layer->World().GetBaseAddress() == nullptr) return nullptr;
  return layer;
}

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    particlefamily::TableParts parts;
    parts.showOverlayFlags = 0x02;
    parts.chooser = pixelchooser::PCVariant::B;
    parts.presetHeaderID = 0x1;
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
  const bool limited = ValuesLimitedToSliderRange();
  Describe(map, kHairDescriptors, limited);
  Describe(map, particlemask::Descriptors(), limited);
  KRVLightUI::InitParameterMap(map, LightDefaults(), 0);
  const DescriptorRow mix[] = {glassfamily::MixWithOriginalDescriptor()};
  Describe(map, mix, limited);
}

PF_Err HairFilter::HandleUserChangedSupervisorParameter() {
  if (HasPixelChooserUI()) AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  if (mInData == nullptr || mInData->effect_ref == nullptr) return 0;
  const PF_Err state = PrepareToUpdateContextualControls();
  const PF_ParamUtilsSuite1* suite = GetParamUtilsSuite();
  if (suite == nullptr) return 0;
  PF_ParamDef* copy = ParamState().mParamCopy.data();
  EnableMaskRoadControls();
  const bool weighted = IsParameterChecked(kUseWeightMapID);
  for (uint32_t id : {kWeightLayerID, kWeightChannelID, kWeightSmoothnessID}) {
    if (weighted) {
      EnableParameter(long(id), copy, suite, nullptr);
    } else {
      DisableParameter(long(id), copy, suite, false, nullptr);
    }
  }
  KRVLightUI::HandleUserChangedSupervisorParameter(copy, suite, *this, kKRVLightFollowsCheckbox);
  return state;
}

PF_Err HairFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;

  // "Apply PixelChooser" is read through the filter: the chooser's own key frame holds it
  // only when its options ask for it.
  PixWorld work;
  const ChooserPlacement placement = PlaceAndCopySource(source, dest, work);
  const bool hasSource = work.GetBaseAddress() != nullptr;
  Scales scales;
  glassfamily::FillRenderScales(*this, scales);

  const std::unique_ptr<ShellLayer> hairfallLayer = FetchLayer(*this, kHairfallLayerID, source);
  const std::unique_ptr<ShellLayer> weightLayer =
      IsParameterChecked(kUseWeightMapID) ? FetchLayer(*this, kWeightLayerID, source) : nullptr;

  mMaskPathCount = 0;
  if (GetOption(particlemask::kApplyAEMaskID) != 0) {
    if (const PF_Err failed = PaintMaskRoad(dest, work, mMaskPathCount)) return failed;
  }

  KRVLightParams light;
  KRVLightUI::InitializeLightParams(light, *this, dest, scales.mScaleX, scales.mScaleY, false);
  light.mDiffuse *= 4.0f;
  light.mSpecular *= 4.0f;

  if (hasSource) {
    const PixWorld* hairfall = hairfallLayer ? &hairfallLayer->World() : &work;
    const PixWorld* weight = weightLayer ? &weightLayer->World() : &work;
    HairRenderer renderer(GetHost(), KeyFrameForRender(), work, dest, hairfall, weight, scales.mScaleX,
                          scales.mScaleY, scales.mInvPixelAspect, scales.mFieldAspectY, &light, false,
                          scales.mDownsampleX, scales.mDownsampleY);
    if (renderer.Render()) return StoppedRender(dest);
  }
  if (StopRequested()) return StoppedRender(dest);
  MixWithOriginal(source, dest, placement.afterEffect);
  return PF_Err(GetErrorStatus());
}

}  // namespace HairFilterNS
