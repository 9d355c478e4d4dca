/*
 * Assembles the static parameter table from this filter's own rows and the layout that
 * DissolveTable expands. The identifiers are written as numbers and must equal the constants in
 * the filter's header, and the "Point Animation" items must keep the order of the PointAnimation
 * values 0 to 3.
 */
#include "filters/transition/spiralblurdissolve/SpiralBlurDissolveTable.h"

#include "filters/blur/common/SmearBlurFilter.h"
#include "filters/transition/common/EffectDissolveTable.h"

namespace SpiralBlurDissolveFilterNS {

namespace {

using namespace effectdissolve;

// After the head.
constexpr AEParamInfo kOwnRows[] = {
    DissolvePopupRow(0x8F001B, "Kind", blurfamily::kGeometricBlurTypePopupStrings),
    DissolveRow(0x8F001F, "Zoom", 2),
    DissolveRow(0x8F001E, "Spin Amount", 2),
    DissolveRow(0x8F0022, "Falloff", 1),
    DissolveRow(0x8F0020, "Center A", 2),
    DissolveRow(0x710115, "Center B", 2),
    DissolvePopupRow(0x710117, "Point Animation", "A -> B|B -> A|Center A|Center B"),
};

// First in the extras group.
constexpr AEParamInfo kExtrasRows[] = {
    DissolveRow(0x710112, "Reverse Spin on Reveal", 2, ""),
    DissolveRow(0x710114, "Reverse Zoom on Reveal", 2, ""),
};

// Serves as a template argument, so the layout and the row arrays it refers to have to remain
// compile-time constants.
constexpr DissolveTableLayout kLayout{.displayName = "KRV Spiral Blur Dissolve",
                                      .ownRows = kOwnRows,
                                      .extrasRows = kExtrasRows,
                                      .applyRows = true,
                                      .mixRow = true};

}  // namespace

std::span<const AEParamInfo> sParamArray() { return DissolveTable<kLayout>(); }

}  // namespace SpiralBlurDissolveFilterNS
