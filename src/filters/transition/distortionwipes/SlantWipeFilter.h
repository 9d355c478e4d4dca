// "KRV Slant Wipe": the layer leans from upright to the user's slant and height, then its
// height falls to nothing.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/distortionwipes/DistortionWipeFilter.h"

namespace SlantWipeFilterNS {

inline constexpr int32_t kFilterID = 312;
inline constexpr uint32_t kFloorID = 0x7100B2;  // per cent of the layer height

std::span<const AEParamInfo> sParamArray();
extern const int32_t kSlantCheckOutParams[1];
extern const int32_t kSlantEZModeControls[25];

// Factors, not per cent.
struct Values {
  float slant, height, floor;
};
// The renderer's values at `stages` for the user's "Slant", "Height" and "Floor" (per cent).
Values MapValues(float slant, float height, float floor, const distortionwipe::Stages& stages);

class SlantWipeFilter : public DistortionWipeFilter {
 public:
  SlantWipeFilter();
  ~SlantWipeFilter() override;

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;

 protected:
  void MapParameters(const distortionwipe::Stages& stages) override;
  void RunRenderer(const PixWorld& source, const PixWorld& target) override;
};

}  // namespace SlantWipeFilterNS
