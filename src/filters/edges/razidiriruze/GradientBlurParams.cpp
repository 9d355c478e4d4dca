/*
 * Both constructors pass the base a host and the destination's address; all the record's own
 * fields start from the defaults in the header.
 */
#include "filters/edges/razidiriruze/GradientBlurParams.h"

#include "shell/FilterShell.h"

namespace GradientBlurFilterNS {

GradientBlurParams::GradientBlurParams(FilterShell& filter, const PixWorld& destination)
    : BaseGenericXYParams(filter.GetHost(), &destination) {}

GradientBlurParams::GradientBlurParams(Host* host, const PixWorld& destination)
    : BaseGenericXYParams(host, &destination) {}

GradientBlurParams::~GradientBlurParams() = default;

}  // namespace GradientBlurFilterNS
