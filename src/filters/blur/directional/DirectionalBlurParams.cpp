/*
 * Both constructors give the base class a host and the destination; the settings keep their
 * defaults until DirectionalBlurRenderer::SetupParams fills them.
 */
#include "filters/blur/directional/DirectionalBlurParams.h"

#include "shell/FilterShell.h"

namespace DirectionalBlurFilterNS {

DirectionalBlurParams::DirectionalBlurParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest) {}

DirectionalBlurParams::DirectionalBlurParams(Host* host, const PixWorld& dest) : BaseGenericXYParams(host, &dest) {}

}  // namespace DirectionalBlurFilterNS
