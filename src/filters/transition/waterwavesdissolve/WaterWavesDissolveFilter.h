// "KRV Water Waves Dissolve": the layer dissolves into "Layer to Reveal" on the effect
// dissolves' road while the water waves of "KRV Water Waves" calm down towards both ends of
// the change: the strength scales the wave amplitude and the spotlight. "View Texture" shows
// the wave texture at full strength instead, and then ends the render at its first step.
#pragma once

#include <cstdint>

#include "filters/transition/common/FilteredDissolveFilter.h"
#include "filters/transition/waterwavesdissolve/WaterWavesDissolveTable.h"

class BaseKeyFrame;
class ChannelProcessMap;

namespace WaterWavesDissolveFilterNS {

class WaterWavesDissolveFilter : public FilteredDissolveFilter {
 public:
  WaterWavesDissolveFilter();
  ~WaterWavesDissolveFilter() override;

 protected:
  bool RenderFilter(const effectdissolve::FilterStep& step) override;
  // The copies at exactly 0 and 100 percent only while the texture is viewed.
  bool TakesShortcuts() override;
  void EnableFilterControls() override;
  // Waves input into output by the settings of keyFrame.
  virtual void RunWaves(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output, ChannelProcessMap* map);

 private:
  // "View Texture" read as the renderer reads it: only its two texture items are on.
  bool ViewsTexture();
};

}  // namespace WaterWavesDissolveFilterNS
