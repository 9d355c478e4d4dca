#include "shell/curve/FreehandCurveFactory.h"

#include <cmath>

#include "params/ParamDescriptionOwner.h"
#include "shell/curve/FreehandCurveControl.h"
#include "shell/params/ShellParamTypes.h"

namespace freehand {

AEControl* CreateFreehandCurveControl(FilterShell&, uint8_t typeByte, const AEParamInfo& entry, int controlNumber,
                                      const ParamDescriptionOwner& owner) {
  if (typeByte != kFreehandExpandedType && typeByte != kFreehandCollapsedType) return nullptr;
  const auto id = static_cast<uint32_t>(entry.mParamID);
  // Descriptions keep their defaults as floats; anything that is not a small whole number
  // gives the shape of an unknown kind.
  const float described = owner.GetDefaultValue(id).Float();
  const int32_t shape = std::isfinite(described) && std::fabs(described) < 1e6f ? static_cast<int32_t>(described) : -1;
  return new FreehandCurveControl(controlNumber, entry.mName, id, shape, typeByte == kFreehandExpandedType);
}

}  // namespace freehand
