// "KRV Zidarara": repeats the layer as tiles, mirrored or turned by a tile pattern, either around
// the layer in an enlarged output ("Expand") or from a cropped rectangle across the frame ("Crop
// and Fill"). On the plain shell: no chooser, tracker, overlay row or mix; the renderer writes
// the output directly.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/common/StylizeFilter.h"
#include "filters/stylize/zidarara/ZidararaParams.h"

namespace ZidararaFilterNS {

inline constexpr int32_t kFilterID = 187;

// The four expansions as the controls hold them.
struct Expansions {
  float right = 0, left = 0, down = 0, up = 0;
  bool locked = false;  // "Expand Right" drives all four sides
};

// Adds the expansions (truncated, then scaled by the downsampling factors in single precision)
// to the output size and places the layer at the left and upper expansion.
void EnlargeOutput(FrameSetupData& data, const Expansions& e, float downsampleX, float downsampleY);

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ZidararaFilter : public StylizeFrame<FamilyFrame<FilterShell>> {
 public:
  ZidararaFilter();

  PF_Err HandleUserChangedSupervisorParameter() override;
  bool HasFrameSetup() override;
  PF_Err FrameSetup(FrameSetupData& data) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  virtual bool UsesNewPCScheme() const { return true; }

  // Crop mode: "Crop and Fill" chosen, or a host that cannot enlarge its outputs.
  bool InCropMode();
};

}  // namespace ZidararaFilterNS
