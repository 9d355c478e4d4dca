// "KRV Vector Blur Dissolve": the layer dissolves into "Layer to Reveal" on the effect
// dissolves' road while the vector blur of "KRV Vector Blur" grows and dies away: the
// strength scales "Blur length". The incoming layer may be blurred with the length negated
// and the angle turned by 180 degrees. The effect's apply mode and "Mix with Original" finish
// each step; the mix does not follow the strength.
#pragma once

#include <cstdint>

#include "filters/transition/common/FilteredDissolveFilter.h"
#include "filters/transition/vectorblurdissolve/VectorBlurDissolveTable.h"

class BaseKeyFrame;
namespace VectorBlurFilterNS {
class VectorBlurParams;
}

namespace VectorBlurDissolveFilterNS {

inline constexpr uint32_t kReverseBlurID = 0x710112;   // "Reverse Blur on Reveal"
inline constexpr uint32_t kReverseAngleID = 0x710114;  // "Reverse Angle on Reveal"

extern const int32_t kVectorBlurEZModeControls[25];

class VectorBlurDissolveFilter : public FilteredDissolveFilter {
 public:
  VectorBlurDissolveFilter();
  ~VectorBlurDissolveFilter() override;

 protected:
  bool RenderFilter(const effectdissolve::FilterStep& step) override;
  void EnableFilterControls() override;
  // Blurs input into output by the settings of keyFrame along the map of params.
  virtual void RunBlur(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output,
                       VectorBlurFilterNS::VectorBlurParams& params);
};

}  // namespace VectorBlurDissolveFilterNS
