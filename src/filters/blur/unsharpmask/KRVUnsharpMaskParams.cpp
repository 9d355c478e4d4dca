/*
 * Both constructors bind a render's settings to the destination; without a filter the progress
 * reporter gets null in its place, and the interval is the same.
 */
#include "filters/blur/unsharpmask/KRVUnsharpMaskParams.h"

#include "shell/FilterShell.h"

namespace KRVUnsharpMaskFilterNS {

namespace {
constexpr int kReportInterval = 10;
}

KRVUnsharpMaskParams::KRVUnsharpMaskParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest), mProgress(&filter, 0.0f, 1.0f, kReportInterval) {}

KRVUnsharpMaskParams::KRVUnsharpMaskParams(Host* host, const PixWorld& dest)
    : BaseGenericXYParams(host, &dest), mProgress(nullptr, 0.0f, 1.0f, kReportInterval) {}

}  // namespace KRVUnsharpMaskFilterNS
