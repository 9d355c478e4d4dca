/*
 * Sets up the controls of the fractal effect and starts its drawing. Two tables joined by
 * parameter ID describe the controls: one gives their names and popup items, the other their
 * ranges and defaults. The constructor passes the first to the base class and then describes the
 * second. At render time the picture comes from a FractalRenderer built inside the callback given
 * to RenderRoad, with the options for apply mode and final mix beside it.
 */
#include "filters/stylize/fractal/FractalFilter.h"

#include <vector>

#include "filters/common/ApplyModeComposite.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/fractal/FractalRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace FractalFilterNS {

namespace {

using familytable::OwnRow;
using namespace stylizefamily;
using namespace familydescriptors;

// Popup items stand in the order of the enums in FractalParams.h, since code compares the stored
// value with them: "Loop AB" is item 8 counted from 0, which is kLoopAB. Inserting an item in one
// place only would shift the meaning of the later ones.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kTypeID, "Type", 6, "Mandelbrot|Mandelbrot 4|Julia|Julia 4|Barnsley J1|Lambda"),
    OwnRow(kCenterID, "Center", 0),
    OwnRow(kZoomID, "Zoom %", 1),
    OwnRow(kAspectRatioID, "Aspect Ratio (W:H)", 2),
    OwnRow(kSeedAID, "Seed A", 3),
    OwnRow(kSeedBID, "Seed B", 3),
    OwnRow(kDetailID, "Detail", 0),
    OwnRow(kColorPaletteID, "Color Palette", 12,
           "Wild|Earth|Cool Spectrum|Prism|Grayscale|Silver|Clouds|ICE|Loop AB|Loop BA|Loop ABA|Loop BAB"),
    OwnRow(kRotatePaletteID, "Rotate Palette", 1),
    OwnRow(kSoftenColorsID, "Soften Colors", 3, "Off|Palette Rotation|Rotation and Borders"),
    OwnRow(kSampleAID, "Sample A", 0),
    OwnRow(kSampleBID, "Sample B", 0),
    OwnRow(applymode::kApplyModeID, "Apply Mode", 27, applymode::kApplyModeItems),
    OwnRow(applymode::kApplyMixID, "Apply Mix", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// "Aspect Ratio" starts at 0.001 rather than 0 because the renderer divides by it.
constexpr DescriptorRow kDescriptors[] = {
    PopupRow(kTypeID, kMandelbrot),
    PopupRow(kColorPaletteID, kWild),
    PopupRow(kSoftenColorsID, kSoftenOff),
    PopupRow(applymode::kApplyModeID, 0),
    SliderRow(applymode::kApplyMixID, {0, 100}, {0, 100}, 100),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    PointRow(kCenterID, 0.5f, 0.5f),
    PointRow(kSampleAID, 0.25f, 0.5f),
    PointRow(kSampleBID, 0.75f, 0.5f),
    SliderRow(kZoomID, {-500, 1000}, {-500, 1000}, 0),
    SliderRow(kAspectRatioID, {0.001f, 32767}, {0.1f, 10}, 1),
    Limited(SliderRow(kSeedAID, {-32767, 32767}, {-1, 1}, 0), {-5, 5}),
    Limited(SliderRow(kSeedBID, {-32767, 32767}, {-1, 1}, 0), {-5, 5}),
    SliderRow(kDetailID, {1, 32767}, {1, 256}, 50),
    Limited(SliderRow(kRotatePaletteID, {0, 32767}, {0, 255}, 0), {0, 2000}),
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    // Filled before the chooser's group, so this range is the one the chooser's control gets.
    SliderRow(kBlurMatteID, {0, 1000}, {0, 50}, 5),
    CheckboxRow(kHiddenSwitchID, false),
};

struct NamedControl {
  uint32_t id;
  const char* name;
};
constexpr NamedControl kSeeds[] = {{kSeedAID, "Seed A"}, {kSeedBID, "Seed B"}};
constexpr NamedControl kSamples[] = {{kSampleAID, "Sample A"}, {kSampleBID, "Sample B"}};

TAEFilterRegistrar<FractalFilter> sRegistrar(kFilterID);

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned span
// stays valid.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = StylizeFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

FractalFilter::FractalFilter() : StylizeFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

PF_Err FractalFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    // The Julia-like types take the seed; the loops sample the layer between the two points.
    const bool seeded = GetParameterPopup(kTypeID) > kMandelbrot4;
    // Both tests lean on the item order: Lambda is 5, above kMandelbrot4 at 1, so the seeds are
    // on; "ICE" is 7, not above kIce, so the sample points are off.
    for (const NamedControl& c : kSeeds) EnableParameter(long(c.id), c.name, seeded, true);
    const bool sampled = GetParameterPopup(kColorPaletteID) > kIce;
    for (const NamedControl& c : kSamples) EnableParameter(long(c.id), c.name, sampled, true);
  });
}

void FractalFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kZoomID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err FractalFilter::Render(const PixWorld& source, const PixWorld& dest) {
  stylizetail::Options tail;
  tail.applyMode = true;
  tail.mix = stylizetail::FinalMix::kByMapWhenPresent;
  // The callback holds source and dest by reference, and the renderer reads its parameters from
  // the key frame it is handed, so a new renderer is built for each call.
  return RenderRoad(source, dest, tail, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    FractalRenderer renderer(GetHost(), keyFrame, source, dest, weights);
    renderer.Render();
  });
}

}  // namespace FractalFilterNS
