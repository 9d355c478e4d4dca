// The spot-shape parameter group shared by the spot filters.
#pragma once

#include "ui/spot/KRVSpotShapeParamInitData.h"

class ParamDescription;

class KRVSpotShapeUI {
 public:
  // Replaces the group's start and end; every other description (and "Show Overlay
  // Controls") is added only when the filter has not described it itself.
  static void InitParameterMap(ParamDescription& map, const KRVSpotShapeParamInitData& init,
                               unsigned int unused);
};
