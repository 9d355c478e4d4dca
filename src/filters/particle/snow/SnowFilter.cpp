/*
 * Describes the snow's controls and works out how far the flakes have moved and how they are
 * smeared in the current frame. Render picks a shutter fraction from the blur mode, and SetShutter
 * combines it with the current speed and frequency into a streak length and a phase step.
 * SetTravel gets the travel and phase from the same two sliders summed over time, and a
 * SnowRenderer draws from the filled SnowParams.
 */
#include "filters/particle/snow/SnowFilter.h"

#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/particle/snow/SnowRenderer.h"
#include "params/ParamDescription.h"
#include "platform/math/MathConstants.h"
#include "shell/registry/AERegistry.h"

namespace SnowFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace weatherframe;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kSnowAmountID, "Snow Amount", 1),
    OwnRow(kSnowSpeedID, "Snow Speed", 3),
    OwnRow(kAngularOffsetID, "Angular Offset", 2, nullptr, 0x2),
    OwnRow(kAmplitudeID, "Amplitude", 2),
    OwnRow(kFrequencyID, "Frequency", 2),
    OwnRow(kFlakeSizeID, "Flake Size", 2),
    OwnRow(kPerspectiveID, "Perspective", 1),
    OwnRow(kSourceDepthID, "Source Depth", 1),
    OwnRow(kOpacityID, "Opacity", 1),
    OwnRow(kMotionBlurID, "Motion Blur", 3, kHostBlurItems),
    OwnRow(kShutterAngleID, "Shutter Angle", 1),
    OwnRow(kRandomSeedID, "Random Seed", 1),
};

// The speed may be negative, and its sign carries through to both the travel and the streak
// length, so neither can be taken as a magnitude.
std::vector<DescriptorRow> Descriptors() {
  return {
      CheckboxRow(familyparams::kShowOverlayControlsID, true),
      Limited(SliderRow(kSnowAmountID, {0, 32000}, {0, 1000}, 300), {0, 5000}),
      Limited(SliderRow(kSnowSpeedID, {-30, 30}, {-3, 3}, 1), {-5, 5}),
      AngleRow(kAngularOffsetID, {-35999, 35999}, {-360, 360}, 180),
      Limited(SliderRow(kAmplitudeID, {0, 50}, {0, 5}, 2), {0, 10}),
      Limited(SliderRow(kFrequencyID, {0, 50}, {0, 4}, 1), {0, 10}),
      Limited(SliderRow(kFlakeSizeID, {0, 50}, {1, 5}, 2), {0, 10}),
      Limited(SliderRow(kPerspectiveID, {0, 500}, {0, 100}, 33.3f), {0, 200}),
      SliderRow(kSourceDepthID, {0, 1}, {0, 1}, 1, kParamTypePercentSlider),
      SliderRow(kOpacityID, {0, 1}, {0, 1}, 0.5f, kParamTypePercentSlider),
      MotionBlurRow(),
      SliderRow(kShutterAngleID, {0, 360}, {0, 360}, 180),
      SliderRow(kRandomSeedID, {0, 32000}, {0, 32000}, 0),
  };
}

TAEFilterRegistrar<SnowFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = WeatherFilter::BuildWeatherTable(kFilterID, kOwnRows);
  return sTable;
}

void SetShutter(SnowParams& p, float f, float speed, float frequency, const familytime::StepClock& clock) {
  const float step = float(clock.step), scale = float(clock.scale);
  // Blur off, a host shutter of 0 and a shutter angle of 0 all arrive as f = 0 and clear the three
  // fields together. Rain differs: there a zero shutter still leaves a streak.
  if (f == 0.0f) {
    p.mMotionBlur = false;
    p.mStreakLength = 0.0f;
    p.mPhaseStep = 0.0f;
    return;
  }
  p.mMotionBlur = true;
  // With f = 0.5, speed 1, no downsampling and a step of 1/25 this is 0.5 × 0.04 × 256 = 5.12.
  p.mStreakLength = f * p.mDownsampleX * step / scale * (speed * 256.0f);
  // In radians: the same values at frequency 1 give 0.04 × 0.5 × 2π, about 0.126.
  p.mPhaseStep = step * (f * kTwoPi) / scale * frequency;
}

void SetTravel(SnowParams& p, float speedSum, float frequencySum, const familytime::StepClock& clock) {
  const float step = float(clock.step), scale = float(clock.scale);
  // The sum is in 16.16, so 256 / 65536 leaves a division by 256: one step of 1/25 at speed 1 adds
  // 10.24, the streak length of a fully open shutter.
  p.mTravel = speedSum * p.mDownsampleX * step / (256.0f * scale);
  p.mPhase = step * (frequencySum * kTwoPi) / (scale * 65536.0f);
}

SnowFilter::SnowFilter() : WeatherFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

SnowFilter::~SnowFilter() = default;

void SnowFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const std::vector<DescriptorRow> rows = Descriptors();
  Describe(map, rows, ValuesLimitedToSliderRange());
}

PF_Err SnowFilter::Render(const PixWorld& source, const PixWorld& dest) {
  const Start start = BeginRender(source, dest);
  if (!start.draw) return start.result;
  const familytime::StepClock& clock = start.clock;

  SnowParams params(GetHost(), dest);
  float f = 0.0f;
  switch (MotionBlur()) {
    case kBlurOff:
      break;
    case kBlurHostSettings:
      f = HostShutter();
      break;
    default:
      f = GetParamFloat(kShutterAngleID) / 360.0f;
      break;
  }
  SetShutter(params, f, GetParamFloat(kSnowSpeedID), GetParamFloat(kFrequencyID), clock);
  // Both sliders are summed because frequency × time would make the phase jump wherever the
  // frequency is keyframed. The sums follow the order of these ids, and SetTravel takes the
  // speed's first.
  constexpr uint32_t kIntegrated[] = {kSnowSpeedID, kFrequencyID};
  float sums[2];
  familytime::IntegrateSliders(*this, clock, kIntegrated, sums);
  SetTravel(params, sums[0], sums[1], clock);
  mLast = Motion{params.mMotionBlur, params.mStreakLength, params.mPhaseStep, params.mTravel, params.mPhase};
  {
    SnowRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, params);
    renderer.Render();
  }
  return FinishRender(source, dest);
}

}  // namespace SnowFilterNS
