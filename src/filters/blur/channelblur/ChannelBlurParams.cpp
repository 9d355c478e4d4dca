/*
 * Builds one render's settings from the host and dest; both constructors report progress over 0 to
 * 1, the second without a filter to report to.
 */
#include "filters/blur/channelblur/ChannelBlurParams.h"

#include "shell/FilterShell.h"

namespace ChannelBlurFilterNS {

namespace {
constexpr int kReportInterval = 10;
}

ChannelBlurParams::ChannelBlurParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest), mProgress(&filter, 0.0f, 1.0f, kReportInterval) {}

ChannelBlurParams::ChannelBlurParams(Host* host, const PixWorld& dest)
    : BaseGenericXYParams(host, &dest), mProgress(nullptr, 0.0f, 1.0f, kReportInterval) {}

}  // namespace ChannelBlurFilterNS
