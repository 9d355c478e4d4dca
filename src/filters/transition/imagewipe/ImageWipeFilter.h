// "KRV Image Wipe": a gradient image orders the wipe (a channel of the "Gradient" layer, of
// the layer itself without one, or the pixel chooser's weights), on the pixel-chooser wipes'
// road with the drop shadow, the mix with the original and the ease-curve preview.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "filters/transition/common/ChooserWipeFilter.h"
#include "shell/params/KRVFilterShell.h"

class ShellLayer;

namespace ImageWipeFilterNS {

inline constexpr int32_t kFilterID = 295;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();
// The check-out list (empty: the render checks the gradient out itself) and the EZ-mode
// list, each ending with -1.
extern const int32_t kImageWipeCheckOutParams[1];
extern const int32_t kImageWipeEZModeControls[25];

// "Border Softness" widened by the speed of "Percent Done": b + 0.5 × |after − before|, the
// percentages one time step before and after the frame. A control value that is not a
// number reads as its default, and a difference that is not finite adds nothing.
float AutoSoftness(float borderSoftness, double before, double after);

class ImageWipeFilter : public ChooserWipeFilter, public KRVFilterShell {
 public:
  ImageWipeFilter();
  ~ImageWipeFilter() override;

  bool NeedsTransparentDestImage() const override { return false; }
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using ChooserWipeFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  // The gradient layer at the source's size, and the auto softness.
  void PrepareWipeRender(BaseKeyFrame& keyFrame, const PixWorld& source) override;
  void RenderWipe(BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& target,
                  ChannelProcessMap* weights) override;

 private:
  std::unique_ptr<ShellLayer> mGradientLayer;
  const PixWorld* mGradientImage = nullptr;
};

}  // namespace ImageWipeFilterNS
