/*
 * Declares the filter's parameters and turns their values into one render of the ripples. Render
 * builds the chooser map, works out the frame's timing, and has ReadBirths sample the drop sliders
 * once per past frame at the time those drops were born. The results go into a DrizzleParams that
 * borrows the birth records and chooser map, so both must stay unchanged until the renderer is
 * done. After the renderer finishes, the source is mixed back into the destination. The range
 * constants, the descriptor rows and the parameter table describe the same controls and have to
 * agree.
 */
#include "filters/particle/drizzle/DrizzleFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "chooser/PixelChooserParamIds.h"
#include "chooser/PixelChooserSetup.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/particle/drizzle/DrizzleRenderer.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "filters/stylize/glassfamily/RenderScales.h"
#include "lighting/KRVLightUI.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "image/BuildPixel.h"
#include "platform/math/Saturate.h"
#include "shell/params/ShellParamState.h"
#include "shell/registry/AERegistry.h"

namespace DrizzleFilterNS {

namespace {

using familytable::OwnRow;
using glassfamily::ChooserSwitch;
using namespace familydescriptors;
using namespace lightgroup;

// Used twice: to build the chooser rows in sParamArray and to enable them when the user changes a
// control. The last values match the checkbox defaults in kDescriptors.
constexpr ChooserSwitch kChooserSwitches[] = {{glassfamily::kModifyHeightID, "Modify Height", true},
                                              {glassfamily::kModifyLightingID, "Modify Lighting", true},
                                              {glassfamily::kModifyDisplacementID, "Modify Displacement", false}};

constexpr AEParamInfo kDropRows[] = {
    OwnRow(kBirthRateID, "Birth Rate", 2),
    OwnRow(kLongevityID, "Longevity (secs)", 2),
    OwnRow(kRippleWavelengthID, "Ripple Wavelength", 2),
    OwnRow(kDisplacementID, "Displacement", 2),
    OwnRow(kRippleHeightID, "Ripple Height", 2),
    OwnRow(kRippleGrowthID, "Ripple Radius Growth", 2),
    OwnRow(kRandomSeedID, "Random Seed", 1),
};

// The light rows count 2, the colour and "Noise" 1.
constexpr glassfamily::LightRowCount kLightCounts[] = {{kColorID, 1}, {kNoiseID, 1}};

// The valid ranges of the drop sliders, which every value read is held inside: a key frame
// beyond them (or not a number) would ask for endless drops or a surface of infinities.
struct Valid {
  // Both ends are inclusive, and min must not exceed max, as std::clamp requires.
  float min, max;
};
// These pairs repeat the first range of the matching rows in kDescriptors; change the two
// together, or Held will cut off values the slider accepts.
constexpr Valid kBirthRateRange{0, 1024};
constexpr Valid kLongevityRange{0, 3000};
constexpr Valid kWavelengthRange{-35999, 35999};
constexpr Valid kDisplacementRange{-1024, 1024};
constexpr Valid kHeightRange{-2, 2};
constexpr Valid kGrowthRange{0, 1024};
constexpr Valid kSeedRange{0, 32000};

constexpr DescriptorRow kDescriptors[] = {
    Replacing(CheckboxRow(familyparams::kShowOverlayControlsID, true)),
    Replacing(Limited(SliderRow(kBirthRateID, {0, 1024}, {0, 5}, 1), {0, 10})),
    Replacing(Limited(SliderRow(kLongevityID, {0, 3000}, {0, 6}, 2), {0, 10})),
    Replacing(AngleRow(kRippleWavelengthID, {-35999, 35999}, {-360, 360}, 540)),
    Replacing(Limited(SliderRow(kDisplacementID, {-1024, 1024}, {-10, 10}, 5), {-100, 100})),
    Replacing(Limited(SliderRow(kRippleHeightID, {-2, 2}, {-1, 1}, 0.5f), {-2, 2})),
    Replacing(Limited(SliderRow(kRippleGrowthID, {0, 1024}, {0, 2}, 0.5f), {0, 10})),
    Replacing(SliderRow(kRandomSeedID, {0, 32000}, {0, 32000}, 0)),
    Replacing(SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0)),
    Replacing(GroupRow(glassfamily::kApplyPixelChooserGroupID, kParamTypeGroupStart)),
    Replacing(CheckboxRow(glassfamily::kModifyHeightID, true)),
    Replacing(CheckboxRow(glassfamily::kModifyLightingID, true)),
    Replacing(CheckboxRow(glassfamily::kModifyDisplacementID, false)),
    Replacing(GroupRow(glassfamily::kApplyPixelChooserGroupEndID, kParamTypeGroupEnd)),
};

KRVLightParamInitData LightDefaults() {
  KRVLightParamInitData init;
  init.mElevation = 60;
  init.mAmbient = 25;
  init.mDiffuse = 90;
  init.mSpecular = 50;
  init.mSpecularSpread = 0.015f;
  return init;
}

// NaN needs its own branch because std::clamp would pass it through; it becomes 0, or the nearest
// end of a range without 0. The clamp is done in double before narrowing, so a birth rate of 2000
// or infinity becomes 1024.
float Held(double value, Valid range) {
  if (std::isnan(value)) return std::clamp(0.0f, range.min, range.max);
  return float(std::clamp(value, double(range.min), double(range.max)));
}

TAEFilterRegistrar<DrizzleFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built once, on the first call, and not changed afterwards, so the returned spans stay valid
  // until the program ends.
  static const std::vector<AEParamInfo> sTable = [] {
    std::vector<AEParamInfo> chooser = glassfamily::ApplyPixelChooserRows(kChooserSwitches);
    for (AEParamInfo& row : chooser) row.mNumber = 2;
    // Here the light rows start collapsed and none is supervised.
    glassfamily::LightRowStyle style;
    style.counts = kLightCounts;
    style.otherCount = 2;
    style.supervisedFlags = false;
    const std::vector<AEParamInfo> light = glassfamily::LightRows(style);
    const AEParamInfo mix = glassfamily::MixWithOriginalRow();
    // The joining order fixes the positions of the rows, and the table is looked up by control
    // number, so a block moved here would shift the controls after it.
    const std::vector<AEParamInfo> own = glassfamily::JoinRows({kDropRows, light, {&mix, 1}, chooser});
    particlefamily::TableParts parts;
    parts.showOverlayFlags = 0x02;
    return ParticleFilter::BuildTable(kFilterID, own, parts);
  }();
  return sTable;
}

