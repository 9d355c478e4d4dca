/*
 * Forwards the host and the destination's address to the base record, leaving the vortex fields at
 * their defaults.
 */
#include "filters/spots/turbulence/SpotTurbulenceParams.h"

namespace SpotTurbulenceFilterNS {

SpotTurbulenceParams::SpotTurbulenceParams(Host* host, const PixWorld& destination)
    : BaseGenericXYParams(host, &destination) {}

SpotTurbulenceParams::~SpotTurbulenceParams() = default;

}  // namespace SpotTurbulenceFilterNS
