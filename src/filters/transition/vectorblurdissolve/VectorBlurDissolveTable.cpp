#include "filters/transition/vectorblurdissolve/VectorBlurDissolveTable.h"

#include "filters/blur/vectorblur/VectorBlurPopupStrings.h"
#include "filters/transition/common/EffectDissolveTable.h"

namespace VectorBlurDissolveFilterNS {

namespace {

using namespace effectdissolve;

// After the head.
constexpr AEParamInfo kOwnRows[] = {
    DissolvePopupRow(0x8F0010, "Vector Type", blurfamily::kVectorTypePopupStrings),
    DissolveRow(0x8F0011, "Angular Offset", 2),
    DissolveRow(0x8F0015, "Texture", 1),
    DissolveRow(0x8F002E, "Ignore Edge Pixels", 2, ""),
    DissolveRow(0x8F000F, "Blur length", 1),
    DissolveRow(0x8F0012, "Vector Map Layer", 2),
    DissolvePopupRow(0x8F0013, "Base Map on", blurfamily::kMapChannelPopupStrings),
    DissolveRow(0x8F0014, "Map Softness", 2),
};

// First in the extras group.
constexpr AEParamInfo kExtrasRows[] = {
    DissolveRow(0x710112, "Reverse Blur on Reveal", 2, ""),
    DissolveRow(0x710114, "Reverse Angle on Reveal", 2, ""),
};

constexpr DissolveTableLayout kLayout{.displayName = "KRV Vector Blur Dissolve",
                                      .ownRows = kOwnRows,
                                      .extrasRows = kExtrasRows,
                                      .applyRows = true,
                                      .mixRow = true};

}  // namespace

std::span<const AEParamInfo> sParamArray() { return DissolveTable<kLayout>(); }

}  // namespace VectorBlurDissolveFilterNS
