// "KRV Vevazidi Radev": construction, controls, supervision, widgets and the render road.
#include "filters/particle/vevazidiradev/ParticleWorldFilter.h"

#include <bit>
#include <cmath>

#include "filters/particle/common/WeatherFilter.h"
#include "filters/particle/vevazidiradev/PWLegacySeqData.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/PixelConvert.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "pixelops/maputil/PixMapMix.h"
#include "shell/common/HostIdentification.h"
#include "shell/curve/FreehandCurveControl.h"
#include "shell/curve/FreehandCurveFactory.h"
#include "shell/sequence/SequenceHandles.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace ParticleWorldFilterNS {

namespace {

// One map for the whole process, shared by all instances of the filter; the static accessor hands
// out a pointer through which it can be changed.
std::vector<int> sHostIndexToControlIndexMap;

}  // namespace

// Puts the options at their defaults and marks two groups to start open, then describes the
// parameters. The audio reactor parameters are added last, to a map that already holds the
// filter's own.
ParticleWorldFilter::ParticleWorldFilter()
    : ParticleWorldBase(true, particlefamily::FamilyIdentityOf(ParticleWorldIdentity()), sParamArray(), ParticleWorldIdentity()),
      KRVFilterShell(this) {
  ResetOptions(mOptions);
  StartParamOpen(kProducerGroupID);
  StartParamOpen(kAnimationGroupID);
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  map.mValuesLimitedToSliderRange = ValuesLimitedToSliderRange() ? 1 : 0;
  Internal_InitAudioReactorParams(map);
}

ParticleWorldFilter::~ParticleWorldFilter() = default;

// Declares the parameters from the table rows, then handles the opacity curve separately. Its
// default travels as the raw bits of a float, so it must be unpacked the same way and not read as
// an integer.
void ParticleWorldFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const std::vector<familydescriptors::DescriptorRow> rows = DescriptorRows();
  familydescriptors::Describe(map, rows, ValuesLimitedToSliderRange());
  // The curve control takes its default shape from the description's float.
  map.Declare(kOpacityCurveID, ParamDescriptor(std::bit_cast<uint32_t>(float(kDefaultOpacityCurve)),
                                               freehand::kFreehandExpandedType, true));
}

// Old sequence data is recognised by its size alone, so a new data layout must not share a size
// with a legacy record.
bool ParticleWorldFilter::HasLegacySeqData(unsigned size) { return IsLegacyRecordSize(size); }

std::vector<int>* ParticleWorldFilter::GetStaticHostIndexToControlIndexMap() { return &sHostIndexToControlIndexMap; }

// The base class goes first, then the two popup lists are filled. Its error code is returned
// unchanged, and the lists are set even when it reports a failure.
PF_Err ParticleWorldFilter::InitParamObjects() {
  const PF_Err err = ParticleWorldBase::InitParamObjects();
  SetPopupString(kOpacityMapID, OpacityMapItems());
  // The item list depends on whether the host offers its own motion blur setting.
  SetPopupString(kMotionBlurID,
                 HostSupportsHostMotionBlur() ? weatherframe::kHostBlurItems : weatherframe::kOwnBlurItems);
  return err;
}

// ---- supervision ----

void ParticleWorldFilter::Enable(uint32_t id, const char* name, bool on, bool rename) {
  EnableParameter(long(id), name, on, rename);
}

