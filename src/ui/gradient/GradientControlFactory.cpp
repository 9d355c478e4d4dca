#include "ui/gradient/GradientControlFactory.h"

#include <cmath>

#include "params/ParamDescriptionOwner.h"
#include "shell/params/ShellParamTypes.h"
#include "ui/gradient/MultiColorGradientControl.h"

namespace gradientui {

AEControl* CreateGradientControl(const AEParamInfo& entry, int controlNumber, const ParamDescriptionOwner& owner) {
  const auto id = static_cast<uint32_t>(entry.mParamID);
  // Descriptions keep their defaults as floats; anything that is not a small whole number
  // names no preset, and a new value then starts as the default record.
  const float described = owner.GetDefaultValue(id).Float();
  const int32_t preset = std::isfinite(described) && std::fabs(described) < 1e6f ? static_cast<int32_t>(described) : -1;
  return new MultiColorGradientControl(controlNumber, entry.mName, id, GEN2::PresetGradient(preset), false);
}

}  // namespace gradientui
