#pragma once
// The background the gradient and spline controls paint on: fixed greys under Premiere Pro
// CS3 and FxPlug hosts, otherwise the host application's colour (given by the caller, who
// asks the application suite only when needed).

#include <optional>

#include "aesdk/mac_types.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AECustomControl.h"

inline std::optional<RGBColor> HostFixedControlBackground() {
  if (IsRunningPRMCS3()) return kPremiereControlGrey;
  if (IsRunningFxPlug2()) return kControlFrameGrey;
  if (IsRunningFxPlug()) return RGBColor{53248, 53760, 55040};
  return std::nullopt;
}
