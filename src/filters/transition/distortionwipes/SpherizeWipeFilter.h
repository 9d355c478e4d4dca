// "KRV Spherize Wipe": a centred, undistorted sphere over the whole frame turns into the
// user's sphere, which then shrinks to nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "filters/transition/distortionwipes/DistortionWipeFilter.h"

namespace SpherizeWipeFilterNS {

inline constexpr int32_t kFilterID = 311;

std::span<const AEParamInfo> sParamArray();
extern const int32_t kSpherizeCheckOutParams[1];
extern const int32_t kSpherizeEZModeControls[27];

struct Values {
  float height, width;
  std::optional<float> undistort;  // written in the entry stage only
};
Values MapValues(float height, float width, const distortionwipe::Stages& stages);

class SpherizeWipeFilter : public DistortionWipeFilter {
 public:
  SpherizeWipeFilter();
  ~SpherizeWipeFilter() override;

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  int GetMTApplyParam(unsigned tracker) override { return BaseWipeFilter::GetMTApplyParam(tracker); }

 protected:
  void MapParameters(const distortionwipe::Stages& stages) override;
  void RunRenderer(const PixWorld& source, const PixWorld& target) override;
};

}  // namespace SpherizeWipeFilterNS
