// The threshold dissolves' shared effect: the layer, the reveal or the dissolved picture
// turns into a threshold image whose share over the original follows the accelerated
// strength, with the filter's own apply mode and the pixel chooser weighting the last mix.
#pragma once

#include <span>

#include "filters/common/DescriptorRows.h"
#include "filters/transition/common/EffectDissolveFilter.h"
#include "pixelops/threshold/Threshold.h"

namespace thresholddissolve {

inline constexpr uint32_t kSoftnessID = 0x7C0006;       // "Softness"
inline constexpr uint32_t kClampSoftnessID = 0x7C0007;  // "Clamp Softness"

// The original's share of the output at accelerated strength s (0..1) with "Mix with
// Original" in percent: 1 at strength 0, the user's mix at full strength.
float OriginalShare(float mixPercent, float s);

}  // namespace thresholddissolve

class ThresholdDissolveBase : public EffectDissolveFilter {
 public:
  // Describes `descriptors` (in their order; an earlier description of an identifier wins),
  // then the shared groups.
  ThresholdDissolveBase(const effectdissolve::Identity& identity, std::span<const AEParamInfo> table,
                        std::span<const familydescriptors::DescriptorRow> descriptors);
  ~ThresholdDissolveBase() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;

 protected:
  bool RenderFilter(const effectdissolve::FilterStep& step) override;
  // The member's threshold request from its controls.
  virtual void FillThresholdParams(ThresholdParams& params) = 0;
  // A percent slider (0..100) as a fraction, limited to its range.
  float PercentParam(uint32_t id, float dephault);

 private:
  std::span<const familydescriptors::DescriptorRow> mDescriptors;
};
