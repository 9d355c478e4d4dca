/*
 * Builds one render's settings either from a filter, which supplies both host and progress target,
 * or from a bare host.
 */
#include "filters/blur/chromaluma/ChromaLumaBlurParams.h"

#include "shell/FilterShell.h"

namespace ChromaLumaBlurFilterNS {

namespace {
constexpr int kReportInterval = 10;
}

// mProgress is declared before mPassProgress, whose initializer takes it.
ChromaLumaBlurParams::ChromaLumaBlurParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest), mProgress(&filter, 0.0f, 1.0f, kReportInterval) {}

ChromaLumaBlurParams::ChromaLumaBlurParams(Host* host, const PixWorld& dest)
    : BaseGenericXYParams(host, &dest), mProgress(nullptr, 0.0f, 1.0f, kReportInterval) {}

}  // namespace ChromaLumaBlurFilterNS
