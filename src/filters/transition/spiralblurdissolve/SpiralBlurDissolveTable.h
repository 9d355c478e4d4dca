// The static parameter table of "KRV Spiral Blur Dissolve" (the spiral blur dissolve), indexed by control number.
#pragma once

#include <cstdint>
#include <span>

#include "shell/params/ShellParamTypes.h"

namespace SpiralBlurDissolveFilterNS {

inline constexpr int32_t kFilterID = 458;

std::span<const AEParamInfo> sParamArray();

}  // namespace SpiralBlurDissolveFilterNS
