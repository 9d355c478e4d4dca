// "KRV Glow Dissolve": the layer dissolves into "Layer to Reveal" on the effect dissolves'
// road while the glow of "KRV Glow" rises and falls over the change. The strength enters the
// mix back toward the step's input: at strength 0 no glow is computed at all.
#pragma once

#include <cstdint>

#include "filters/transition/common/FilteredDissolveFilter.h"
#include "filters/transition/glowdissolve/GlowDissolveTable.h"

class BaseKeyFrame;
class ChannelProcessMap;

namespace GlowDissolveFilterNS {

class GlowDissolveFilter : public FilteredDissolveFilter {
 public:
  GlowDissolveFilter();
  ~GlowDissolveFilter() override;

 protected:
  bool RenderFilter(const effectdissolve::FilterStep& step) override;
  void EnableFilterControls() override;
  // Glows input into output by the settings of keyFrame.
  virtual void RunGlow(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output, ChannelProcessMap* map);
};

}  // namespace GlowDissolveFilterNS
