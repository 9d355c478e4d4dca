/*
 * Describes the rain's controls and turns their values at the current frame into the two lengths
 * the renderer needs. Render begins the frame, takes the streak length from the current speed and
 * the travel from the speed summed since time 0, passes both to a RainRenderer in a RainParams,
 * then finishes the frame. Both helpers rest on 80 box units per unit of speed, so streaks and
 * motion agree.
 */
#include "filters/particle/rain/RainFilter.h"

#include <algorithm>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/particle/rain/RainRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace RainFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace weatherframe;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kRainAmountID, "Rain Amount", 1),
    OwnRow(kRainSpeedID, "Rain Speed", 3),
    OwnRow(kRainAngleID, "Rain Angle", 1),
    OwnRow(kAngularSpreadID, "Angular Spread", 1),
    OwnRow(kDropSizeID, "Drop Size", 2),
    OwnRow(kColorID, "Color", 1),
    OwnRow(kOpacityID, "Opacity", 1),
    OwnRow(kPerspectiveID, "Perspective", 1),
    OwnRow(kSourceDepthID, "Source Depth", 1),
    OwnRow(kMotionBlurID, "Motion Blur", 3, kHostBlurItems),
    OwnRow(kShutterAngleID, "Shutter Angle", 1),
    OwnRow(kRandomSeedID, "Random Seed", 0),
};

// The amount's upper bound of 32000 is the one kMostDrops is built on; a wider range here would
// only be cut there. The speed starts at 0.025 because a streak without length draws nothing.
std::vector<DescriptorRow> Descriptors() {
  return {
      CheckboxRow(familyparams::kShowOverlayControlsID, true),
      Limited(SliderRow(kRainAmountID, {0, 32000}, {0, 1000}, 300), {0, 5000}),
      Limited(SliderRow(kRainSpeedID, {0.025f, 10}, {0.1f, 2}, 1), {0.025f, 2}),
      SliderRow(kRainAngleID, {-60, 60}, {-60, 60}, 10),
      SliderRow(kAngularSpreadID, {0, 100}, {0, 100}, 10),
      Limited(SliderRow(kDropSizeID, {0, 30}, {1, 5}, 2), {0, 10}),
      Limited(SliderRow(kPerspectiveID, {0, 500}, {0, 100}, 10), {0, 200}),
      SliderRow(kSourceDepthID, {0, 1}, {0, 1}, 1, kParamTypePercentSlider),
      ColourRow(kColorID, Pix32{{255, 200, 220, 255}}),
      SliderRow(kOpacityID, {0, 1}, {0, 1}, 0.2f, kParamTypePercentSlider),
      MotionBlurRow(),
      SliderRow(kShutterAngleID, {0, 360}, {0, 360}, 180),
      SliderRow(kRandomSeedID, {0, 32000}, {0, 32000}, 0),
  };
}

TAEFilterRegistrar<RainFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = WeatherFilter::BuildWeatherTable(kFilterID, kOwnRows);
  return sTable;
}

float StreakLength(float speed, const familytime::StepClock& clock, uint32_t blur, float hostShutter,
                   float shutterAngle) {
  // Speed 1 with a step of 1/25 gives 80 × 0.04 = 3.2 box units. No downsampling enters, since
  // ViewOf scales box units by the destination's diagonal.
  float length = float(double(speed * 80.0f) * (double(clock.step) / double(clock.scale)));
  switch (blur) {
    case kBlurOff:
      break;
    case kBlurHostSettings:
      // A host shutter of 0 keeps the full step's length, as with blur off: at length 0 LayOut
      // would reject the drops.
      if (hostShutter > 0.0f) length *= hostShutter;
      break;
    default:
      // The floor keeps a tiny streak at angle 0; 180 degrees turns 3.2 into 1.6.
      length *= std::max(0.00001f, shutterAngle / 360.0f);
      break;
  }
  return length;
}

float Travel(float speedSum, const familytime::StepClock& clock) {
  // The factor is 80 / 65536, which also takes the sum out of 16.16: one step of 1/25 at speed 1
  // adds 3.2 units.
  return float(clock.step) / float(clock.scale) * speedSum * 0.0012207031f;
}

RainFilter::RainFilter() : WeatherFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

RainFilter::~RainFilter() = default;

void RainFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const std::vector<DescriptorRow> rows = Descriptors();
  Describe(map, rows, ValuesLimitedToSliderRange());
}

PF_Err RainFilter::Render(const PixWorld& source, const PixWorld& dest) {
  const Start start = BeginRender(source, dest);
  if (!start.draw) return start.result;
  const familytime::StepClock& clock = start.clock;

  RainParams params(GetHost(), dest);
  params.mStreakLength =
      StreakLength(GetParamFloat(kRainSpeedID), clock, MotionBlur(), HostShutter(), GetParamFloat(kShutterAngleID));
  // Summed rather than speed × time, so that a keyframed speed changes only the fall from then on
  // and the drops do not jump.
  constexpr uint32_t kIntegrated[] = {kRainSpeedID};
  float sum[1];
  familytime::IntegrateSliders(*this, clock, kIntegrated, sum);
  params.mTravel = Travel(sum[0], clock);
  mLastTravel = params.mTravel;
  mLastStreak = params.mStreakLength;
  {
    RainRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, params);
    renderer.Render();
  }
  return FinishRender(source, dest);
}

}  // namespace RainFilterNS
