/*
 * Sets up the feather record for one output and makes it the owner of a heap-allocated spot shape,
 * freed on replacement and on destruction.
 */
#include "filters/spots/spotfeather/SpotFeatherParams.h"

#include "shell/FilterShell.h"
#include "ui/spot/SpotShape.h"

namespace SpotFeatherFilterNS {

SpotFeatherParams::SpotFeatherParams(FilterShell& filter, const PixWorld& destination)
    : BaseGenericXYParams(filter.GetHost(), &destination) {}

SpotFeatherParams::SpotFeatherParams(Host* host, const PixWorld& destination)
    : BaseGenericXYParams(host, &destination) {}

SpotFeatherParams::~SpotFeatherParams() { delete mSpotShape; }

void SpotFeatherParams::InstallSpotShape(SpotShape* shape) {
  // Deleting null does nothing, so the first install needs no test.
  delete mSpotShape;
  mSpotShape = shape;
}

}  // namespace SpotFeatherFilterNS
