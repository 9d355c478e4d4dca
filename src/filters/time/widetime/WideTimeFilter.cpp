/*
 * Turns the step counts, the chosen rate and the host's timing into a list of frame times with
 * triangle weights, and has the base class blend those frames. PlanFrames, TriangleWeights and
 * FrameTime work from their arguments alone; Render collects the inputs, calls them in that order
 * and hands over the list. Two plans leave early: "Compensate" without a shutter passes the
 * source, and a single-frame plan skips the weights.
 */
#include "filters/time/widetime/WideTimeFilter.h"

#include <cmath>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "image/BuildPixel.h"
#include "platform/math/Saturate.h"
#include "shell/registry/AERegistry.h"

namespace WideTimeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace timefamily;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kForwardStepsID, "Forward Steps", 0),
    OwnRow(kBackwardStepsID, "Backward Steps", 0),
    OwnRow(kFrameRateID, "Frame Rate", 5, "25|29.97|30|(-|Other"),
    OwnRow(kGeometricMotionBlurID, "Geometric Motion Blur", 3, "Compensate|Switched Off|Preference Settings"),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr DescriptorRow kDescriptors[] = {
    SliderRow(kForwardStepsID, {0, 127}, {0, 16}, 1),
    SliderRow(kBackwardStepsID, {0, 126}, {0, 16}, 1),
    PopupRow(kFrameRateID, kRate30),
    HostMotionBlurPopupRow(kGeometricMotionBlurID, kSwitchedOff),
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
};

// With both limits reached a plan has 126 + 127 + 1 = 254 frames, or 508 when doubled.
constexpr float kLargestForward = 127.0f;
constexpr float kLargestBackward = 126.0f;

// The nominal rates and the rates above which every frame is taken twice (1.9 times).
struct NominalRate {
  double rate;
  double doubling;
};
constexpr NominalRate kRates[] = {{25.0, 47.5}, {29.97, 56.943}, {30.0, 57.0}};

TAEFilterRegistrar<WideTimeFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = TimeFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

int32_t LimitedSteps(float value, float largest) {
  // NaN needs its own test, since it fails both comparisons and would reach the integer
  // conversion. Within the limits 2.4 gives 2 and 2.5 gives 3.
  if (std::isnan(value) || value < 0.0f) value = 0.0f;
  if (value > largest) value = largest;
  return int32_t(value + 0.5f);
}

Plan PlanFrames(const PlanInputs& in) {
  Plan plan;
  const int32_t back = LimitedSteps(in.backward, kLargestBackward);
  const int32_t fwd = LimitedSteps(in.forward, kLargestForward);
  plan.frames = back + fwd + 1;
  plan.before = back;
  // "Other" uses the layer's own step. The test also keeps the index into kRates below within its
  // three entries.
  if (in.rate >= 3) {
    plan.spacing = double(in.step);
  } else {
    NominalRate nominal = kRates[in.rate];
    // scale / step above the doubling rate, without dividing by a zero step (which is above
    // every rate when the scale is not 0).
    const bool fast = in.step > 0 ? double(in.scale) / double(in.step) > nominal.doubling
                                  : in.step == 0 && in.scale > 0;
    if (fast) {
      // With scale 3000 and step 50 the layer runs at 60, above the 57 set for rate 30. One step
      // each way then becomes 6 frames with 2 before, and the spacing drops from 100 to 50, so the
      // series still begins 100 units back.
      plan.frames *= 2;
      plan.before *= 2;
      nominal.rate *= 2.0;
    }
    plan.spacing = double(in.scale) / nominal.rate;
  }
  double checkoutStep = 0.0;
  switch (in.geometric) {
    case kCompensate: {
      // A shutter of 32768 gives s = 0.5; a spacing of 100 then needs a checkout step of 200, half
      // of which covers the spacing.
      const float s = float(in.shutter) * (1.0f / 65536.0f);
      if (!(s > 0.0f)) {
        plan.compensateWithoutShutter = true;
        // singleFrame is still true here, so a caller has to test compensateWithoutShutter first,
        // as Render does.
        return plan;
      }
      checkoutStep = plan.spacing / double(s);
      break;
    }
    case kSwitchedOff:
      break;
    default:
      checkoutStep = plan.spacing;
      break;
  }
  plan.checkoutStep = TruncateToInt32(checkoutStep);
  // Below one time unit, truncation would put neighbouring frames at the same time. A scale of 0
  // with a nominal rate gives spacing 0 and ends here too.
  plan.singleFrame = plan.frames <= 1 || !std::isfinite(plan.spacing) || plan.spacing < 1.0;
  return plan;
}

std::vector<float> TriangleWeights(int32_t n) {
  std::vector<double> t(size_t(n > 0 ? n : 0));
  float sum = 0.0f;
  for (int32_t k = 1; k <= n; ++k) {
    // For n = 3, v runs 0.5, 1, 1.5 and t becomes 0.5, 1, 0.5. The sum is 4 and f is 0.75, so the
    // float build's weights are 0.75, 1.5, 0.75, which add up to 3.
    const double v = 2.0 * k / double(n + 1);
    t[size_t(k - 1)] = v <= 1.0 ? v : 2.0 - v;
    sum = float(double(sum) + 2.0 * t[size_t(k - 1)]);
  }
  const float f = float(double(n) / double(sum));
  // 2f, divided by full scale in the integer builds.
#if defined(KRV_BUILD_FLOAT)
  const double factor = 2.0 * double(f);
#elif defined(KRV_BUILD_8BIT)
  const double factor = double(f) / 127.5;
#else
  const double factor = double(f) * (1.0 / 16384.0);
#endif
  std::vector<float> weights(t.size());
  for (size_t k = 0; k < t.size(); ++k) weights[k] = float(t[k] * factor);
  return weights;
}

int32_t FrameTime(int32_t now, int32_t j, int32_t before, double spacing) {
  // With now 50, before 2 and spacing 50, frame 0 falls at -50 and is taken at 0, as is frame 1:
  // near the start the first frame is counted more than once.
  const int32_t t = TruncateToInt32(double(now) + double(j - before) * spacing);
  return t < 0 ? 0 : t;
}

WideTimeFilter::WideTimeFilter() : TimeBlurFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

WideTimeFilter::~WideTimeFilter() = default;

void WideTimeFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kDescriptors, ValuesLimitedToSliderRange());
}

PF_Err WideTimeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;

  PlanInputs in;
  in.forward = GetParamFloat(kForwardStepsID);
  in.backward = GetParamFloat(kBackwardStepsID);
  in.rate = GetOption(kFrameRateID);
  in.geometric = GetOption(kGeometricMotionBlurID);
  in.step = GetLocalTimeStep(true);
  in.scale = TimeScale();
  in.shutter = HostShutter();
  const Plan plan = PlanFrames(in);
  if (plan.compensateWithoutShutter) return PassSourceForCompensate(source, dest);
  if (plan.singleFrame) return RenderSingleFrame(dest, plan.checkoutStep);

  const std::vector<float> weights = TriangleWeights(plan.frames);
  // Sized by the weights, so frame j always has weight j; the earliest frame comes first.
  std::vector<Frame> frames(weights.size());
  const int32_t now = Now();
  for (size_t j = 0; j < frames.size(); ++j)
    frames[j] = {FrameTime(now, int32_t(j), plan.before, plan.spacing), weights[j]};
  return BlendFrames(source, dest, frames, plan.checkoutStep);
}

}  // namespace WideTimeFilterNS
