/*
 * Starts one render's settings with progress running from 0 to 1; the channel, blur type and
 * amounts keep their defaults until the renderer fills them.
 */
#include "filters/blur/blur/BlurParams.h"

#include "shell/FilterShell.h"

namespace KRVBlurFilterNS {

namespace {
constexpr int kReportInterval = 10;
}

BlurParams::BlurParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest), mProgress(&filter, 0.0f, 1.0f, kReportInterval) {}

BlurParams::BlurParams(Host* host, const PixWorld& dest)
    : BaseGenericXYParams(host, &dest), mProgress(nullptr, 0.0f, 1.0f, kReportInterval) {}

}  // namespace KRVBlurFilterNS
