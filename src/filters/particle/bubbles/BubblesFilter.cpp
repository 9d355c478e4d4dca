/*
 * Declares the current filter's controls, keeps their enabled state in step with the popups, and
 * renders a frame by translating control values into one BubblesParams record. Render builds the
 * chooser map and the working image, fills the record, integrates the travel, and hands everything
 * to BubblesRenderer before mixing the original layer back in. The control table and the
 * descriptor tables are tied together by control identifiers. The free functions for the light,
 * the late descriptors and the travel also serve the older filter, so a change to them alters
 * both.
 */
#include "filters/particle/bubbles/BubblesFilter.h"

#include <cmath>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/particle/bubbles/BubblesRenderer.h"
#include "filters/stylize/glassfamily/RenderScales.h"
#include "host/Host.h"
#include "lighting/KRVLightUI.h"
#include "lighting/LightGroupIDs.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"
#include "shell/params/ShellParamState.h"
#include "shell/registry/AERegistry.h"

namespace BubblesFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace lightgroup;

// The preset header's stored identifier.
constexpr uint32_t kPresetHeaderID = 0x1;

// Popup items are stored by position, and Render and the supervisor code interpret those
// positions, so reordering a list changes what a stored value means. For the popups spelled out
// here the number before the items is their count. The two "Position" rows are different controls,
// the deflector's and the light's, told apart by their namespaces.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kBubbleAmountID, "Bubble Amount", 2),
    OwnRow(kBubbleSizeID, "Bubble Size", 2),
    OwnRow(kSizeSpreadID, "Size Spread", 2),
    OwnRow(kDriftGroupID, "Drift", 2),
    OwnRow(kDriftSpeedID, "Drift Speed", 2),
    OwnRow(kSpeedSpreadID, "Speed Spread", 2),
    OwnRow(kDriftDirectionID, "Drift Direction", 2),
    OwnRow(kDirectionSpreadID, "Direction Spread", 2),
    OwnRow(kDriftGroupEndID, "", 2),
    OwnRow(kWobbleGroupID, "Wobble", 2),
    OwnRow(kWobbleAmplitudeID, "Wobble Amplitude", 2),
    OwnRow(kAmplitudeSpreadID, "Amplitude Spread", 2),
    OwnRow(kWobbleFrequencyID, "Wobble Frequency", 2),
    OwnRow(kFrequencySpreadID, "Frequency Spread", 2),
    OwnRow(kWobbleGroupEndID, "", 2),
    OwnRow(kDeflectorGroupID, "Deflector", 2),
    OwnRow(kForceID, "Force", 2),
    OwnRow(kRadiusID, "Radius", 2),
    OwnRow(BubblesFilterNS::kPositionID, "Position", 2),
    OwnRow(kDeflectorGroupEndID, "", 2),
    OwnRow(kReflectionGroupID, "Reflection", 2),
    OwnRow(kReflectionTypeID, "Reflection Type", 3, "Inverse|World|Dynamic"),
    OwnRow(kReflectionAmountID, "Reflection Amount", 2),
    OwnRow(kReflectionSourceID, "Reflection Source", 2, "Floating|Pinned"),
    OwnRow(kPinPositionID, "Pin Position", 2),
    OwnRow(kPinStrengthID, "Pin Strength", 2),
    OwnRow(kInvertReflectionID, "Invert Reflection", 2, ""),
    OwnRow(kReflectionGroupEndID, "", 2),
    OwnRow(kTransparencyMapID, "Transparency Map", 5, "Flat|Fade In|Fade In Sharper|Fade Out|Fade Out Softer"),
    OwnRow(kBubbleOpacityID, "Bubble Opacity", 2),
    OwnRow(kUseHostLightsID, "Use Host Lights", 2, ""),
    OwnRow(kShadingTypeID, "Shading Type", 4, "None|Lighten|Darken|Standard"),
    OwnRow(kShadingID, "Shading", 2),
    OwnRow(kGeometryGroupID, "Light Geometry", 2),
    OwnRow(kLightTypeID, "Light Type", 2, kLightTypeItems),
    OwnRow(kElevationID, "Elevation", 2),
    OwnRow(kDirectionID, "Direction", 2),
    OwnRow(lightgroup::kPositionID, "Position", 2),
    OwnRow(kGeometryGroupEndID, "", 2),
    OwnRow(kPropertiesGroupID, "Light Properties", 2),
    OwnRow(kIntensityID, "Light Intensity", 2),
    OwnRow(kColorID, "Light Color", 1),
    OwnRow(kAmbientID, "Ambient", 2),
    OwnRow(kDiffuseID, "Diffuse", 2),
    OwnRow(kSpecularID, "Specular", 2),
    OwnRow(kSpecularSpreadID, "Specular Spread", 2),
    OwnRow(kMetallicID, "Metallic", 2),
    OwnRow(kNoiseID, "Noise", 1),
    OwnRow(kPropertiesGroupEndID, "", 2),
    OwnRow(kRandomSeedID, "Random Seed", 0),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
    OwnRow(kChooserGroupID, "Apply PixelChooser", 2),
    OwnRow(kMaskSourceID, "Mask Source", 2, ""),
    OwnRow(kMaskResultID, "Mask Result", 2, ""),
    OwnRow(kModifyBubbleSizeID, "Modify Bubble Size", 2, ""),
    OwnRow(kModifyWobbleID, "Modify Wobble Amplitude", 2, ""),
    OwnRow(kChooserGroupEndID, "", 2),
};

