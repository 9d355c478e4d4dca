/*
 * Hands the host and destination to the base record, and owns one spot shape at a time, freed on
 * replacement or with the record.
 */
#include "filters/spots/vovaziza/SpotBlurParams.h"

#include "shell/FilterShell.h"
#include "ui/spot/SpotShape.h"

namespace SpotBlurFilterNS {

SpotBlurParams::SpotBlurParams(FilterShell& filter, const PixWorld& destination)
    : BaseGenericXYParams(filter.GetHost(), &destination) {}

SpotBlurParams::SpotBlurParams(Host* host, const PixWorld& destination) : BaseGenericXYParams(host, &destination) {}

SpotBlurParams::~SpotBlurParams() { delete mSpotShape; }

void SpotBlurParams::InstallSpotShape(SpotShape* shape) {
  // The shape passed in must not be the one already held, because that one is deleted first.
  delete mSpotShape;
  mSpotShape = shape;
}

}  // namespace SpotBlurFilterNS
