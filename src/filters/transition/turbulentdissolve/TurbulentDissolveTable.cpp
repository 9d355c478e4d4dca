/*
 * Lays out the parameter rows of the turbulent dissolve, placed after the common head. The popup
 * order must match FilterAnimation, with "Amplitude" as 0, "Vortex Size" as 1 and both as 2.
 */
#include "filters/transition/turbulentdissolve/TurbulentDissolveTable.h"

#include "filters/transition/common/EffectDissolveTable.h"

namespace TurbulentDissolveFilterNS {

namespace {

using namespace effectdissolve;

// After the head.
constexpr AEParamInfo kOwnRows[] = {
    DissolvePopupRow(0x710113, "Filter Animation", "Amplitude|Vortex Size|Amplitude and Size"),
    DissolveRow(0x920043, "Complexity", 0, nullptr, 0x2),
    DissolveRow(0x920044, "Distortion Amplitude", 1),
    DissolveRow(0x920045, "Vortex Size", 1),
    DissolveRow(0x920046, "Direction", 2),
    DissolveRow(0x920047, "Direction Spread", 1),
    DissolveRow(0x920048, "Speed", 1),
    DissolveRow(0x920049, "Random Seed", 0),
    DissolveRow(0x710114, "Independent Seeds", 2, ""),
    DissolveRow(0x710112, "Reverse Direction on Reveal", 2, ""),
};

// The extras group is switched off, so no extras rows are given; layout members not named here
// keep their defaults.
constexpr DissolveTableLayout kLayout{
    .displayName = "KRV Dazazived Overazuv", .ownRows = kOwnRows, .extrasGroup = false};

}  // namespace

std::span<const AEParamInfo> sParamArray() { return DissolveTable<kLayout>(); }

}  // namespace TurbulentDissolveFilterNS
