// "KRV RGB Dissolve": the outgoing layer turns into "Layer to Reveal" one
// colour channel after the other, each channel on its own timing curve of holds
// and eases; alpha follows the plain percentage. On the plain shell with the
// transition mix-in: no chooser, no tracker. The mix itself is RGBMix's; the
// filter fills its settings and may draw the three curves over the result.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/common/PlainDissolveFilter.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"

namespace RGBDissolveFilterNS {

inline constexpr int32_t kFilterID = 335;

inline constexpr uint32_t kViewEaseCurvesID = 0x7100D4; // "View Ease Curves"
inline constexpr uint32_t kReverseEaseCurvesID =
    0x7100AA; // "Reverse Ease Curves"
// The first of each channel's four sliders: Hold In, Hold Out, Ease In, Ease
// Out.
inline constexpr uint32_t kRedFirstID = 0x7100C8;
inline constexpr uint32_t kGreenFirstID = 0x7100CC;
inline constexpr uint32_t kBlueFirstID = 0x7100D0;

extern const int32_t kRGBDissolveCheckOutParams[1];
extern const int32_t kRGBDissolveEZModeControls[1];

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The mixer's settings for channel amounts r, g, b and percentage p (fractions;
// p limited to 0..1 here, so that a damaged "Percent Done" cannot drive the
// alpha amount past 256).
CompositeDataBlock ChannelMixBlock(float r, float g, float b, float p);

class RGBDissolveFilter : public PlainDissolveFilter {
public:
  RGBDissolveFilter();
  ~RGBDissolveFilter() override;

  void InitParameterMap(ParamDescription &map, unsigned flags) override;
  PF_Err Render(const PixWorld &source, const PixWorld &dest) override;

  // Darkens dest, titles it and plots the three channels' curves, one point per
  // column each.
  void PreviewEaseCurves(const PixWorld &dest);

private:
  bool mReverseEaseCurves = false; // of the render in progress
};

} // namespace RGBDissolveFilterNS
