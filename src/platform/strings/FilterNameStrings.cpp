// String list 450: effect display names, one row per name. Rows that name no effect of this
// suite are empty.
#include <array>
#include <string_view>

#include "platform/strings/StringLists.h"
#include "platform/strings/StringRows.h"

namespace {

// Each row carries its own number, so its place in this table has no meaning and gaps need no
// filler. Number 180 is absent, for example, and becomes an empty name between 179 and 181; the
// last number here is 362, so row 363 is empty too. A number must lie between 0 and 363, because
// BuildStringList drops others without a report, and if a number appears twice the later row wins.
// GetString looks names up by these numbers, so changing one changes the name its callers receive.
constexpr StringRow kRows[] = {
    {0, "We don't use name 0"},
    {168, "KRV Radial Zived Uzad"}, {169, "KRV Zodazoz"}, {170, "KRV Twister"},
    {171, "KRV Vavi Dededidezo"}, {172, "KRV MinMax"}, {173, "KRV Diza Rivira"},
    {174, "KRV Zidizov"}, {175, "KRV Vara"}, {176, "KRV Vo. Zizevid"}, {177, "KRV Zidarara"},
    {178, "KRV Threshold"}, {179, "KRV ThresholdRGB"}, {181, "KRV Invert"},
    {182, "KRV Sharpen"}, {183, "KRV Soften"}, {187, "KRV Duruzududo"}, {188, "KRV Glass"},
    {189, "KRV Glass Wipe"}, {190, "KRV Vuzo Zez"}, {193, "KRV Bend It"}, {194, "KRV Bender"},
    {195, "KRV Daridar"}, {199, "KRV Gamma-Pedestal-Gain"}, {200, "KRV Brightness-Contrast"},
    {201, "KRV Color Balance HLS"}, {202, "KRV Color Balance RGB"}, {203, "KRV Color Offset"},
    {204, "KRV Replace Color"}, {205, "KRV Tint"}, {206, "KRV Toner"}, {207, "KRV Blur"},
    {208, "KRV Channel Blur"}, {209, "KRV Chroma Luma Blur"}, {210, "KRV Directional Blur"},
    {211, "KRV Spin Blur"}, {212, "KRV Spiral Blur"}, {213, "KRV Unsharp Mask"},
    {214, "KRV Vector Blur"}, {215, "KRV Zoom Blur"}, {216, "KRV Bulge"},
    {217, "KRV EZ Lazy Waves"}, {218, "KRV EZ Ripples"}, {219, "KRV Flo Motion"},
    {220, "KRV Griddler"}, {221, "KRV Lens"}, {222, "KRV Power Pin"}, {223, "KRV Ripple Pulse"},
    {224, "KRV Slant"}, {225, "KRV Slant Matte"}, {226, "KRV Smear"}, {227, "KRV Spherize"},
    {228, "KRV Split"}, {229, "KRV Split 2"}, {230, "KRV Tiler"}, {231, "KRV Twirl"},
    {232, "KRV Water Waves"}, {234, "KRV Vidar Adedo"}, {235, "KRV Light Burst"},
    {236, "KRV Light Rays"}, {237, "KRV Light Sweep"}, {238, "KRV Vivuv Ozirero"},
    {239, "KRV Vivir Adidi"}, {240, "KRV Spotlight"}, {241, "KRV Alpha Map"},
    {242, "KRV Channel Noise"}, {243, "KRV Composite"}, {244, "KRV Median"}, {245, "KRV Noise"},
    {246, "KRV Simple Wire Removal"}, {247, "KRV Burn Edges"}, {248, "KRV Razidiri Ruze"},
    {249, "KRV Veruz Oriz"}, {250, "KRV Sparkle Edges"}, {251, "KRV Vova Ziza"},
    {252, "KRV Ruve Vovudir"}, {253, "KRV Rivu Dozid"}, {254, "KRV Rode Zadodo"},
    {255, "KRV Wiggle Edges"}, {256, "KRV Advanced 3D"}, {257, "KRV Cylinder"},
    {258, "KRV Simple Shadow"}, {259, "KRV Sphere"}, {260, "KRV Super Shadow"},
    {262, "KRV 3D Relief"}, {263, "KRV Burn Film"}, {264, "KRV Emboss"}, {265, "KRV Glow"},
    {266, "KRV Fractal"}, {267, "KRV Lens Star"}, {268, "KRV Zururiviva"},
    {269, "KRV Rizuv Arirovev"}, {270, "KRV Da. Zodoruzu"}, {271, "KRV Divadevo Dorezid OZ"},
    {272, "KRV Vevazidi Radev"}, {273, "KRV Ziziv Aruri"}, {274, "KRV Rain"}, {275, "KRV Snow"},
    {276, "KRV Diro Viver"}, {279, "KRV Page Turn"}, {280, "KRV Levels"},
    {281, "KRV Dedir Oridiz Izad"}, {282, "KRV Zavo Zoder"}, {283, "KRV Zavo Zoder FX"},
    {284, "KRV Ruvo Zize"}, {285, "KRV Grid Wipe"}, {286, "KRV Image Wipe"}, {287, "KRV Jaws"},
    {288, "KRV Light Wipe"}, {289, "KRV Zived Uzad"}, {290, "KRV Lens Wipe"},
    {291, "KRV Griddler Wipe"}, {292, "KRV Spherize Wipe"}, {293, "KRV Slant Wipe"},
    {294, "KRV Tatter Wipe"}, {295, "KRV Tiler Wipe"}, {296, "KRV Mercury Wipe"},
    {297, "KRV Pin Wipe"}, {298, "KRV Rain Wipe"}, {299, "KRV Blur Dissolve"},
    {302, "KRV Difference Blend"}, {314, "KRV Super Dissolve"}, {315, "KRV RGB Dissolve"},
    {338, "KRV Rectangular Zived Uzad"}, {339, "KRV Rays_Directional"},
    {354, "KRV Difference Wipe"}, {355, "KRV Threshold Dissolve"},
    {356, "KRV Threshold RGB Dissolve"}, {357, "KRV Toner Dissolve"},
    {358, "KRV Spiral Blur Dissolve"}, {359, "KRV Dazazived Overazuv"}, {360, "KRV Glow Dissolve"},
    {361, "KRV Water Waves Dissolve"}, {362, "KRV Vector Blur Dissolve"},
};

// Expands the sparse rows into a full array on the first call, so that later lookups are a plain
// index and not a search. The function-local static is initialised once, even when several threads
// arrive together. The views point at string literals, which last for the whole program, so
// neither the array nor a view taken from it can dangle during normal use.
const std::array<std::string_view, kFilterNameStringCount>& Table() {
  static const auto table = BuildStringList<kFilterNameStringCount>(kRows);
  return table;
}

}  // namespace

// A row past the end gives the same empty view as a gap in the list, so a caller that must tell
// them apart checks the range first. GetString does: row 180 is found with empty text, while row
// 364 is reported as not found.
std::string_view FilterNameStringRow(std::size_t row) {
  return row < kFilterNameStringCount ? Table()[row] : std::string_view{};
}
