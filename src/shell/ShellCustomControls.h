// The shell's factory of custom controls by parameter type byte, installed at start-up: 25 the
// partial preset header; 26, 29, 55, 57 and 64 the group preset headers. Every other type byte
// goes to the overlay controls' factory when that room has installed one (56 the three-way
// colour corrector; 60, 61 and 62 the load buttons of an audio file, a still image and a
// folder; the gradient and spline curves). Null for a type nobody makes (the control number is
// then held by a control that declares nothing).
#pragma once

#include <cstdint>

class AEControl;
class FilterShell;
class ParamDescriptionOwner;
struct AEParamInfo;

inline constexpr uint8_t kThreeWayCorrectorType = 56;

AEControl* MakeShellCustomControl(FilterShell& shell, uint8_t typeByte, const AEParamInfo& entry, int controlNumber,
                                  const ParamDescriptionOwner& owner);
