/*
 * Both constructors hand the destination to the base and start the four stop colours as opaque
 * black, whether the host comes from the filter or directly; the renderer fills in the ramp
 * afterwards.
 */
#include "filters/edges/veruzoriz/PowerRampParams.h"

#include "shell/FilterShell.h"

namespace PowerRampFilterNS {

namespace {

void OpaqueBlack(Pix (&colours)[4]) {
  for (Pix& c : colours) {
    c.alpha = BuildTraits::kWhite;
    c.red = c.green = c.blue = 0;
  }
}

}  // namespace

PowerRampParams::PowerRampParams(FilterShell& filter, const PixWorld& destination)
    : BaseGenericXYParams(filter.GetHost(), &destination) {
  OpaqueBlack(mColors);
}

PowerRampParams::PowerRampParams(Host* host, const PixWorld& destination) : BaseGenericXYParams(host, &destination) {
  OpaqueBlack(mColors);
}

PowerRampParams::~PowerRampParams() = default;

}  // namespace PowerRampFilterNS
