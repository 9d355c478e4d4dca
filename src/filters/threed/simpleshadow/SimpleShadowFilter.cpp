/*
 * Supplies the simple shadow's control rows and descriptors and starts its renderer. The shadow
 * base class is built from the row table, and RenderShadow, its override, runs one renderer from
 * start to finish on the source copy it is given.
 */
#include "filters/threed/simpleshadow/SimpleShadowFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/threed/common/ShadowParams.h"
#include "filters/threed/simpleshadow/SimpleShadowRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace SimpleShadowFilterNS {

namespace {

using familytable::OwnRow;
using namespace shadow;

// Constant-initialised, so the rows are usable even while other static objects are still being
// constructed.
constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kColorID, "Shadow Color", 0),
    OwnRow(kStrengthID, "Shadow Strength", 1),
    OwnRow(kDirectionID, "Direction", 0),
    OwnRow(kDistanceID, "Distance", 1),
    OwnRow(kHorizontalBloomID, "Horizontal Bloom", 1),
    OwnRow(kLockBloomID, "Lock Bloom", 0, ""),
    OwnRow(kVerticalBloomID, "Vertical Bloom", 1),
    OwnRow(kBlendWithOriginalID, "Blend with Original", 1),
};

TAEFilterRegistrar<SimpleShadowFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept, since the span handed to the base class only points into it.
  static const std::vector<AEParamInfo> sTable = ShadowFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

SimpleShadowFilter::SimpleShadowFilter() : ShadowFilter(kFilterID, sParamArray()) {
  InitParameterMap(GetParamDescription(), 0);
}

void SimpleShadowFilter::InitParameterMap(ParamDescription& map, unsigned) { DescribeShadowControls(map, 50.0f); }

void SimpleShadowFilter::RenderShadow(BaseKeyFrame& keyFrame, const PixWorld& sourceCopy, const PixWorld& dest,
                                      int sourceWidth, int sourceHeight) {
  // Lives for this one render; the size passed separately is the source's, and no channel map is
  // used.
  SimpleShadowRenderer renderer(GetHost(), keyFrame, sourceCopy, dest, nullptr, sourceWidth, sourceHeight);
  renderer.Render();
}

}  // namespace SimpleShadowFilterNS