// The light group has no rows here: the constructor lets KRVLightUI describe it between this table
// and the late one. The popup defaults are 0-based items, the same numbering that Render reads.
constexpr DescriptorRow kBubbleDescriptors[] = {
    Limited(SliderRow(kBubbleAmountID, {0, 5000}, {0, 500}, 150), {0, 1000}),
    Limited(SliderRow(kBubbleSizeID, {1, 50}, {1, 10}, 4), {1, 50}),
    SliderRow(kSizeSpreadID, {0, 100}, {0, 100}, 10),
    GroupRow(kDriftGroupID, kParamTypeGroupStart),
    Limited(SliderRow(kDriftSpeedID, {-30, 30}, {0, 5}, 1), {-5, 5}),
    SliderRow(kSpeedSpreadID, {0, 100}, {0, 100}, 10),
    AngleRow(kDriftDirectionID, {-35999, 35999}, {-360, 360}, 0),
    SliderRow(kDirectionSpreadID, {0, 100}, {0, 100}, 10),
    GroupRow(kDriftGroupEndID, kParamTypeGroupEnd),
    GroupRow(kWobbleGroupID, kParamTypeGroupStart),
    Limited(SliderRow(kWobbleAmplitudeID, {0, 600}, {0, 50}, 10), {0, 200}),
    SliderRow(kAmplitudeSpreadID, {0, 100}, {0, 100}, 10),
    SliderRow(kWobbleFrequencyID, {0, 50}, {0, 4}, 0.5f),
    SliderRow(kFrequencySpreadID, {0, 100}, {0, 100}, 10),
    GroupRow(kWobbleGroupEndID, kParamTypeGroupEnd),
    GroupRow(kDeflectorGroupID, kParamTypeGroupStart),
    Limited(SliderRow(kForceID, {0, 500}, {0, 200}, 0), {0, 500}),
    SliderRow(kRadiusID, {0, 200}, {0, 100}, 25),
    PointRow(BubblesFilterNS::kPositionID, 0.5f, 0.5f),
    GroupRow(kDeflectorGroupEndID, kParamTypeGroupEnd),
    GroupRow(kReflectionGroupID, kParamTypeGroupStart),
    WithReservedFlag(PopupRow(kReflectionTypeID, 0)),
    Limited(SliderRow(kReflectionAmountID, {-500, 500}, {-100, 100}, 50), {-500, 500}),
    WithReservedFlag(PopupRow(kReflectionSourceID, 0)),
    PointRow(kPinPositionID, 0.5f, 0.5f),
    SliderRow(kPinStrengthID, {0, 100}, {0, 100}, 90),
    CheckboxRow(kInvertReflectionID, false),
    GroupRow(kReflectionGroupEndID, kParamTypeGroupEnd),
    WithReservedFlag(PopupRow(kTransparencyMapID, kFadeIn)),
    SliderRow(kBubbleOpacityID, {0, 100}, {0, 100}, 100),
    WithReservedFlag(PopupRow(kShadingTypeID, kShadeNone)),
    SliderRow(kShadingID, {0, 100}, {0, 100}, 75),
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
};

