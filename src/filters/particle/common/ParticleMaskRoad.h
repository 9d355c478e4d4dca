// The mask road that "KRV Diza Rivira" and "KRV Vara" share: "Apply AE Mask" with the mask-path
// and glue-stroke groups as table rows and descriptions (added where missing), the controls
// that exist only under After Effects 7 or later, and the labels and enabling the supervision
// gives them. The painting itself is ParticleFilter::PaintMaskRoad.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/DescriptorRows.h"
#include "shell/params/ShellParamTypes.h"

namespace particlemask {

inline constexpr uint32_t kApplyAEMaskID = 0x7A011F;
inline constexpr uint32_t kMaskGroupID = 0x7A0118;
inline constexpr uint32_t kPaintStyleGroupID = 0x870008;
// The host flag of a control valid only under After Effects 7 or later.
inline constexpr uint32_t kAfterEffects7Only = 0x20;

// "Apply AE Mask" to the mask group's end: 17 rows, 1 decimal nowhere, 2 for the sliders and
// "Position", none for the stroke "Random Seed".
std::span<const AEParamInfo> Rows();

// The descriptions of those rows and of 0x7A0117, 0x7A011B, 0x870006 and 0x870007, which have
// no control: they stand for what the mask and stroke machinery reads.
std::span<const familydescriptors::DescriptorRow> Descriptors();

// The 17 identifiers that carry kAfterEffects7Only.
std::span<const uint32_t> AfterEffects7Controls();
// kAfterEffects7Only on those 17 descriptors, a default one inserted for each missing.
void MarkAfterEffects7Only(ParamDescription& map);

// How a control of the road is enabled with "Apply AE Mask" on.
enum class Rule : uint8_t { kMask, kSinglePath, kWobbly };
struct Control {
  uint32_t id;
  const char* label;
  Rule rule;
};
// The 16 controls the supervision enables and names, in its order; "Path Direction" is named
// "Direction".
std::span<const Control> Controls();

}  // namespace particlemask
