// "KRV Griddler Wipe": the layer cut into tiles that shrink from whole to the user's scale and
// on to nothing, turning by the full "Rotation" as they vanish.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/distortionwipes/DistortionWipeFilter.h"

namespace GriddlerWipeFilterNS {

inline constexpr int32_t kFilterID = 310;

std::span<const AEParamInfo> sParamArray();
extern const int32_t kGriddlerCheckOutParams[1];
extern const int32_t kGriddlerWipeEZModeControls[28];

struct Values {
  float horizontal, vertical, rotation;
};
// The renderer's values at `stages` for the user's scales (already locked) and rotation.
Values MapValues(const Values& user, const distortionwipe::Stages& stages);

class GriddlerWipeFilter : public DistortionWipeFilter {
 public:
  GriddlerWipeFilter();
  ~GriddlerWipeFilter() override;

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  bool HasAVXDropShadow() override { return false; }

 protected:
  void MapParameters(const distortionwipe::Stages& stages) override;
  void RunRenderer(const PixWorld& source, const PixWorld& target) override;
};

}  // namespace GriddlerWipeFilterNS