// With currentTime 250 and localTimeStep 100, frameTime is 200, remainder 50 and fraction 0.5. The
// division truncates toward zero, so a time of -50 belongs to frame time 0 with fraction -0.5. The
// frameRatio field is not set here; Render fills it in.
FX_Time DrizzleTime(int32_t currentTime, int32_t timeStep, int32_t timeScale, int32_t localTimeStep,
                    int32_t shutterAngle) {
  FX_Time time;
  time.currentTime = currentTime;
  time.timeStep = timeStep;
  time.timeScale = timeScale;
  time.localTimeStep = localTimeStep;
  const double frames = std::trunc(double(currentTime) / double(localTimeStep));
  time.frameTime = int32_t(std::clamp(double(localTimeStep) * frames, double(std::numeric_limits<int32_t>::min()),
                                      double(std::numeric_limits<int32_t>::max())));
  // Subtracts in 64 bits so the difference cannot overflow before it is narrowed.
  time.remainder = int32_t(int64_t(currentTime) - int64_t(time.frameTime));
  time.fraction = double(time.remainder) / double(localTimeStep);
  time.shutter = shutterAngle != 0 ? double(shutterAngle) / 65536.0 : 1.0;
  return time;
}

// Adding the fraction puts the result on a frame start. With current time 250, step 100 and
// fraction 0.5, i = 1 gives 250 - 150 = 100 and i = 2 gives 0. A float holds whole numbers exactly
// only up to 16777216, so later times may land slightly off.
int32_t BirthTime(const FX_Time& time, int64_t i) {
  const float back = (float(i) + float(time.fraction)) * float(time.localTimeStep);
  return TruncateToInt32(double(float(time.currentTime) - back));
}

