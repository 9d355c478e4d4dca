/*
 * Makes the control for one spline parameter entry: type byte 42 starts it expanded, any other
 * value collapsed.
 */
#include "ui/spline/SplineControlFactory.h"

#include "shell/params/ShellParamTypes.h"
#include "ui/spline/SplineCurveControl.h"

namespace spline {

AEControl* CreateSplineCurveControl(uint8_t typeByte, const AEParamInfo& entry, int controlNumber) {
  return new SplineCurveControl(controlNumber, entry.mName, static_cast<uint32_t>(entry.mParamID),
                                typeByte == kSplineExpandedType);
}

}  // namespace spline