// Used by the older filter too, through LateDescriptors.
constexpr DescriptorRow kLateDescriptors[] = {
    SliderRow(kRandomSeedID, {0, 32000}, {0, 32000}, 1024),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    GroupRow(kChooserGroupID, kParamTypeGroupStart),
    CheckboxRow(kMaskSourceID, false),
    CheckboxRow(kMaskResultID, true),
    CheckboxRow(kModifyBubbleSizeID, false),
    CheckboxRow(kModifyWobbleID, false),
    GroupRow(kChooserGroupEndID, kParamTypeGroupEnd),
};

// The group's start and end are in the list as well, so the whole group is switched together with
// its checkboxes.
constexpr uint32_t kChooserOptions[] = {kChooserGroupID,     kMaskSourceID,   kMaskResultID,
                                        kModifyBubbleSizeID, kModifyWobbleID, kChooserGroupEndID};

// The name of a control as the table gives it.
const char* NameOf(uint32_t id) {
  for (const AEParamInfo& row : sParamArray())
    if (uint32_t(row.mParamID) == id) return row.mName;
  // An identifier without a row has no name; callers pass the null on.
  return nullptr;
}

TAEFilterRegistrar<BubblesFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept for good, which keeps the returned span valid and makes the
  // table independent of the order in which static objects are initialized.
  static const std::vector<AEParamInfo> sTable = [] {
    particlefamily::TableParts parts;
    parts.showOverlayFlags = 0x02;
    parts.presetHeaderID = kPresetHeaderID;
    return ParticleFilter::BuildTable(kFilterID, kOwnRows, parts);
  }();
  return sTable;
}

KRVLightParamInitData LightDefaults() { return particlefamily::LightDefaults(25, 10, 100, 50); }

std::span<const DescriptorRow> LateDescriptors() { return kLateDescriptors; }

void BrightenForTransparency(BubblesParams& params) {
  switch (params.mTransparencyMap) {
    case kFadeIn:
    case kFadeInSharper:
      params.mLight.mDiffuse *= 1.9f;
      params.mLight.mSpecular *= 1.8f;
      break;
    case kFadeOut:
    case kFadeOutSofter:
      params.mLight.mDiffuse *= 1.3f;
      params.mLight.mSpecular *= 1.3f;
      break;
    default:
      break;
  }
}

bool IntegrateTravel(KRVFilterShell& shell, uint32_t speedID, uint32_t frequencyID, BubblesParams& params) {
  const familytime::StepClock clock = familytime::LayerClock(shell);
  // The order here decides the order of the sums: speed first, frequency second, as SetTravel
  // takes them.
  const uint32_t integrated[] = {speedID, frequencyID};
  float sums[2];
  // On failure the record's travel is left untouched, and both Render methods return without
  // drawing.
  if (!familytime::IntegrateSliders(shell, clock, integrated, sums)) return false;
  SetTravel(params, sums[0], sums[1], clock);
  return true;
}

void SetTravel(BubblesParams& params, float speedSum, float frequencySum, const familytime::StepClock& clock) {
  const float step = float(clock.step), scale = float(clock.scale);
  // The distance is negative for a positive speed, which moves bubbles up at drift angle 0. With
  // step 1 and scale 30, thirty steps at speed 1 sum to 1966080 and give -128 units.
  params.mDriftDistance = (-speedSum * step) / (scale * 512.0f);
  // The same thirty steps at frequency 1 give 2π, one full wobble cycle.
  params.mWobblePhase = frequencySum * kTwoPi * step / (scale * 65536.0f);
}

// The descriptions go in bubbles first, then light, late rows and chooser. Describe skips controls
// the map already holds, so of two rows for one control the earlier wins. The virtual
// InitParameterMap called here is this class's own, even when a derived object is being built.
BubblesFilter::BubblesFilter() : ParticleFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  KRVLightUI::InitParameterMap(map, LightDefaults(), 0);
  InitParameterMap2(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

BubblesFilter::~BubblesFilter() = default;

void BubblesFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kBubbleDescriptors, ValuesLimitedToSliderRange());
}

void BubblesFilter::InitParameterMap2(ParamDescription& map, unsigned) {
  Describe(map, LateDescriptors(), ValuesLimitedToSliderRange());
}

