// A separator strip whose image the filter renders (RenderControlPixMap) on every draw.
#pragma once

#include "shell/controls/PixSeparatorControls.h"

class AEDynamicPixMapSeparatorControl : public AEPixSeparatorControl {
 public:
  static constexpr int kHeight = 15;

  AEDynamicPixMapSeparatorControl(long controlNumber, const char* name, short picture, uint32_t id,
                                  PixSepStateFlag state);
  // A dark strip with the filter's image inside its one-pixel border. The image is made at
  // the build's depth, so the filter's pixel operations fit it, and converted for the host.
  long DrawCustomControl(PF_EventExtra* event, bool* handled) override;
};
