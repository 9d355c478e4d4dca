// "KRV Toner Dissolve": the layer dissolves into "Layer to Reveal" on the filtered dissolves'
// frame while levels and a tint (or a three-colour toner) rise on the outgoing layer and fall
// on the incoming one, with the filter's apply mode and its mix with the original.
#pragma once

#include <cstdint>

#include "filters/transition/common/FilteredDissolveFilter.h"
#include "filters/transition/tonerdissolve/TonerDissolveTable.h"

namespace TonerDissolveFilterNS {

inline constexpr uint32_t kFilterRenderingID = 0x710111;  // "Filter Rendering"
inline constexpr uint32_t kHighlightsID = 0x71010D;
inline constexpr uint32_t kMidtonesID = 0x71010E;
inline constexpr uint32_t kShadowsID = 0x71010F;
inline constexpr uint32_t kUseMidtonesID = 0x710110;  // "Use Midtones Color"
// (Named apart from the tracker's own levels, which a member function would find first.)
inline constexpr uint32_t kLevelsBlackID = 0x7100C3;  // "Input Black"
inline constexpr uint32_t kLevelsWhiteID = 0x7100C4;  // "Input White"
inline constexpr uint32_t kLevelsGammaID = 0x7100C5;  // "Gamma"
inline constexpr uint32_t kReverseColorsID = 0x7C0009;

// "Filter Rendering" items.
enum FilterRendering : unsigned { kLevelsAndToner = 0, kTonerOnly = 1, kLevelsOnly = 2, kDissolveOnly = 3 };

// The levels of one step: percent sliders as fractions, gamma at least 0.01.
struct Levels {
  float black = 0.0f, white = 1.0f, gamma = 1.0f;
  bool Neutral() const { return gamma == 1.0f && black == 0.0f && white == 1.0f; }
};

class TonerDissolveFilter : public FilteredDissolveFilter {
 public:
  TonerDissolveFilter();
  ~TonerDissolveFilter() override;

 protected:
  bool RenderFilter(const effectdissolve::FilterStep& step) override;
  void EnableFilterControls() override;

 private:
  Levels ReadLevels();
  // LevelsGamma from source into dest with the step's levels, in the build's channel scale.
  void RenderLevels(const PixWorld& source, const PixWorld& dest, const Levels& levels);
  // The tint (two colours) or toner (three) from source into dest.
  void RenderToning(const PixWorld& source, const PixWorld& dest);
};

}  // namespace TonerDissolveFilterNS