// Recomputes the state of the dependent controls from the current popup values rather than from
// what changed, so it can be called after any edit. The chooser's own handling comes first and
// happens even when there is no effect reference; without one, or without the suite, the rest is
// skipped and 0 returned.
PF_Err BubblesFilter::HandleUserChangedSupervisorParameter() {
  if (HasPixelChooserUI()) AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  if (mInData == nullptr || mInData->effect_ref == nullptr) return 0;
  PrepareToUpdateContextualControls();
  const PF_ParamUtilsSuite1* suite = GetParamUtilsSuite();
  if (suite == nullptr) return 0;
  PF_ParamDef* copy = ParamState().mParamCopy.data();

  const unsigned reflection = unsigned(GetParameterPopup(kReflectionTypeID));
  const unsigned shading = unsigned(GetParameterPopup(kShadingTypeID));
  const unsigned source = unsigned(GetParameterPopup(kReflectionSourceID));
  const bool hostLights = IsParameterChecked(kUseHostLightsID);

  // Host lights replace the shading type in Render, so the popup has no effect while they are on.
  if (hostLights) {
    DisableParameter(long(kShadingTypeID), copy, suite, true, nullptr);
  } else {
    EnableParameter(long(kShadingTypeID), copy, suite, nullptr);
  }
  const bool rename = UseUnusedNamingConvention();
  auto enableIf = [&](uint32_t id, bool on) {
    if (on) {
      EnableParameter(long(id), copy, suite, NameOf(id));
    } else {
      DisableParameter(long(id), copy, suite, rename, NameOf(id));
    }
  };
  // Render takes the amount from the slider only for Dynamic; Inverse and World use fixed values
  // of -1 and 1.
  enableIf(kReflectionAmountID, reflection == kReflectionDynamic);
  // Leaves the strength enabled only for Lighten and Darken without host lights.
  enableIf(kShadingID, !(shading == kShadeNone || shading == kShadeStandard || hostLights));
  const bool pinned = source == kReflectionPinned;
  enableIf(kPinPositionID, pinned);
  // A point control occupies two identifiers, X and then Y, and both halves must change state
  // together.
  enableIf(kPinPositionID + 1, pinned);
  enableIf(kPinStrengthID, pinned);
  const bool chooserOn = GetParameterPopup(pixelchooser::kViewModeID) != 0;
  for (uint32_t id : kChooserOptions) enableIf(id, chooserOn);

  KRVLightUI::HandleUserChangedSupervisorParameter(
      copy, suite, *this, shading == kShadeStandard ? kKRVLightForcedOn : kKRVLightForcedOff);
  return 0;
}