DrizzleFilter::DrizzleFilter() : ParticleFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // In a constructor this call resolves to this class's own version, even if a further class
  // derives from it. The light and chooser rows are then added by their own classes.
  InitParameterMap(map, 0);
  KRVLightUI::InitParameterMap(map, LightDefaults(), 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

DrizzleFilter::~DrizzleFilter() = default;

void DrizzleFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kDescriptors, ValuesLimitedToSliderRange());
}

PF_Err DrizzleFilter::HandleUserChangedSupervisorParameter() {
  if (HasPixelChooserUI()) AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  // Without a host effect or the parameter suite there are no controls to update, and both cases
  // report 0 instead of the state.
  if (mInData == nullptr || mInData->effect_ref == nullptr) return 0;
  const PF_Err state = PrepareToUpdateContextualControls();
  const PF_ParamUtilsSuite1* suite = GetParamUtilsSuite();
  if (suite == nullptr) return 0;
  // A view mode of 0 turns the chooser switches off.
  glassfamily::EnableApplyPixelChooser(*this, GetParameterPopup(pixelchooser::kViewModeID) != 0, kChooserSwitches,
                                       glassfamily::SwitchNaming::kByHostConvention);
  KRVLightUI::HandleUserChangedSupervisorParameter(ParamState().mParamCopy.data(), suite, *this,
                                                   kKRVLightFollowsCheckbox);
  return state;
}

// Record i - 1 holds the drops born i frames back, the indexing DrizzleMapPass relies on.
void DrizzleFilter::ReadBirths(const FX_Time& time, int64_t count) {
  mBirths.clear();
  // Asks for the old storage to be released first, so that the old and new records need not be in
  // memory together.
  mBirths.shrink_to_fit();
  if (count <= 0) return;
  // The count comes from a float a large time scale can push far beyond what memory holds.
  if (uint64_t(count) > mBirths.max_size()) throw int(4);
  try {
    mBirths.resize(size_t(count));
  } catch (const std::bad_alloc&) {
    // Allocation failures leave as the same int the size check throws, so callers have one kind of
    // exception to handle.
    throw int(4);
  } catch (const std::length_error&) {
    throw int(4);
  }
  PF_InData* in = mInData;
  const int step = int(time.localTimeStep), scale = int(time.timeScale);
  for (int64_t i = 1; i <= count; ++i) {
    DrizzleBirthRecord& e = mBirths[size_t(i - 1)];
    const int t = BirthTime(time, i);
    // The factor makes candidates, not drops: a slider at 1 gives 5 per frame, and DrizzleMapPass
    // keeps about half of them.
    e.birthCount = Held(Get_Fix_Slider(in, int(kBirthRateID), t, step, scale), kBirthRateRange) * 5.0f;
    e.invalid = e.birthCount == 0.0f;
    // A frame without drops keeps the default values in its other fields; DrizzleMapPass tests
    // `invalid` before reading them.
    if (e.invalid) continue;
    // The default angle of 540 becomes 0.15, the phase in radians that the wave gains per unit of
    // distance from the ripple's rim.
    e.waveNumber = Held(Get_Angle(in, int(kRippleWavelengthID), t, step, scale), kWavelengthRange) / 3600.0f;
    e.height = Held(Get_Fix_Slider(in, int(kRippleHeightID), t, step, scale), kHeightRange) * 0.03f;
    e.growth = Held(Get_Fix_Slider(in, int(kRippleGrowthID), t, step, scale), kGrowthRange) * 150.0f;
  }
}

