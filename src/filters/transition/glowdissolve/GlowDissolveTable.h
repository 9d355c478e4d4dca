// The static parameter table of "KRV Glow Dissolve" (the glow dissolve), indexed by control number.
#pragma once

#include <cstdint>
#include <span>

#include "shell/params/ShellParamTypes.h"

namespace GlowDissolveFilterNS {

inline constexpr int32_t kFilterID = 460;

std::span<const AEParamInfo> sParamArray();

}  // namespace GlowDissolveFilterNS
