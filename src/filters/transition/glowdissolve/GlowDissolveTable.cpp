/*
 * Declares the rows that set this dissolve apart and has the shared builder place them among the
 * common ones. A popup's value follows its entry's place in the text, so the three entries marked
 * [Obsolete] have to stay: without them "Lighter" and all after it would move down by three.
 */
#include "filters/transition/glowdissolve/GlowDissolveTable.h"

#include "filters/transition/common/EffectDissolveTable.h"

namespace GlowDissolveFilterNS {

namespace {

using namespace effectdissolve;

// After the head.
constexpr AEParamInfo kOwnRows[] = {
    DissolveRow(0x7A0093, "Glow Threshold", 1),
    DissolveRow(0x7A00AB, "Glow Boost", 1),
    DissolveRow(0x7A0094, "Glow Radius", 1),
    DissolveRow(0x84002C, "Glow Aspect", 1),
    DissolveRow(0x7A0095, "Glow Intensity", 2),
    DissolvePopupRow(0x7A0096, "Composite Glow", "On Top|Behind|None"),
    DissolvePopupRow(0x7A0097, "Glow Operation",
                     "Normal|Add|Subtract|Multiply|Difference|AND [Obsolete]|OR [Obsolete]|XOR [Obsolete]|"
                     "Lighter|Darker|Min|Max|Screen|Hard Light|Overlay"),
    DissolveRow(0x840028, "Operation Mix", 1),
};

// First in the extras group.
constexpr AEParamInfo kExtrasRows[] = {
    DissolvePopupRow(0x7A0098, "Glow Colors", "Original Colors|A & B Colors"),
    DissolvePopupRow(0x7A0092, "Glow Based On", "Alpha Channel|Color Channels|Lightness|Brightness|Red|Green|Blue"),
    DissolvePopupRow(0x7A0099, "Color Looping", "Sawtooth A->B|Sawtooth B->A|Triangle A->B->A|Triangle B->A->B"),
    DissolveRow(0x7A009A, "Color Loops", 2),
    DissolveRow(0x7A009B, "Color Phase", 1),
    DissolveRow(0x7A009C, "A & B Midpoint", 1),
    DissolveRow(0x7A009D, "Color A", 2),
    DissolveRow(0x7A009E, "Color B", 2),
};

// Constant because it serves as a template argument below; a row added to either array reaches the
// table without a change here.
constexpr DissolveTableLayout kLayout{
    .displayName = "KRV Glow Dissolve", .ownRows = kOwnRows, .extrasRows = kExtrasRows, .mixRow = true};

}  // namespace

// Takes no run-time input, so the rows are the same on each call.
std::span<const AEParamInfo> sParamArray() { return DissolveTable<kLayout>(); }

}  // namespace GlowDissolveFilterNS
