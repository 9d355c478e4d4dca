/*
 * Lays out the parameter rows of the toner dissolve, with its own rows after the common head and
 * the levels rows leading the extras group. Identifiers are written as literals that must match
 * the constants in TonerDissolveFilter.h. The popup items must keep the order of FilterRendering,
 * from "Levels and Toner" as 0 to "Dissolve Only" as 3.
 */
#include "filters/transition/tonerdissolve/TonerDissolveTable.h"

#include "filters/transition/common/EffectDissolveTable.h"

namespace TonerDissolveFilterNS {

namespace {

using namespace effectdissolve;

// After the head.
constexpr AEParamInfo kOwnRows[] = {
    DissolvePopupRow(0x710111, "Filter Rendering", "Levels and Toner|Toner|Levels|Dissolve Only"),
    DissolveRow(0x71010D, "Highlights", 1),
    DissolveRow(0x71010E, "Midtones", 1),
    DissolveRow(0x71010F, "Shadows", 1),
    DissolveRow(0x710110, "Use Midtones Color", 2, ""),
};

// First in the extras group.
constexpr AEParamInfo kExtrasRows[] = {
    DissolveRow(0x7100C3, "Input Black", 1),
    DissolveRow(0x7100C4, "Input White", 1),
    DissolveRow(0x7100C5, "Gamma", 1),
    DissolveRow(0x7C0009, "Reverse Colors", 2, ""),
};

constexpr DissolveTableLayout kLayout{.displayName = "KRV Toner Dissolve",
                                      .ownRows = kOwnRows,
                                      .extrasRows = kExtrasRows,
                                      .applyRows = true,
                                      .mixRow = true};

}  // namespace

std::span<const AEParamInfo> sParamArray() { return DissolveTable<kLayout>(); }

}  // namespace TonerDissolveFilterNS
