// Rows the transitions' static tables list alike: the "Animation Tuning" group and the drop
// shadow's group, each as one run, and the joining of a table's runs into its own rows.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "pixelops/shadow/DropShadowHelper.h"

namespace transitionrows {

// From the group start to its end.
inline constexpr AEParamInfo kTuningRows[] = {
    familytable::OwnRow(transitionparams::kTuningGroupID, "Animation Tuning", 2),
    familytable::OwnRow(transitionparams::kViewEaseCurveID, "View Ease Curve", 2, ""),
    familytable::OwnRow(transitionparams::kHoldInID, "Hold In", 1, nullptr, 0x2),
    familytable::OwnRow(transitionparams::kHoldOutID, "Hold Out", 1, nullptr, 0x2),
    familytable::OwnRow(transitionparams::kEaseInID, "Ease In", 1, nullptr, 0x2),
    familytable::OwnRow(transitionparams::kEaseOutID, "Ease Out", 1, nullptr, 0x2),
    familytable::OwnRow(transitionparams::kTuningGroupEndID, "", 2),
};

// From "Drop Shadow On" to the group end.
inline constexpr AEParamInfo kDropShadowRows[] = {
    familytable::OwnRow(DropShadowHelper::kShadowOn, "Drop Shadow On", 2, ""),
    familytable::OwnRow(DropShadowHelper::kGroupStart, "Drop Shadow", 2),
    familytable::OwnRow(DropShadowHelper::kColour, "Color", 2),
    familytable::OwnRow(DropShadowHelper::kStrength, "Strength", 1),
    familytable::OwnRow(DropShadowHelper::kDirection, "Direction", 1),
    familytable::OwnRow(DropShadowHelper::kDistance, "Distance", 1),
    familytable::OwnRow(DropShadowHelper::kSoftness, "Softness", 1),
    familytable::OwnRow(DropShadowHelper::kGroupEnd, "", 2),
};

// The runs one after the other.
inline std::vector<AEParamInfo> Joined(std::initializer_list<std::span<const AEParamInfo>> runs) {
  std::vector<AEParamInfo> rows;
  for (std::span<const AEParamInfo> run : runs) rows.insert(rows.end(), run.begin(), run.end());
  return rows;
}

}  // namespace transitionrows
