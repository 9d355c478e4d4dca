// The control factory's entry for spline curve parameters (type bytes 42 expanded and 43
// collapsed).
#pragma once

#include <cstdint>

class AEControl;
struct AEParamInfo;

namespace spline {

inline constexpr uint8_t kSplineExpandedType = 42;
inline constexpr uint8_t kSplineCollapsedType = 43;

AEControl* CreateSplineCurveControl(uint8_t typeByte, const AEParamInfo& entry, int controlNumber);

}  // namespace spline
