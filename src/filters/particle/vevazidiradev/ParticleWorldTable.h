// "KRV Vevazidi Radev" as data: its 95 controls in host order, their descriptions, the host
// lists that depend on the host, the EZ-mode list, the stored identifiers of older projects
// and the constants the filter answers the host with.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/particle/common/ParticleFamily.h"
#include "shell/params/ShellParamTypes.h"

namespace ParticleWorldFilterNS {

inline constexpr int kParamCount = 95;

// The "Opacity Map" items: with "Custom" where the host keeps a drawn curve in the effect pane.
const char* OpacityMapItems();
// Whether the host keeps a drawn curve: arbitrary-data controls in the effect pane.
bool HostHasCustomCurves();

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The descriptions of controls 2 to 94 (the curve's aside), for the host of this call.
std::vector<familydescriptors::DescriptorRow> DescriptorRows();
// The default of "Opacity Birth-Death": preset curve 16.
inline constexpr int32_t kDefaultOpacityCurve = 16;

// The constants of the class.
const particlefamily::Identity& ParticleWorldIdentity();

}  // namespace ParticleWorldFilterNS
