// "KRV Super Dissolve": the source dissolves into "Layer to Reveal" through a
// blend image, the reveal laid over the source in an apply mode (or a mix of
// two) and put through levels; the blend fades in up to 50 % and gives way to
// the reveal over the source after it. On the plain shell with the transition
// mix-in; LayeredComposite does the pixel work.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/common/PlainDissolveFilter.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"

namespace SuperDissolveFilterNS {

inline constexpr int32_t kFilterID = 334;

inline constexpr uint32_t kApplyModeID = 0x7100BF; // "Apply Mode"
inline constexpr uint32_t kApplyMixID = 0x7100C0;  // "Apply Mix"
inline constexpr uint32_t kMixFromID = 0x7100C2;   // "Mix From"
inline constexpr uint32_t kInputBlackID =
    0x7100C3; // then Input White, Gamma, Output Black, Output White
inline constexpr uint32_t kInputWhiteID = 0x7100C4;
inline constexpr uint32_t kGammaID = 0x7100C5;
inline constexpr uint32_t kOutputBlackID = 0x7100C6;
inline constexpr uint32_t kOutputWhiteID = 0x7100C7;
inline constexpr uint32_t kLevelsOnID =
    0x84001C; // described on, without a control

extern const int32_t kSuperDissolveCheckOutParams[1];
extern const int32_t kSuperDissolveEZModeControls[1];

std::span<const AEParamInfo> sParamArray();

// The controls as the composite reads them: popup items, sliders in their
// units, t 0..1.
struct BlendSettings {
  unsigned applyMode = 26, mixFrom = 16;
  float applyMix = 100, inputBlack = 10, inputWhite = 90, gamma = 110,
        outputBlack = 0, outputWhite = 100;
  bool levels = true;
};
// The composite's request at progress t (limited to 0..1 here, so that a
// damaged "Percent Done" cannot move the dissolve position past ±256).
LayeredCompositeDataBlock BlendBlock(const BlendSettings &settings, float t);

class SuperDissolveFilter : public PlainDissolveFilter {
public:
  SuperDissolveFilter();
  ~SuperDissolveFilter() override;

  void InitParameterMap(ParamDescription &map, unsigned flags) override;
  PF_Err Render(const PixWorld &source, const PixWorld &dest) override;
};

} // namespace SuperDissolveFilterNS
