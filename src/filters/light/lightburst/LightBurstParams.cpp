/*
 * Both constructors only pass the host and destination to the base; the fields keep their defaults
 * until filled for a render.
 */
#include "filters/light/lightburst/LightBurstParams.h"

#include "shell/FilterShell.h"

namespace LightBurstFilterNS {

LightBurstParams::LightBurstParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest) {}

LightBurstParams::LightBurstParams(Host* host, const PixWorld& dest) : BaseGenericXYParams(host, &dest) {}

}  // namespace LightBurstFilterNS
