// The control factory's entry for gradient parameters (type byte 58), whose described default
// value names the preset gradient. Always collapsed at first.
#pragma once

#include <cstdint>

class AEControl;
class ParamDescriptionOwner;
struct AEParamInfo;

namespace gradientui {

inline constexpr uint8_t kGradientControlType = 58;

AEControl* CreateGradientControl(const AEParamInfo& entry, int controlNumber, const ParamDescriptionOwner& owner);

}  // namespace gradientui
