/*
 * Both constructors give the base the host and the destination's address; the filter overload just
 * fetches the host first.
 */
#include "filters/blur/zoomblur/ZoomBlurParams.h"

#include "shell/FilterShell.h"

namespace ZoomBlurFilterNS {

ZoomBlurParams::ZoomBlurParams(FilterShell& filter, const PixWorld& dest) : BaseGenericXYParams(filter.GetHost(), &dest) {}

ZoomBlurParams::ZoomBlurParams(Host* host, const PixWorld& dest) : BaseGenericXYParams(host, &dest) {}

}  // namespace ZoomBlurFilterNS
