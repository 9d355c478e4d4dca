// The static parameter table of "KRV Vector Blur Dissolve" (the vector blur dissolve), indexed by control number.
#pragma once

#include <cstdint>
#include <span>

#include "shell/params/ShellParamTypes.h"

namespace VectorBlurDissolveFilterNS {

inline constexpr int32_t kFilterID = 462;

std::span<const AEParamInfo> sParamArray();

}  // namespace VectorBlurDissolveFilterNS
