// The static parameter table of "KRV Toner Dissolve" (the toner and levels dissolve), indexed by control number.
#pragma once

#include <cstdint>
#include <span>

#include "shell/params/ShellParamTypes.h"

namespace TonerDissolveFilterNS {

inline constexpr int32_t kFilterID = 457;

std::span<const AEParamInfo> sParamArray();

}  // namespace TonerDissolveFilterNS
