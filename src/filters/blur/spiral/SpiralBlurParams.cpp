/*
 * Both constructors pass a host and the destination's address to the base class, which holds the
 * resolution factors.
 */
#include "filters/blur/spiral/SpiralBlurParams.h"

#include "shell/FilterShell.h"

namespace SpiralBlurNS {

SpiralBlurParams::SpiralBlurParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest) {}

SpiralBlurParams::SpiralBlurParams(Host* host, const PixWorld& dest) : BaseGenericXYParams(host, &dest) {}

}  // namespace SpiralBlurNS
