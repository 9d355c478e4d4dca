// "KRV Jaws": the layer split along a line through "Center" into two jaws with interlocking
// teeth that draw apart as the transition advances, on the pixel-chooser wipes' road with the
// drop shadow, the mix with the original and the ease-curve preview.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/common/ChooserWipeFilter.h"

namespace JawsFilterNS {

inline constexpr int32_t kFilterID = 296;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();
// The check-out list (empty) and the EZ-mode list, each ending with -1.
extern const int32_t kJawsCheckOutParams[1];
extern const int32_t kJawsEZModeControls[24];

class JawsFilter : public ChooserWipeFilter {
 public:
  JawsFilter();
  ~JawsFilter() override;

  bool NeedsTransparentDestImage() const override { return false; }
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  // The host's utilities first (their failure is returned before any rule), then the
  // chooser's rules and the wipe's.
  PF_Err HandleUserChangedSupervisorParameter() override;
  using ChooserWipeFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  void RenderWipe(BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& target,
                  ChannelProcessMap* weights) override;
};

}  // namespace JawsFilterNS
