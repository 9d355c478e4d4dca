/*
 * Both constructors only pass the host and the destination's address to the base; the ray fields
 * keep their in-class defaults.
 */
#include "filters/light/lightrays/LightRaysParams.h"

#include "shell/FilterShell.h"

namespace LightRaysFilterNS {

LightRaysParams::LightRaysParams(FilterShell& filter, const PixWorld& dest) : BaseGenericXYParams(filter.GetHost(), &dest) {}

LightRaysParams::LightRaysParams(Host* host, const PixWorld& dest) : BaseGenericXYParams(host, &dest) {}

}  // namespace LightRaysFilterNS
