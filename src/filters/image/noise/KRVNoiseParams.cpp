/*
 * Hands the filter's host and the destination's address to the base record.
 */
#include "filters/image/noise/KRVNoiseParams.h"

#include "shell/FilterShell.h"

KRVNoiseParams::KRVNoiseParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest) {}

KRVNoiseParams::~KRVNoiseParams() = default;
