/*
 * Sets up the frame record for one output and manages the lifetime of the spot shape it owns.
 */
#include "filters/spots/spotframe/SpotFrameParams.h"

#include "shell/FilterShell.h"
#include "ui/spot/SpotShape.h"

namespace SpotFrameFilterNS {

SpotFrameParams::SpotFrameParams(FilterShell& filter, const PixWorld& destination)
    : BaseGenericXYParams(filter.GetHost(), &destination) {}

SpotFrameParams::SpotFrameParams(Host* host, const PixWorld& destination)
    : BaseGenericXYParams(host, &destination) {}

SpotFrameParams::~SpotFrameParams() { delete mSpotShape; }

void SpotFrameParams::InstallSpotShape(SpotShape* shape) {
  // The new shape must not be the one already held, which is freed here.
  delete mSpotShape;
  mSpotShape = shape;
}

}  // namespace SpotFrameFilterNS