// Picks one of three states: colours from the layer, five custom colours, or birth and death
// colours through the colour map. The flags start false, so controls outside the chosen state end
// up disabled.
void ParticleWorldFilter::SuperviseColours() {
  const uint32_t object = GetParameterPopup(kParticleObjectsID);
  // The textured shapes and the lenses take their colours from the layer.
  const bool fromLayer = object == 13 || object == 14 || (object >= 18 && object <= 22);
  bool custom = false, birth = false, death = false;
  if (fromLayer) {
    Enable(kUseCustomColorsID, "Use Custom Colors", false, true);
    Enable(kColorMapID, "Color Map", false, true);
  } else {
    Enable(kUseCustomColorsID, "Use Custom Colors", true, true);
    if (IsParameterChecked(kUseCustomColorsID)) {
      Enable(kColorMapID, "Color Map", false, true);
      custom = true;
    } else {
      Enable(kColorMapID, "Color Map", true, true);
      const uint32_t map = GetParameterPopup(kColorMapID);
      // Map 0 uses both colours, 1 the death colour, 2 the birth colour, and higher items neither.
      birth = map == 0 || map == 2;
      death = map == 0 || map == 1;
    }
  }
  const bool rename = UseUnusedNamingConvention();
  Enable(kBirthColorID, "Birth Color", birth, rename);
  Enable(kDeathColorID, "Death Color", death, rename);
  static const char* const kCustomNames[] = {"Custom Color 1", "Custom Color 2", "Custom Color 3", "Custom Color 4",
                                             "Custom Color 5"};
  for (uint32_t i = 0; i < 5; ++i) Enable(kCustomColor1ID + i, kCustomNames[i], custom, rename);
}

// The grid popup is the master switch. When it is off, every guide control is disabled, whatever
// the individual checkboxes say.
void ParticleWorldFilter::SuperviseGuides() {
  const bool rename = UseUnusedNamingConvention();
  const uint32_t grid = GetParameterPopup(kGridPopupID);
  const bool guides = grid != kGridOff;
  Enable(kGridGroupID, "Grid", guides, rename);
  Enable(kHorizonOnID, "Horizon On", guides, rename);
  Enable(kPositionOnID, "Position On", guides, rename);
  Enable(kMotionPathOnID, "Motion Path On", guides, rename);
  Enable(kGridOnID, "Grid On", guides, rename);
  Enable(kAxisBoxOnID, "Axis Box On", guides, rename);
  Enable(kGridGroupEndID, "", guides, rename);
  // A guide's detail controls need both the master switch and that guide's own checkbox.
  const bool path = guides && IsParameterChecked(kMotionPathOnID);
  const bool lines = guides && IsParameterChecked(kGridOnID);
  Enable(kHorizonColorID, "Horizon Color", guides && IsParameterChecked(kHorizonOnID), rename);
  Enable(kPositionColorID, "Position Color", guides && IsParameterChecked(kPositionOnID), rename);
  Enable(kMotionPathColorID, "Motion Path Color", path, rename);
  Enable(kMotionPathFramesID, "Motion Path Frames", path, rename);
  Enable(kGridColorID, "Grid Color", lines, rename);
  Enable(kDivisionsID, "Divisions", lines, rename);
  Enable(kGridSizeID, "Grid Size", lines, rename);
  // The floor modes fix the axis when drawing, so the choice would have no effect there.
  Enable(kViewAxisID, "View Axis", lines && grid != kGridFloor && grid != kGridFloorNoParticles, rename);
}

// Brings the enabled state of dependent controls in line with the current popups and checkboxes.
// Without a host effect or the utility suite it does nothing and returns 0, so a missing suite
// isn't reported as an error.
PF_Err ParticleWorldFilter::HandleUserChangedSupervisorParameter() {
  if (mInData == nullptr || mInData->effect_ref == nullptr) return 0;
  // The shell holds the parameter utilities for the rest of the call.
  PrepareToUpdateContextualControls();
  if (GetParamUtilsSuite() == nullptr) return 0;
  SuperviseColours();
  SuperviseGuides();
  const bool rename = UseUnusedNamingConvention();
  // The three bounce controls matter for one floor behaviour and are disabled for the others.
  const bool bounce = GetParameterPopup(kFloorInteractionID) == kFloorBounce;
  Enable(kBounceAmountID, "Bounce Amount", bounce, rename);
  Enable(kBounceRandomID, "Bounce Random", bounce, rename);
  Enable(kBounceSpreadID, "Bounce Spread", bounce, rename);
  const uint32_t cue = GetParameterPopup(kDepthCueID);
  // Depth serves every cue except none, while the fog colour needs the fog cue in particular.
  Enable(kDepthID, "Depth", cue != kDepthCueNone, rename);
  Enable(kFogColorID, "Fog Color", cue == kDepthCueFog, rename);
  Enable(kShutterAngleID, "Shutter Angle", GetParameterPopup(kMotionBlurID) == weatherframe::kBlurOn, rename);
  return 0;
}

