// The static parameter table of "KRV Dazazived Overazuv" (the turbulent dissolve), indexed by control number.
#pragma once

#include <cstdint>
#include <span>

#include "shell/params/ShellParamTypes.h"

namespace TurbulentDissolveFilterNS {

inline constexpr int32_t kFilterID = 459;

std::span<const AEParamInfo> sParamArray();

}  // namespace TurbulentDissolveFilterNS
