// "KRV Lens Wipe": an undistorted lens over the whole layer moves and shrinks to the user's
// lens while its refraction grows, then shrinks to a point at the user's "Center".
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/distortionwipes/DistortionWipeFilter.h"

namespace LensWipeFilterNS {

inline constexpr int32_t kFilterID = 309;

std::span<const AEParamInfo> sParamArray();
extern const int32_t kLensCheckOutParams[1];
extern const int32_t kLensEZModeControls[25];

struct Values {
  float size, undistort, centerX, centerY;
};
// The renderer's values at `stages` for the user's size and centre (undistort unused).
Values MapValues(const Values& user, const distortionwipe::Stages& stages);

class LensWipeFilter : public DistortionWipeFilter {
 public:
  LensWipeFilter();
  ~LensWipeFilter() override;

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  int GetMTApplyParam(unsigned tracker) override { return BaseWipeFilter::GetMTApplyParam(tracker); }

 protected:
  void MapParameters(const distortionwipe::Stages& stages) override;
  void RunRenderer(const PixWorld& source, const PixWorld& target) override;
};

}  // namespace LensWipeFilterNS
