// The spot-shape parameter group shared by the spot filters.
#pragma once

#include "aesdk/pf_suites.h"
#include "platform/math/Geometry.h"
#include "ui/spot/KRVSpotShapeParamInitData.h"

class ContainerOverlay;
class FilterShell;
class ParamDescription;

// What a shape popup value asks of the controls: per position 1 if enabled, 0 if disabled,
// -1 if left as it is; and whether "Corner Rounding" is enabled.
struct SpotShapeControlStates {
  int mPosition[4];
  bool mCornerRounding;
};
SpotShapeControlStates SpotShapeControlStatesFor(int shape);

class KRVSpotShapeUI {
 public:
  // Replaces the group's start and end; every other description (and "Show Overlay
  // Controls") is added only when the filter has not described it itself.
  static void InitParameterMap(ParamDescription& map, const KRVSpotShapeParamInitData& init,
                               unsigned int unused);
  // Enables the positions and the rounding the chosen shape uses, disables the others.
  static void HandleUserChangedSupervisorParameter(PF_ParamDef* unusedDefs,
                                                   PF_ParamUtilsSuite1* unusedSuite,
                                                   FilterShell* shell);
  // Adds the angle dial at the rotation centre and, as asked, the "Border Width" handle and
  // (for shapes with corners) the "Corner Rounding" handle. Answers the centre as fractions
  // of the full-resolution layer, vertical first; (0, 0) and nothing added while "Show
  // Overlay Controls" is off.
  static Vector2 RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container, FilterShell* shell,
                                        bool showRounding, bool showWidth);
};