// Leaves early with kStopped when a stop is seen before or just after the chooser map is made;
// later exits return the error status. An amount too small to draw, or a failed integration,
// returns before the renderer is built, and then neither the mix nor the update of mLast takes
// place.
PF_Err BubblesFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  // Has to come before the chooser is queried below and before its map is put into the record.
  if (MakePixChooserMap(source, dest, true, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;

  BubblesParams params;
  Host* host = GetHost();
  const bool active = ChooserActive(dest);
  // Each of the four chooser options counts only while the chooser is active, whatever its
  // checkbox says.
  const bool maskSource = active && GetOption(kMaskSourceID) != 0;
  const bool maskResult = active && GetOption(kMaskResultID) != 0;
  params.mModifySize = active && GetOption(kModifyBubbleSizeID) != 0;
  params.mModifyWobble = active && GetOption(kModifyWobbleID) != 0;

  PixWorld texture;
  MakeWorkingImage(source, maskSource, texture);
  // Fills in the scales that the unit sizes, and later the light, are computed from.
  glassfamily::FillRenderScales(*this, params);
  params.mLegacyMotion = false;

  params.mBubbleAmount = GetParamFloat(kBubbleAmountID);
  if (params.mBubbleAmount < kLeastAmount) return PF_Err(GetErrorStatus());

  const bool image = dest.GetBaseAddress() != nullptr;
  // Without an image the frame is 0 by 0, so the deflector and the pin fall on the origin and the
  // deflector's radius is 0, which turns it off.
  const float W = image ? float(dest.GetWidth()) : 0.0f, H = image ? float(dest.GetHeight()) : 0.0f;
  const float unitsW = W * params.mInvScaleX, unitsH = H * params.mInvScaleY;
  params.mWobbleAmplitude = GetParamFloat(kWobbleAmplitudeID);
  // A size of 4 is a radius of 32 units, before spread and depth.
  params.mBubbleRadius = GetParamFloat(kBubbleSizeID) * 8.0f;
  params.mSizeSpread = GetParamFloat(kSizeSpreadID) * 0.01f;
  params.mSpeedSpread = GetParamFloat(kSpeedSpreadID) * 0.01f;
  // Negated to match the negative drift distance: 90 degrees gives an angle of -π/2, whose sine of
  // -1 times a negative distance moves the bubble right.
  params.mDriftAngle = -GetParamFloat(kDriftDirectionID) * kPi180;
  params.mDirectionSpread = GetParamFloat(kDirectionSpreadID) * 0.01f;
  params.mAmplitudeSpread = GetParamFloat(kAmplitudeSpreadID) * 0.01f;
  params.mFrequencySpread = GetParamFloat(kFrequencySpreadID) * 0.01f;
  params.mDeflectorForce = GetParamFloat(kForceID) * 0.01f;
  // A percentage of the frame's width alone, so the deflector stays a circle: 25 in a frame 1920
  // units wide is 480 units.
  params.mDeflectorRadius = unitsW * (0.01f * GetParamFloat(kRadiusID));
  params.mDeflectorX = unitsW * GetParamX(BubblesFilterNS::kPositionID);
  params.mDeflectorY = unitsH * GetParamY(BubblesFilterNS::kPositionID + 1);
  switch (GetOption(kReflectionTypeID)) {
    case 0:
      params.mReflectionType = kReflectInverse;
      params.mReflectionAmount = -1.0f;
      break;
    case 1:
      params.mReflectionType = kReflectWorld;
      params.mReflectionAmount = 1.0f;
      break;
    default: {
      // The slider's 50 gives 1, the same as World, and -50 gives -1, the same as Inverse. An
      // amount of exactly 0 is classed as Inverse with no strength.
      const double amount = double(GetParamFloat(kReflectionAmountID)) * 0.02;
      params.mReflectionAmount = float(amount);
      params.mReflectionType = amount > 0.0 ? kReflectWorld : kReflectInverse;
      break;
    }
  }
  const unsigned reflectionSource = GetOption(kReflectionSourceID);
  params.mReflectionSource = int32_t(reflectionSource);
  params.mPinX = unitsW * GetParamX(kPinPositionID);
  params.mPinY = unitsH * GetParamY(kPinPositionID + 1);
  // A floating reflection forces the strength to 0, whatever the disabled slider still holds.
  params.mPinStrength = reflectionSource == 0 ? 0.0f : GetParamFloat(kPinStrengthID) * 0.01f;
  params.mInvertReflection = GetOption(kInvertReflectionID) != 0;
  params.mTransparencyMap = int32_t(GetOption(kTransparencyMapID));
  params.mOpacity = GetParamFloat(kBubbleOpacityID) * 0.01f;
  params.mShading = GetParamFloat(kShadingID) * 0.01f;
  params.mShadingType = GetOption(kUseHostLightsID) != 0 ? kShadeHostLights : int32_t(GetOption(kShadingTypeID));
  // Adding a half before truncating rounds to the nearest whole seed. The seed fixes the
  // generator's start, so the same value gives the same bubbles in every frame.
  params.mRandomSeed = TruncateToInt32(double(GetParamFloat(kRandomSeedID) + 0.5f));
  // A borrowed pointer: mPixelChooserMap keeps ownership and must stay in place until the renderer
  // is done. Null is allowed and means no weighting.
  params.mChooserMap = mPixelChooserMap.get();

  KRVLightUI::InitializeLightParams(params.mLight, *this, dest, params.mScaleX, params.mScaleY, false);
  // Needs both the light from the call above and the transparency map read earlier.
  BrightenForTransparency(params);
  params.mHighQuality = host != nullptr && host->GetQuality() == 2;

  if (!IntegrateTravel(*this, kDriftSpeedID, kWobbleFrequencyID, params)) return PF_Err(GetErrorStatus());

  // Copied before drawing, so a render stopped partway still leaves its record here.
  mLast = params;
  {
    // The inner scope destroys the renderer before dest is read again for the mix.
    BubblesRenderer renderer(host, KeyFrameForRender(), texture, dest, params);
    renderer.Render();
  }
  // A stop seen now keeps the bubbles drawn so far, unmixed.
  if (StopRequested()) return PF_Err(GetErrorStatus());
  MixWithOriginal(source, dest, maskResult);
  return PF_Err(GetErrorStatus());
}

}  // namespace BubblesFilterNS
