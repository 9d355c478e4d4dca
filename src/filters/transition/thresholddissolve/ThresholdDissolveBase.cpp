/*
 * Renders a filter step by thresholding the input and mixing the original back by a share that
 * falls as the strength rises. The derived class supplies the threshold request through
 * FillThresholdParams; the apply mode and pixel chooser decide between one combined pass and
 * separate ones.
 */
#include "filters/transition/thresholddissolve/ThresholdDissolveBase.h"

#include "filters/common/SharedParamIds.h"

namespace thresholddissolve {

// With a mix of 20 percent the share is 1 at s = 0, 0.6 at s = 0.5 and 0.2 at s = 1.
float OriginalShare(float mixPercent, float s) { return 1.0f - (1.0f - mixPercent / 100.0f) * s; }

}  // namespace thresholddissolve

using namespace effectdissolve;

// mDescriptors is set before the body runs because InitParameterMap reads it. It is a span, so the
// rows must outlive the filter.
ThresholdDissolveBase::ThresholdDissolveBase(const effectdissolve::Identity& identity, std::span<const AEParamInfo> table,
                                             std::span<const familydescriptors::DescriptorRow> descriptors)
    : EffectDissolveFilter(identity, table), mDescriptors(descriptors) {
  ThresholdDissolveBase::InitParameterMap(GetParamDescription(), 0);
  DescribeSharedGroups(GetParamDescription());
}

ThresholdDissolveBase::~ThresholdDissolveBase() = default;

void ThresholdDissolveBase::InitParameterMap(ParamDescription& map, unsigned) {
  familydescriptors::Describe(map, mDescriptors, ValuesLimitedToSliderRange());
}

float ThresholdDissolveBase::PercentParam(uint32_t id, float dephault) {
  return SettledParam(id, 0, 100, dephault) / 100.0f;
}

bool ThresholdDissolveBase::RenderFilter(const FilterStep& step) {
  const PixWorld& input = step.input;
  const PixWorld& output = step.output;
  float s = ApplyFilterAcceleration(step.strength, 1.0f);
  if (!(s >= 0.0f)) s = 0.0f;  // an acceleration that is not a number
  if (MakePixChooserMap(input, output, false, nullptr, false, false)) return true;

  const float k = thresholddissolve::OriginalShare(SettledParam(familyparams::kMixWithOriginalID, 0, 100, 0), s);
  // Practically all original: a plain copy replaces the threshold and the mix.
  if (k > 0.9999f) {
    input.CopyTo(output);
    return false;
  }
  ThresholdParams params;
  FillThresholdParams(params);
  const float mixBack = WholeAmountInBuild(256.0f * k);
  // The chooser map must be made before this test. Rendering in place also takes the longer way.
  if (mPixelChooserMap == nullptr && !LaysFilterApplyMode() && &input != &output) {
    // Nothing to lay between the threshold and the plain mix back: one pass does both.
    Threshold::RenderMixedBack(GetHost(), input, output, params, mixBack);
    return GetErrorStatus() != 0;
  }
  Threshold::Render(GetHost(), input, output, params);
  if (GetErrorStatus() != 0) return true;

  // The apply mode works on the full threshold image, so it precedes the mix back.
  ComposeFilterApplyMode(input, output, s);
  if (!StopRequested()) MixTowardSource(input, output, mixBack, MixKind::kAlphaAware, true);
  return false;
}
