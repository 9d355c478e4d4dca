// The control factory's entry for freehand curve parameters (type bytes 40 expanded and 41
// collapsed), whose described default value names the default shape. Null for other types.
#pragma once

#include <cstdint>

class AEControl;
class FilterShell;
class ParamDescriptionOwner;
struct AEParamInfo;

namespace freehand {

inline constexpr uint8_t kFreehandExpandedType = 40;
inline constexpr uint8_t kFreehandCollapsedType = 41;

AEControl* CreateFreehandCurveControl(FilterShell& shell, uint8_t typeByte, const AEParamInfo& entry, int controlNumber,
                                      const ParamDescriptionOwner& owner);

}  // namespace freehand
