#include "shell/common/FilterTable.h"

#include <algorithm>

namespace {

constexpr const char* kTransition = "KRV Transition Effect";
constexpr const char* kDistort = "KRV Distort";
constexpr const char* kStylize = "KRV Stylize";
constexpr const char* kParticle = "KRV Particle";
constexpr const char* kColor = "KRV Color Correction";
constexpr const char* kBlur = "KRV Blur & Sharpen";
constexpr const char* kEdges = "KRV Edges";
constexpr const char* kImage = "KRV Image";
constexpr const char* kLight = "KRV Light";
constexpr const char* kPerspective = "KRV Perspective";
constexpr const char* kTime = "KRV Time";

constexpr bool S = true;   // with the standard description table
constexpr bool N = false;  // own identifiers collide with the standard table
constexpr bool D = true;   // answers the dynamic-flags query
constexpr bool _ = false;

// Sorted by identifier.
constexpr FilterTableEntry kFilters[] = {
    {178, "KRV Radial Zived Uzad", kTransition, 0, S, _},
    {179, "KRV Zodazoz", kStylize, 0, S, D},
    {180, "KRV Twister", kTransition, 0, S, _},
    {181, "KRV Vavi Dededidezo", kEdges, 0, S, _},
    {182, "KRV MinMax", kImage, 0, N, _},
    {183, "KRV Diza Rivira", kParticle, 0, N, _},
    {184, "KRV Zidizov", kParticle, 0, N, _},
    {185, "KRV Vara", kParticle, 0, S, _},
    {186, "KRV Vo. Zizevid", kParticle, 0, S, _},
    {187, "KRV Zidarara", kStylize, 0, S, _},
    {188, "KRV Threshold", kColor, 0, S, _},
    {189, "KRV ThresholdRGB", kColor, 0, S, D},
    {191, "KRV Invert", kColor, 0, S, _},
    {192, "KRV Sharpen", kBlur, 0, N, _},
    {193, "KRV Soften", kBlur, 0, N, _},
    {197, "KRV Duruzududo", kStylize, 0, S, _},
    {198, "KRV Glass", kStylize, 0, S, _},
    {199, "KRV Glass Wipe", kTransition, 0, N, _},
    {200, "KRV Vuzo Zez", kStylize, 0, S, _},
    {203, "KRV Bend It", kDistort, 0, S, D},
    {204, "KRV Bender", kDistort, 0, S, D},
    {205, "KRV Daridar", kParticle, 0, S, _},
    {208, "KRV Gamma-Pedestal-Gain", kColor, 0, N, _},
    {209, "KRV Brightness-Contrast", kColor, 0, N, _},
    {210, "KRV Color Balance HLS", kColor, 0, N, _},
    {211, "KRV Color Balance RGB", kColor, 0, N, _},
    {212, "KRV Color Offset", kColor, 0, N, D},
    {213, "KRV Replace Color", kColor, 0, N, _},
    {214, "KRV Tint", kColor, 0, N, _},
    {215, "KRV Toner", kColor, 0, N, _},
    {216, "KRV Blur", kBlur, 0, S, D},
    {217, "KRV Channel Blur", kBlur, 0, S, _},
    {218, "KRV Chroma Luma Blur", kBlur, 0, S, _},
    {219, "KRV Directional Blur", kBlur, 0, S, D},
    {220, "KRV Spin Blur", kBlur, 0, S, _},
    {221, "KRV Spiral Blur", kBlur, 0, S, D},
    {222, "KRV Unsharp Mask", kBlur, 0, S, _},
    {223, "KRV Vector Blur", kBlur, 0, S, D},
    {224, "KRV Zoom Blur", kBlur, 0, S, _},
    {225, "KRV Bulge", kDistort, 0, S, D},
    {226, "KRV EZ Lazy Waves", kDistort, 0, S, _},
    {227, "KRV EZ Ripples", kDistort, 0, S, _},
    {228, "KRV Flo Motion", kDistort, 0, S, D},
    {229, "KRV Griddler", kDistort, 0, N, _},
    {230, "KRV Lens", kDistort, 0, S, D},
    {231, "KRV Power Pin", kDistort, 0, S, _},
    {232, "KRV Ripple Pulse", kDistort, 0, S, _},
    {233, "KRV Slant", kDistort, 0, S, _},
    {234, "KRV Slant Matte", kDistort, 0, S, _},
    {235, "KRV Smear", kDistort, 0, S, _},
    {236, "KRV Spherize", kDistort, 0, S, _},
    {237, "KRV Split", kDistort, 0, S, D},
    {238, "KRV Split 2", kDistort, 0, S, _},
    {239, "KRV Tiler", kDistort, 0, S, D},
    {240, "KRV Twirl", kDistort, 0, S, _},
    {241, "KRV Water Waves", kDistort, 0, S, _},
    {243, "KRV Vidar Adedo", kLight, 0, S, _},
    {244, "KRV Light Burst", kLight, 0, S, _},
    {245, "KRV Light Rays", kLight, 0, S, _},
    {246, "KRV Light Sweep", kLight, 0, S, _},
    {247, "KRV Vivuv Ozirero", kLight, 0, S, _},
    {248, "KRV Vivir Adidi", kLight, 0, S, _},
    {249, "KRV Spotlight", kLight, 0, S, _},
    {250, "KRV Alpha Map", kImage, 0, S, _},
    {251, "KRV Channel Noise", kImage, 0, S, _},
    {252, "KRV Composite", kImage, 0, S, _},
    {253, "KRV Median", kImage, 0, S, _},
    {254, "KRV Noise", kImage, 0, S, _},
    {255, "KRV Simple Wire Removal", kImage, 0, S, _},
    {256, "KRV Burn Edges", kEdges, 0, S, _},
    {257, "KRV Razidiri Ruze", kEdges, 0, S, _},
    {258, "KRV Veruz Oriz", kEdges, 0, S, D},
    {259, "KRV Sparkle Edges", kEdges, 0, S, _},
    {260, "KRV Vova Ziza", kEdges, 0, S, _},
    {261, "KRV Ruve Vovudir", kEdges, 0, S, _},
    {262, "KRV Rivu Dozid", kEdges, 0, S, _},
    {263, "KRV Rode Zadodo", kEdges, 0, S, _},
    {264, "KRV Wiggle Edges", kEdges, 0, S, _},
    {265, "KRV Advanced 3D", kPerspective, 0, S, _},
    {266, "KRV Cylinder", kPerspective, 0, S, _},
    {267, "KRV Simple Shadow", kPerspective, 0, S, _},
    {268, "KRV Sphere", kPerspective, 0, S, _},
    {269, "KRV Super Shadow", kPerspective, 0, S, _},
    {271, "KRV 3D Relief", kStylize, 0, S, _},
    {272, "KRV Burn Film", kStylize, 0, S, _},
    {273, "KRV Emboss", kStylize, 0, S, _},
    {274, "KRV Glow", kStylize, 0, S, D},
    {275, "KRV Fractal", kStylize, 0, S, _},
    {276, "KRV Lens Star", kStylize, 0, S, _},
    {277, "KRV Da. Zodoruzu", kStylize, 0, S, _},
    {278, "KRV Zururiviva", kStylize, 0, S, _},
    {279, "KRV Rizuv Arirovev", kStylize, 0, S, D},
    {280, "KRV Divadevo Dorezid OZ", kParticle, 0, S, _},
    {281, "KRV Vevazidi Radev", kParticle, 0, S, _},
    {282, "KRV Ziziv Aruri", kParticle, 0, S, _},
    {283, "KRV Rain", kParticle, 0, S, _},
    {284, "KRV Snow", kParticle, 0, S, _},
    {285, "KRV Diro Viver", kParticle, 0, S, _},
    {288, "KRV Page Turn", kPerspective, 0, S, _},
    {290, "KRV Dedir Oridiz Izad", kTime, 0, S, _},
    {291, "KRV Zavo Zoder", kTime, 0, S, _},
    {292, "KRV Zavo Zoder FX", kTime, 0, S, _},
    {293, "KRV Ruvo Zize", kTime, 0, S, _},
    {294, "KRV Grid Wipe", kTransition, 0, S, _},
    {295, "KRV Image Wipe", kTransition, 0, S, _},
    {296, "KRV Jaws", kTransition, 0, S, _},
    {297, "KRV Light Wipe", kTransition, 0, S, _},
    {298, "KRV Zived Uzad", kTransition, 0, S, _},
    {299, "KRV Duruzududo", kStylize, 197, S, _},
    {300, "KRV Daridar", kParticle, 205, N, _},
    {301, "KRV Glass", kStylize, 198, S, _},
    {302, "KRV Vuzo Zez", kStylize, 200, S, _},
    {303, "KRV Vara", kParticle, 185, N, _},
    {304, "KRV Invert", kColor, 191, N, _},
    {305, "KRV Vo. Zizevid", kParticle, 186, S, _},
    {306, "KRV Threshold", kColor, 188, N, _},
    {307, "KRV ThresholdRGB", kColor, 189, N, _},
    {309, "KRV Lens Wipe", kTransition, 0, S, _},
    {310, "KRV Griddler Wipe", kTransition, 0, N, _},
    {311, "KRV Spherize Wipe", kTransition, 0, S, _},
    {312, "KRV Slant Wipe", kTransition, 0, S, _},
    {316, "KRV Pin Wipe", kTransition, 0, S, _},
    {318, "KRV Rain Wipe", kTransition, 0, S, _},
    {319, "KRV Blur Dissolve", kTransition, 0, S, _},
    {323, "KRV Difference Blend", kImage, 0, S, _},
    {334, "KRV Super Dissolve", kTransition, 0, S, _},
    {335, "KRV RGB Dissolve", kTransition, 0, S, _},
    {371, "KRV Rectangular Zived Uzad", kDistort, 0, S, _},
    {454, "KRV Difference Wipe", kTransition, 0, S, _},
    {455, "KRV Threshold Dissolve", kTransition, 0, S, _},
    {456, "KRV Threshold RGB Dissolve", kTransition, 0, S, _},
    {457, "KRV Toner Dissolve", kTransition, 0, S, _},
    {458, "KRV Spiral Blur Dissolve", kTransition, 0, S, _},
    {459, "KRV Dazazived Overazuv", kTransition, 0, S, _},
    {460, "KRV Glow Dissolve", kTransition, 0, S, _},
    {461, "KRV Water Waves Dissolve", kTransition, 0, S, _},
    {462, "KRV Vector Blur Dissolve", kTransition, 0, S, _},
};

}  // namespace

std::span<const FilterTableEntry> GetFilterTable() { return kFilters; }

const FilterTableEntry* FindFilterTableEntry(int32_t id) {
  const auto it = std::lower_bound(std::begin(kFilters), std::end(kFilters), id,
                                   [](const FilterTableEntry& e, int32_t key) { return e.id < key; });
  return it != std::end(kFilters) && it->id == id ? &*it : nullptr;
}
