/*
 * Joins the effect's controls to its renderer. The parameter table is built once from the rows
 * below and handed to the base class, after which the constructor fills in ranges and defaults
 * from a second table keyed by the same ids. When a frame is drawn, RenderRoad calls back with a
 * key frame and the chooser's weights, and a renderer made for that one call does the drawing.
 */
#include "filters/stylize/lensstar/LensStarFilter.h"

#include <vector>

#include "filters/common/ApplyModeComposite.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/lensstar/LensStarParams.h"
#include "filters/stylize/lensstar/LensStarRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace LensStarFilterNS {

namespace {

using familytable::OwnRow;
using namespace stylizefamily;
using namespace familydescriptors;

// From control 3 on; "Show Overlay Controls" is the frame's row 2.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kColorToMatchID, "Color to Match", 0),
    OwnRow(kMatchToleranceID, "Match Tolerance", 1),
    OwnRow(kHardMatchID, "Hard Match", 0),
    OwnRow(kStarLengthID, "Star Length", 1),
    OwnRow(kStarAngleID, "Star Angle", 1),
    OwnRow(kStarBrightnessID, "Star Brightness", 1),
    OwnRow(kStarColorID, "Star Color", 0),
    OwnRow(kColorizeID, "Colorize", 1),
    OwnRow(kRainbowID, "Rainbow", 1),
    OwnRow(kRainbowLoopsID, "Rainbow Loops", 2),
    OwnRow(kRainbowPhaseID, "Rainbow Phase", 1),
    OwnRow(kAddOriginalID, "Add Original", 1),
    OwnRow(applymode::kApplyModeID, "Apply Mode", 27, applymode::kApplyModeItems),
    OwnRow(applymode::kApplyMixID, "Apply Mix", 1),
};

// Fills Pix32 in the order alpha, red, green, blue with alpha fixed at 255, and is constexpr so
// that the table below can be a constant.
constexpr Pix32 Rgb(uint8_t red, uint8_t green, uint8_t blue) { return Pix32{{255, red, green, blue}}; }

// Rows are tied to controls by id. Each id in kOwnRows has its row here, and the overlay checkbox,
// which the frame supplies, has one too, so a control added above needs a row here as well.
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    ColourRow(kColorToMatchID, Rgb(255, 255, 255)),
    SliderRow(kMatchToleranceID, {0, 200}, {0, 100}, 10),
    CheckboxRow(kHardMatchID, true),
    SliderRow(kStarLengthID, {0, 1000}, {0, 100}, 30),
    AngleRow(kStarAngleID, {-35999, 35999}, {-360, 360}, 30),
    Limited(SliderRow(kStarBrightnessID, {0, 2000}, {0, 100}, 100), {0, 200}),
    ColourRow(kStarColorID, Rgb(0, 179, 212)),
    SliderRow(kColorizeID, {0, 100}, {0, 100}, 0, kParamTypePercentSlider),
    SliderRow(kRainbowID, {0, 100}, {0, 100}, 0, kParamTypePercentSlider),
    SliderRow(kRainbowLoopsID, {0, 100}, {0, 10}, 1),
    AngleRow(kRainbowPhaseID, {-35999, 35999}, {-360, 360}, 0),
    SliderRow(kAddOriginalID, {0, 100}, {0, 100}, 100, kParamTypePercentSlider),
    PopupRow(applymode::kApplyModeID, 0),
    SliderRow(applymode::kApplyMixID, {0, 100}, {0, 100}, 100),
};

// A namespace-scope object, so registration happens in its constructor during static
// initialisation and nothing else has to name it.
TAEFilterRegistrar<LensStarFilter> sRegistrar(kFilterID);

}  // namespace

// The static inside the function is built on the first call, whichever file makes it, and lives
// until the program ends, so the returned span stays valid. Nothing changes the vector afterwards.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = StylizeFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

LensStarFilter::LensStarFilter() : StylizeFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

// With the checkbox off no overlay is added at all. The length and brightness overlays share the
// point (0.5, 0.5) and differ in colour and in the sign of their 15.0 argument.
void LensStarFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddRotationOverlay(int(kStarAngleID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
  container.AddXYMasterOverlay(int(kStarLengthID), kOverlayColorGreen, 15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kStarBrightnessID), kOverlayColorBlue, -15.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err LensStarFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // The stars over the source in "Apply Mode"; the chooser's map alone limits where they show.
  stylizetail::Options tail;
  tail.applyMode = true;
  tail.mix = stylizetail::FinalMix::kMapOnlyAtZero;
  // The lambda captures by reference, so it may be called only while this call is running. The
  // renderer is local to it, and its star list is freed as soon as drawing returns.
  return RenderRoad(source, dest, tail, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    LensStarRenderer renderer(GetHost(), keyFrame, source, dest, weights);
    renderer.Render();
  });
}

}  // namespace LensStarFilterNS
