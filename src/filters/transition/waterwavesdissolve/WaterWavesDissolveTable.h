// The static parameter table of "KRV Water Waves Dissolve" (the water waves dissolve), indexed by control number.
#pragma once

#include <cstdint>
#include <span>

#include "shell/params/ShellParamTypes.h"

namespace WaterWavesDissolveFilterNS {

inline constexpr int32_t kFilterID = 461;

std::span<const AEParamInfo> sParamArray();

}  // namespace WaterWavesDissolveFilterNS