// Adds handles for the radius controls: red for the overall scale, blue for x and y together,
// green for z. Nothing is added when the overlay checkbox is off.
void ParticleWorldFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  container.AddXYMasterOverlay(int(kRadiusScaleID), kOverlayColorRed, 15.0f, -1, middle);
  container.AddXYMasterOverlay(-1, int(kRadiusXID), int(kRadiusYID), kOverlayColorBlue, -1000.0f, 0.0f, -1);
  container.AddXYMasterOverlay(int(kRadiusZID), kOverlayColorGreen, -15.0f, -1, middle);
}

// ---- options ----

void ReadOptionParameters(BaseKeyFrame& key, PWOptionsData& o) {
  // These helpers read the same stored value in different ways: as a flag, as an item number, as a
  // float or as a colour. Each must match the parameter's real type, because the bits are not
  // converted.
  const auto on = [&key](uint32_t id) { return key.GetParamValue(id).Bits() != 0; };
  const auto item = [&key](uint32_t id) { return int32_t(key.GetParamValue(id).Bits()); };
  const auto value = [&key](uint32_t id) { return key.GetParamValue(id).Float(); };
  const auto colour = [&key](uint32_t id) {
    // Stored colours have 8 bits per channel and are widened here to the pixel type of the build.
    // The float build also sets alpha to 1, while the other two carry the stored alpha over.
    const Pix32 c = key.GetParamValue(id).Colour();
#if defined(KRV_BUILD_FLOAT)
    constexpr float kByte = 1.0f / 255.0f;
    return PixFloat{{1.0f, float(c.red) * kByte, float(c.green) * kByte, float(c.blue) * kByte}};
#elif defined(KRV_BUILD_8BIT)
    return c;
#else
    using PixelConvert::EightToSixteen;
    return Pix64{{EightToSixteen(c.alpha), EightToSixteen(c.red), EightToSixteen(c.green), EightToSixteen(c.blue)}};
#endif
  };
  o.useCustomColors = on(kUseCustomColorsID);
  for (uint32_t i = 0; i < 5; ++i) {
    // Custom colours are kept as floats in every build, so the integer builds scale them back to
    // the 0 to 1 range after the helper has produced its own pixel type.
    const PWGuideColour c = colour(kCustomColor1ID + i);
#if defined(KRV_BUILD_FLOAT)
    o.customColors[i] = c;
#elif defined(KRV_BUILD_8BIT)
    // This is 1/255, the step of one 8-bit level.
    constexpr float kScale = 0.003921569f;
    o.customColors[i] = PixFloat{{c.alpha * kScale, c.red * kScale, c.green * kScale, c.blue * kScale}};
#else
    // Full scale in the 16-bit build is 32768, not 65535, so that value maps to exactly 1.
    constexpr float kScale = 1.0f / 32768.0f;
    o.customColors[i] = PixFloat{{c.alpha * kScale, c.red * kScale, c.green * kScale, c.blue * kScale}};
#endif
  }
  o.horizonOn = on(kHorizonOnID);
  o.positionOn = on(kPositionOnID);
  o.motionPathOn = on(kMotionPathOnID);
  o.gridOn = on(kGridOnID);
  o.axisBoxOn = on(kAxisBoxOnID);
  o.horizonColor = colour(kHorizonColorID);
  o.positionColor = colour(kPositionColorID);
  o.motionPathColor = colour(kMotionPathColorID);
  o.gridColor = colour(kGridColorID);
  o.fogColor = colour(kFogColorID);
  o.motionPathFrames = RoundedCount(value(kMotionPathFramesID), 2, 200, 30);
  o.gridDivisions = RoundedCount(value(kDivisionsID), 2, 64, 16);
  o.viewAxis = item(kViewAxisID);
  o.gridSize = value(kGridSizeID);
  o.compositeWithOriginal = on(kCompositeID);
  o.motionBlur = item(kMotionBlurID);
  o.renderParticles = item(kRenderParticlesID);
  o.renderAnimation = item(kRenderAnimationID);
  o.depthCue = item(kDepthCueID);
  o.floorInteraction = item(kFloorInteractionID);
  o.depth = value(kDepthID);
  // Percent controls become fractions here, so 50 is stored as 0.5.
  o.bounceAmount = value(kBounceAmountID) * 0.01f;
  o.bounceRandom = value(kBounceRandomID) * 0.01f;
  o.bounceSpread = value(kBounceSpreadID) * 0.01f;
  o.delayParticleRelease = value(kDelayReleaseID) * 0.01f;
  // Takes the x id and reads the next two ids as y and z. The ids of each direction must therefore
  // stay consecutive and in that order.
  const auto triple = [&value](uint32_t x) { return ScaledDirection(value(x), value(x + 1), value(x + 2)); };
  o.gravityDirection = triple(kGravityXID);
  o.lightDirection = triple(kLightXID);
  o.axisDirection = triple(kAxisDirectionXID);
  o.rotDistribution = triple(kRotXDistributionID);
}

