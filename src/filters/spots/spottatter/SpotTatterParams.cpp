/*
 * Constructs the per-frame snapshot from a filter's host or from a host directly, and copies the
 * chosen style's profile into it.
 */
#include "filters/spots/spottatter/SpotTatterParams.h"

#include <algorithm>

#include "filters/color/common/ColourParameter.h"
#include "shell/FilterShell.h"

namespace SpotTatterFilterNS {

Pix EdgeColorOfBuild(Pix32 parameter) { return colorfamily::ColourOfBuild(parameter); }

SpotTatterParams::SpotTatterParams(FilterShell& filter, const PixWorld& output)
    : BaseGenericXYParams(filter.GetHost(), &output) {}

SpotTatterParams::SpotTatterParams(Host* host, const PixWorld& output)
    : BaseGenericXYParams(host, &output) {}

SpotTatterParams::~SpotTatterParams() = default;

// Needs mTatterStyle to be set first. Copies one value more than there are steps, since
// interpolation in the last step reads the closing value: 100 steps take 101 floats.
void SpotTatterParams::FillTatterTable() {
  if (mTatterStyle < 0 || mTatterStyle >= kTatterStyleCount) return;
  const TatterProfile& profile = kTatterProfiles[mTatterStyle];
  std::copy_n(profile.mValues, profile.mSegments + 1, mProfile);
  mSegmentCount = profile.mSegments;
}

}  // namespace SpotTatterFilterNS