PF_Err DrizzleFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, true, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;

  DrizzleParams params;
  Host* host = GetHost();
  KeyFrame chooserSettings(host);
  StuffPixelChooserParmsInKeyframe(chooserSettings);
  const PixelChooserSetup setup(host, chooserSettings, dest);
  // The scales must be filled in before the light is set up further down, which reads mScaleX and
  // mScaleY.
  glassfamily::FillRenderScales(*this, params);

  PF_InData* in = mInData;
  const int32_t currentTime = in != nullptr ? in->current_time : 0;
  const int32_t timeStep = in != nullptr ? in->time_step : 0;
  // The host's scale is unsigned; one beyond 31 bits is held at the largest the record keeps.
  const int32_t timeScale =
      in != nullptr ? int32_t(std::min<uint32_t>(in->time_scale, uint32_t(std::numeric_limits<int32_t>::max()))) : 0;
  const int32_t localTimeStep = int32_t(GetLocalTimeStep(true));
  const float longevity = Held(GetParamFloat(kLongevityID), kLongevityRange);
  const float fps = localTimeStep != 0 ? float(timeScale) / float(localTimeStep) : 0.0f;
  // Cleared ahead of the early return below, so that LastParams and LastBirths do not show an
  // earlier render.
  mBirths.clear();
  mLastParams = DrizzleParams{};
  // Without a frame length there are no past frames: the frame is the source.
  if (localTimeStep == 0 || fps == 0.0f) {
    source.CopyTo(dest);
    return 0;
  }
  // Divides by localTimeStep, which the test above has shown not to be 0.
  params.mTime = DrizzleTime(currentTime, timeStep, timeScale, localTimeStep, in != nullptr ? in->shutter_angle : 0);
  // The ratio is 1 at 30 frames per second and 1.25 at 24; it scales the ripple radius in
  // DrizzleMapPass.
  params.mTime.frameRatio = 30.0f / fps;
  const float lifeFrames = longevity * fps;
  // A negative frame step makes the rate and this product negative; the life is then 0. Two
  // seconds at 30 frames per second give 60.
  params.mLifeFrames = lifeFrames > 0.0f ? lifeFrames : 0.0f;
  params.mFrameRatio = 30.0f / fps;
  // DrizzleMapPass calls BirthRecordCount with the same life to find how many records to walk, so
  // the count here must come from the same value.
  ReadBirths(params.mTime, BirthRecordCount(params.mLifeFrames));
  // A borrowed pointer, null when there are no records. mLastParams copies it too, so it is good
  // only until mBirths next changes.
  params.mBirths = mBirths.empty() ? nullptr : mBirths.data();

  params.mDisplacement = Held(GetParamFloat(kDisplacementID), kDisplacementRange) * 3.0f;
  // Held keeps the seed at 0 or above, so adding 0.5 and truncating rounds to the nearest: 12.6
  // gives 13.
  params.mRandomSeed = TruncateToInt32(double(Held(GetParamFloat(kRandomSeedID), kSeedRange) + 0.5f));
  params.mHighQuality = GetQuality() == 2;
  params.mChooserMap = mPixelChooserMap.get();
  // With an inactive chooser the three switches go off but the map pointer stays set.
  // DrizzleDistortPass then still works pixel by pixel, with the weights having no effect.
  const bool weighted = setup.mActive != 0 && params.mChooserMap != nullptr;
  params.mModifyHeight = weighted && GetOption(glassfamily::kModifyHeightID) != 0;
  params.mModifyLighting = weighted && GetOption(glassfamily::kModifyLightingID) != 0;
  params.mModifyDisplacement = weighted && GetOption(glassfamily::kModifyDisplacementID) != 0;
  KRVLightUI::InitializeLightParams(params.mLight, *this, dest, params.mScaleX, params.mScaleY, false);
  mLastParams = params;

  {
    // The braces end the renderer's life before the destination is mixed.
    DrizzleRenderer renderer(host, KeyFrameForRender(), source, dest, params);
    if (renderer.Render()) return kStopped;
  }
  if (StopRequested()) return PF_Err(GetErrorStatus());
  // The integer builds mix by a whole amount out of 256.
  const float amount = BuildTraits::kIsInteger ? std::trunc(MixWithOriginalAmount()) : MixWithOriginalAmount();
  MixTowardSource(source, dest, amount, MixKind::kAlphaAware, false);
  return PF_Err(GetErrorStatus());
}

}  // namespace DrizzleFilterNS
