// The earlier "KRV Daridar" (filter 300), kept so that old projects render: eight controls
// with small identifiers, bubbles of the legacy motion model rising straight up from fixed
// places (seed 1024) and showing the layer through their centres, on transparency. No pixel
// chooser, no tracker, no light controls, no deflector, pin or mix.
#pragma once

#include <cstdint>
#include <span>

#include "filters/particle/bubbles/BubblesParams.h"
#include "filters/particle/common/ParticleFilter.h"

namespace BubblesFilterObsNS {

inline constexpr int32_t kFilterID = particlefamily::kDaridarObsID;

inline constexpr uint32_t kBubbleAmountID = 1;
inline constexpr uint32_t kDriftSpeedID = 2;
inline constexpr uint32_t kWobbleAmplitudeID = 3;
inline constexpr uint32_t kWobbleFrequencyID = 4;
inline constexpr uint32_t kBubbleSizeID = 5;
inline constexpr uint32_t kReflectionTypeID = 6;
inline constexpr uint32_t kShadingTypeID = 7;

// "Shading Type"'s items.
enum ObsoleteShading : unsigned { kNone = 0, kLighten = 1, kDarken = 2, kFadeInwards = 3, kFadeOutwards = 4 };

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The renderer's shading and transparency map for a "Shading Type" item (0-based).
void SplitShadingType(unsigned item, BubblesFilterNS::BubblesParams& params);

class BubblesFilter : public ParticleFilter {
 public:
  BubblesFilter();
  ~BubblesFilter() override;

  // The seven controls' descriptions, each where the map holds none yet.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  // The current Daridar's seed, mix and chooser options (no control here), each where missing.
  void InitParameterMap2(ParamDescription& map, unsigned flags);
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The record of the last render that reached the renderer (for tests).
  const BubblesFilterNS::BubblesParams& LastParams() const { return mLast; }

 private:
  BubblesFilterNS::BubblesParams mLast;
};

}  // namespace BubblesFilterObsNS