// Fills mOptions from one of two sources: a legacy record in the sequence data, or the current
// parameters. Clearing the flag first stops an earlier render's legacy state from carrying over.
void ParticleWorldFilter::InitOptionsData() {
  mOptionsFromLegacyData = false;
  PF_InData* in = GetInData();
  PF_Handle handle = in != nullptr ? in->sequence_data : nullptr;
  if (handle != nullptr) {
    // The lock lasts until the end of this block, so the record has to be converted into mOptions
    // before the block is left.
    const seqdata::StLockedHandle locked(in, handle);
    const uint64_t size = seqdata::SequenceHandleSize(in, handle);
    // The size is checked against 32 bits before the cast; otherwise a huge size could be cut down
    // to one that looks like a legacy record.
    if (locked.Data() != nullptr && size <= 0xFFFFFFFFu && HasLegacySeqData(unsigned(size))) {
      // Besides skipping the parameter read below, this flag makes RenderParticles use the
      // record's custom colours for every birth time.
      mOptionsFromLegacyData = true;
      const PWLegacySeqData record(locked.Data(), size);
      record.Convert(mOptions, mOptions.opacityCurve);
    }
  }
  if (!mOptionsFromLegacyData) {
    BaseKeyFrame& key = KeyFrameForRender();
    // The callback supplies the hand-drawn curve from its control. If the control is missing or of
    // another type, the cast gives null and the curve passed in is left as it was.
    ChooseOpacityCurve(
        key.GetParamValue(kOpacityMapID).Bits(), HostHasCustomCurves(),
        [this](GraphData& curve) {
          if (auto* drawn = dynamic_cast<FreehandCurveControl*>(GetParamControl(kOpacityCurveID)))
            drawn->CopyGraphData(curve);
        },
        mOptions.opacityCurve);
    ReadOptionParameters(key, mOptions);
  }
  // Runs for both sources, so legacy values go through the same checks as current ones.
  ValidateOptions(mOptions);
}

// ---- render ----

PF_Err ParticleWorldFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // Has to come before the particle pass, which reads its settings from mOptions and adjusts some
  // of them.
  InitOptionsData();
  RenderParticles(source, dest);
  // A stopped render returns its status here, before the mix touches a partly drawn output.
  if (StopRequested()) return PF_Err(GetErrorStatus());
  // Turns a percentage into 256ths: 50 gives 128. In the integer builds, 33 gives 84.48 and is
  // then cut to 84.
  float amount = KeyFrameForRender().GetParamValue(kMixWithOriginalID).Float() / 100.0f * 256.0f;
#if !defined(KRV_BUILD_FLOAT)
  amount = std::trunc(amount);  // the integer builds mix by whole 256ths
#endif
  // An amount of zero leaves the rendered picture unchanged, so the pass is skipped; a damaged
  // value that isn't finite is treated the same way.
  if (amount != 0.0f && std::isfinite(amount)) MixPixMapsAlphaAware(source, dest, amount);
  return PF_Err(GetErrorStatus());
}

}  // namespace ParticleWorldFilterNS
