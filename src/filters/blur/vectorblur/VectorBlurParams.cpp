/*
 * Both constructors hand host and destination to the base and leave the other fields at their
 * defaults; destruction frees the owned map and reciprocals.
 */
#include "filters/blur/vectorblur/VectorBlurParams.h"

#include "shell/FilterShell.h"

namespace VectorBlurFilterNS {

VectorBlurParams::VectorBlurParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest) {}

VectorBlurParams::VectorBlurParams(Host* host, const PixWorld& dest) : BaseGenericXYParams(host, &dest) {}

VectorBlurParams::~VectorBlurParams() = default;

}  // namespace VectorBlurFilterNS
