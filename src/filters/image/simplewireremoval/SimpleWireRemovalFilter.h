// "KRV Simple Wire Removal": hides a straight wire between Point A and Point B by replacing
// the band around it: faded out, taken from another frame of the layer, or filled with the
// pixels beside the band.
#pragma once

#include <cstdint>
#include <span>

#include "filters/image/common/ImageFamilyFilter.h"

namespace SimpleWireRemovalFilterNS {

inline constexpr int32_t kFilterID = imagefamily::kSimpleWireRemovalID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SimpleWireRemovalFilter : public ImageFamilyFilter {
 public:
  SimpleWireRemovalFilter();

  PF_Err InitParamObjects() override;
  // "Frames to Offset" only for Frame Offset, "Mirror Blending" only for the Displace styles.
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace SimpleWireRemovalFilterNS
