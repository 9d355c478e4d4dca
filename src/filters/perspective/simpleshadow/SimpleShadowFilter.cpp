/*
 * Defines the simple drop shadow as a parameter table, an identity and a small renderer hook over
 * ShadowFilter. The constructor hands the identity and table to the base, then describes the
 * controls. During a render the base prepares the source copy and calls RenderShadow, which builds
 * a renderer for that one call.
 */
#include "filters/perspective/simpleshadow/SimpleShadowFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/perspective/common/ShadowParams.h"
#include "filters/perspective/simpleshadow/SimpleShadowRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace SimpleShadowFilterNS {

namespace {

using familytable::OwnRow;
using namespace shadow;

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

constexpr int32_t kHistoricalIDs[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr uint32_t kSupervised[] = {kLockBloomID};
// Readers find the end by the -1, so new ids go before it. kCheckOutControls holds just the
// terminator: an empty list, not a null pointer.
constexpr int kEZModeControls[] = {0x8E008F, 0x8E0090, 0x8E0091, 0x8E0092, 0x8E0093, 0x8E0094, 0x8E0095, 0x8E0096, -1};
constexpr int kCheckOutControls[] = {-1};

// Holds pointers to the arrays above, which therefore need static storage. It stands before
// sRegistrar because objects in one file are initialised in order of definition.
const ShadowFilterIdentity kIdentity{
    {.displayName = "KRV Simple Shadow",
     .category = "KRV Perspective",
     .nameString = 258,
     .thumbnailId = 9000,
     .presetTitle = "KRV Simple Shadow",
     .historicalIDs = kHistoricalIDs,
     .supervisesChooser = false,
     .supervisedControls = kSupervised,
     .trackerDrivesChooser = false},
    0x200,  // the host's expand-buffer flag
    kEZModeControls,
    kCheckOutControls,
};

TAEFilterRegistrar<SimpleShadowFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the program ends, so the returned span stays valid for
  // every filter instance. A call during static initialisation also works, as the table does not
  // wait for its turn among the globals.
  static const std::vector<AEParamInfo> sTable = [] {
    familytable::TableLayout layout;
    layout.presetTitle = "KRV Simple Shadow";
    layout.ownRows = kOwnRows;
    layout.trackerRows = false;
    return familytable::BuildParamTable(layout);
  }();
  return sTable;
}

SimpleShadowFilter::SimpleShadowFilter() : ShadowFilter(kIdentity, sParamArray()) {
  // Runs in the body because the description map belongs to the base, which must be complete
  // first.
  InitParameterMap(GetParamDescription(), 0);
}

void SimpleShadowFilter::InitParameterMap(ParamDescription& map, unsigned) { DescribeShadowControls(map, 50.0f); }

void SimpleShadowFilter::RenderShadow(BaseKeyFrame& keyFrame, const PixWorld& sourceCopy, const PixWorld& dest,
                                      int sourceWidth, int sourceHeight) {
  // The copy has the output's dimensions, so the source's own width and height are passed
  // separately. No channel map is given.
  SimpleShadowRenderer renderer(GetHost(), keyFrame, sourceCopy, dest, nullptr, sourceWidth, sourceHeight);
  renderer.Render();
}

}  // namespace SimpleShadowFilterNS
