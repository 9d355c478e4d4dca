// The parameter group every wipe on BaseWipeFilter describes: 201 descriptions fixing the
// type, range and default of each identifier, whether or not the wipe shows a control for it.
// Renderers, the base's enabling rules and the pattern presets read them by identifier.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/common/DescriptorRows.h"

class ParamDescription;

namespace wipegroup {

inline constexpr uint32_t kCenterID = 0x710001;        // y at 0x710002
inline constexpr uint32_t kManualSizeID = 0x710003;    // "Radius" or "Size"
inline constexpr uint32_t kReverseID = 0x71003A;       // "Reverse Transition"
inline constexpr uint32_t kPatternPresetID = 0x710075;  // the pattern-preset popup
inline constexpr uint32_t kPatternModeID = 0x710010;    // written by the presets only
inline constexpr uint32_t kBordersOnID = 0x710051;
inline constexpr uint32_t kBlockSwitchID = 0x710025;
inline constexpr uint32_t kShapeBlockID = 0x710021;
// The k-th instance of a per-instance identifier.
constexpr uint32_t Instance(uint32_t id, int k) { return id + uint32_t(k) * 0x1000u; }

// The rows in the order they are described; `hostTransition` sets "Animation" to choice 1
// and the border offsets to 0.
std::vector<familydescriptors::DescriptorRow> GroupRows(bool hostTransition);

// Describes every row the map does not hold yet; `limited`: the host keeps values inside the
// slider range.
void Describe(ParamDescription& map, bool hostTransition, bool limited);

}  // namespace wipegroup
