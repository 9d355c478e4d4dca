#pragma once

#include "pixelops/processmap/ProcessMap.h"

class ChannelProcessMap;
class Host;

// How a weight map is blurred in place: the seam to the process map's own blur
// (ProcessMap::BlurMapToMap of the pixel chooser's mattes), which the alpha blur goes
// through. Radii are in pixels before the mattes' 1.54 widening; halfVertical is the map's
// field flag (the vertical radius counts half).
class ProcessMapBlurring {
 public:
  virtual ~ProcessMapBlurring() = default;
  virtual void BlurMapToMap(ChannelProcessMap& map, float horizontal, float vertical, Host* host,
                            bool halfVertical) = 0;
};

// The process map's own blur (ProcessMap::BlurMapToMap in place, limited to the full level).
class TriangleProcessMapBlurring : public ProcessMapBlurring {
 public:
  static constexpr float kRadiusWidening = ProcessMap::kRadiusWidening;
  void BlurMapToMap(ChannelProcessMap& map, float horizontal, float vertical, Host* host,
                    bool halfVertical) override;
};

// The blurring in use: the one installed (by the process maps once they exist), else a
// TriangleProcessMapBlurring. Null restores the default.
void SetProcessMapBlurring(ProcessMapBlurring* blurring);
ProcessMapBlurring& GetProcessMapBlurring();
