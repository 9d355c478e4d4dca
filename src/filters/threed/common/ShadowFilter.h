// The frame both drop-shadow filters stand on, over the families' frame on the plain shell
// (no chooser, tracker or Beat Reactor): the output enlarged to hold the shadow and its
// bloom, the source copied into that frame for the renderer, the overlays and the
// supervision of "Lock Bloom", and the descriptions of the controls both declare.
#pragma once

#include <cstdint>
#include <span>

#include "filters/threed/common/ThreeDFilter.h"
#include "shell/FilterShell.h"

class BaseKeyFrame;
class ParamDescription;

namespace shadow {

class ShadowFilter : public ThreeDShellFilter {
 public:
  using ThreeDShellFilter::ThreeDShellFilter;
  ~ShadowFilter() override;

  // The table's controls, "Lock Bloom" supervised.
  PF_Err InitParamObjects() override;
  bool HasFrameSetup() override;
  PF_Err FrameSetup(FrameSetupData& frame) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  // The source copied into the output's frame, then the filter's renderer; out of memory is
  // raised as such, never answered as a finished frame.
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  // Builds the filter's renderer on the key frame over the source copy and renders.
  virtual void RenderShadow(BaseKeyFrame& keyFrame, const PixWorld& sourceCopy, const PixWorld& dest,
                            int sourceWidth, int sourceHeight) = 0;

  // The controls both filters declare, "Shadow Strength" defaulting to `strength`, and the
  // two descriptions nothing reads.
  void DescribeShadowControls(ParamDescription& map, float strength) const;
};

}  // namespace shadow
