#include "filters/transition/waterwavesdissolve/WaterWavesDissolveTable.h"

#include "filters/transition/common/EffectDissolveTable.h"

namespace WaterWavesDissolveFilterNS {

namespace {

using namespace effectdissolve;

// After the head.
constexpr AEParamInfo kOwnRows[] = {
    DissolveRow(0x8E002E, "Number of Waves", 0),
    DissolveRow(0x8E002F, "Amplitude", 1),
    DissolveRow(0x8E0030, "Speed of Waves", 1),
    DissolveRow(0x8E0031, "Average Direction", 1),
    DissolveRow(0x8E0032, "Direction Spread", 1),
    DissolveRow(0x8E0033, "Average Wavelength", 1),
    DissolveRow(0x8E0034, "Wavelength Spread", 1),
    DissolveRow(0x8E0044, "Edge Treatment", 2, "Repeat|Reflect"),
    DissolveRow(0x8E00B1, "View Texture", 3, "Off|X Y Combined|X Y Independent"),
    DissolveRow(0x8E0035, "Spotlight", 2),
    DissolveRow(0x8E0037, "Spotlight Color", 2),
    DissolveRow(0x8E0038, "Spotlight Intensity", 1),
    DissolveRow(0x8E003A, "Spotlight Focus", 6, "Hard Edge|Broad|Normal|Narrow|Laser|Manual"),
    DissolveRow(0x8E0039, "Manual Focus", 1),
    DissolveRow(0x8E003B, "Spotlight Width", 1),
};

// First in the extras group.
constexpr AEParamInfo kExtrasRows[] = {
    DissolveRow(0x8E003C, "Top Color", 2),   DissolveRow(0x8E003D, "Bottom Color", 2),
    DissolveRow(0x8E003E, "Left Color", 2),  DissolveRow(0x8E003F, "Right Color", 2),
    DissolveRow(0x8E0040, "Reflections", 1), DissolveRow(0x8E0042, "Random Seed", 0),
    DissolveRow(0x7A0008, "Undistort", 1),
};

constexpr DissolveTableLayout kLayout{
    .displayName = "KRV Water Waves Dissolve", .ownRows = kOwnRows, .extrasRows = kExtrasRows};

}  // namespace

std::span<const AEParamInfo> sParamArray() { return DissolveTable<kLayout>(); }

}  // namespace WaterWavesDissolveFilterNS
