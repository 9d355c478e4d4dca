/*
 * Assembles the parameter rows of a dissolve from a layout of switches, names and extra rows. The
 * shared animation rows come first, then the optional filter rows, the member's own, the
 * dissolve's apply mode and mix, and the optional extras group. BuildParamTable wraps this list
 * with the common rows, and the first two entries are adjusted afterwards.
 */
#include "filters/transition/common/EffectDissolveTable.h"

#include "filters/common/ApplyModeComposite.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/EffectDissolveFilter.h"
#include "filters/transition/common/TransitionParamIds.h"

namespace effectdissolve {

const char* const kApplyModeItems = applymode::kApplyModeItems;

std::vector<AEParamInfo> BuildDissolveTable(const DissolveTableLayout& layout) {
  using namespace transitionparams;
  // The tuning rows must stay between the group's start and end rows, since the group is formed by
  // position.
  std::vector<AEParamInfo> rows = {
      DissolvePopupRow(kAnimationID, "Animation", kAutoPctDoneItems),
      DissolveRow(kTuningGroupID, "Animation Tuning", 2),
      DissolveRow(kViewEaseCurveID, "View Ease Curve", 2, ""),
      DissolveRow(kHoldInID, "Hold In", 1, nullptr, 0x2),
      DissolveRow(kHoldOutID, "Hold Out", 1, nullptr, 0x2),
      DissolveRow(kEaseInID, "Ease In", 1, nullptr, 0x2),
      DissolveRow(kEaseOutID, "Ease Out", 1, nullptr, 0x2),
      DissolveRow(kTuningGroupEndID, "", 2),
      DissolveRow(kPercentDoneID, "Percent Done", 2, nullptr, 0x800),
  };
  AEParamInfo reveal = DissolveRow(kLayerToRevealID, "Layer to Reveal", 0);
  reveal.mHasDefault = 1;
  reveal.mDefault = 0xFFFFFFFFu;
  rows.push_back(reveal);
  if (layout.filterRows) {
    rows.push_back(DissolvePopupRow(kFilterImageID, layout.filterImageName, kFilterImageItems));
    rows.push_back(DissolveRow(kFilterDelayID, layout.filterDelayName, 1));
  }
  if (layout.accelerationRow) rows.push_back(DissolveRow(kFilterAccelerationID, "Filter Acceleration", 1));
  rows.insert(rows.end(), layout.ownRows.begin(), layout.ownRows.end());
  rows.push_back(DissolvePopupRow(kDissolveApplyModeID, layout.dissolveModeName, kApplyModeItems));
  rows.push_back(DissolveRow(kDissolveApplyMixID, layout.dissolveMixName, 1));
  rows.insert(rows.end(), layout.dissolveRowsAfter.begin(), layout.dissolveRowsAfter.end());
  // The apply rows and the mix row are considered only inside this group: with extrasGroup off,
  // applyRows and mixRow add nothing. The end row is pushed in the same branch, so a started group
  // is closed.
  if (layout.extrasGroup) {
    rows.push_back(DissolveRow(kExtrasGroupID, layout.extrasName, 2));
    rows.insert(rows.end(), layout.extrasRows.begin(), layout.extrasRows.end());
    if (layout.applyRows) {
      rows.push_back(DissolvePopupRow(kFilterApplyModeID, layout.applyModeName, kApplyModeItems));
      rows.push_back(DissolveRow(kFilterApplyMixID, layout.applyMixName, 1));
    }
    if (layout.mixRow) rows.push_back(DissolveRow(familyparams::kMixWithOriginalID, layout.mixName, 1));
    rows.push_back(DissolveRow(kExtrasGroupEndID, "", 2));
  }

  familytable::TableLayout table;
  table.presetTitle = layout.displayName;
  table.showOverlayFlags = 0x2;
  table.ownRows = rows;
  table.trackerRows = false;
  table.chooser = layout.chooser;
  std::vector<AEParamInfo> built = familytable::BuildParamTable(table);
  // The places of the input layer and the preset header, as the dissolves list them.
  for (size_t i = 0; i < 2; ++i) {
    // Done after the build because it replaces, rather than adds to, the flags and number
    // BuildParamTable gave these entries. It relies on those two rows coming first.
    built[i].mFlags = 0x20;
    built[i].mNumber = 2;
  }
  return built;
}

}  // namespace effectdissolve
