/*
 * Forwards the filter's host and the image to the base, leaving the noise fields at their
 * defaults.
 */
#include "filters/distort/slownoise/SlowNoiseParams.h"

#include "shell/FilterShell.h"

SlowNoiseParams::SlowNoiseParams(FilterShell& filter, const PixWorld& image)
    : BaseGenericXYParams(filter.GetHost(), &image) {}

SlowNoiseParams::~SlowNoiseParams() = default;
