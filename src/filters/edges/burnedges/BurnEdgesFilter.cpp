/*
 * Builds a sixteen-control parameter set and hands rendering to BurnEdgesRenderer. One table gives
 * the controls their names and a second gives their ranges and defaults; the two meet by control
 * id, so a control added to one needs its row in the other. The constructor passes the first to
 * the base class and then applies the second. After that, two supervised checkboxes decide which
 * edge controls are enabled, and Render supplies a callback that creates fresh parameters and a
 * fresh renderer.
 */
#include "filters/edges/burnedges/BurnEdgesFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/edges/burnedges/BurnEdgesParamIds.h"
#include "filters/edges/burnedges/BurnEdgesRenderer.h"
#include "params/ParamDescription.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace BurnEdgesFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

constexpr const char* kBorderItems = "Repeat|Mirror|Transparent|Opaque";

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kBurnWidthID, "Burn Width", 1),
    OwnRow(kConformAlphaID, "Conform Alpha", 2, ""),
    OwnRow(kDisappearingEdgeID, "Disappearing Edge", 2, ""),
    OwnRow(kFadeWidthID, "Fade Width", 1),
    OwnRow(kColor1ID, "Color 1", 1),
    OwnRow(kColor2ID, "Color 2", 1),
    OwnRow(kColor3ID, "Color 3", 1),
    OwnRow(kColor4ID, "Color 4", 1),
    OwnRow(kColorBlendID, "Color Blend", 1),
    OwnRow(kBurnProgressionID, "Burn Progression", 1),
    OwnRow(kTextureAmountID, "Texture Amount", 1),
    OwnRow(kTextureGrainSizeID, "Texture Grain Size", 1),
    OwnRow(kBurnIntensityID, "Burn Intensity", 1),
    OwnRow(kLayerBorderOptionsID, "Layer Border Options", 4, kBorderItems),
    OwnRow(kAddOriginalID, "Add Original", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// Drops the fallback, which Slider passes on separately as the default.
constexpr ValueRange Valid(SliderRange r) { return {r.low, r.high}; }

// The valid range and the default both come from the range constant, so only the slider's own span
// is written out in the rows below.
DescriptorRow Slider(uint32_t id, SliderRange range, ValueRange slider) {
  return SliderRow(id, Valid(range), slider, range.fallback);
}

// Avid, FxPlug hosts and Premiere Pro start with the source's alpha left alone.
bool ConformsAlphaByDefault() { return !(IsRunningAVX() || IsRunningFxPlug() || IsRunningPRM()); }

// Built at run time because the Conform Alpha default depends on the host. Burn Width shows the
// two spans in play: a 0 to 100 slider inside a limit of 0 to 400.
std::vector<DescriptorRow> Descriptors() {
  return {
      Limited(Slider(kBurnWidthID, kBurnWidthRange, {0, 100}), {0, 400}),
      CheckboxRow(kConformAlphaID, ConformsAlphaByDefault()),
      CheckboxRow(kDisappearingEdgeID, true),
      Slider(kFadeWidthID, kFadeWidthRange, {0, 100}),
      ColourRow(kColor1ID, Pix32{{255, 0, 0, 0}}),
      ColourRow(kColor2ID, Pix32{{255, 96, 32, 0}}),
      ColourRow(kColor3ID, Pix32{{255, 160, 64, 0}}),
      ColourRow(kColor4ID, Pix32{{255, 255, 128, 0}}),
      Slider(kColorBlendID, kColorBlendRange, {0, 100}),
      Slider(kBurnProgressionID, kBurnProgressionRange, {-100, 100}),
      Limited(Slider(kTextureAmountID, kTextureAmountRange, {0, 100}), {0, 200}),
      Slider(kTextureGrainSizeID, kTextureGrainSizeRange, {0, 100}),
      Limited(Slider(kBurnIntensityID, kBurnIntensityRange, {0, 100}), {0, 300}),
      PopupRow(kLayerBorderOptionsID, 0),
      Slider(kAddOriginalID, kAddOriginalRange, {0, 100}),
      SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
  };
}

// Nothing reads this object; it exists for what its constructor does during static initialisation.
TAEFilterRegistrar<BurnEdgesFilter> sRegistrar(kFilterID);

}  // namespace

// The static vector is built on the first call and then kept, so the returned span stays valid
// after the function returns.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

BurnEdgesFilter::BurnEdgesFilter() : ImageFamilyFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), Descriptors());
}

BurnEdgesFilter::~BurnEdgesFilter() = default;

// Both checkboxes feed the enable rules in HandleUserChangedSupervisorParameter, so a new
// condition there needs its control supervised here too.
PF_Err BurnEdgesFilter::InitParamObjects() {
  const PF_Err err = ImageFamilyFilter::InitParamObjects();
  SuperviseParameterControl(int(kConformAlphaID));
  SuperviseParameterControl(int(kDisappearingEdgeID));
  return err;
}

PF_Err BurnEdgesFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseFamilyControls([this] {
    const bool conform = IsParameterChecked(kConformAlphaID);
    EnableControl(kDisappearingEdgeID, "Disappearing Edge", conform);
    // Fade Width is off in just one case: Conform Alpha checked and Disappearing Edge unchecked.
    // With Conform Alpha unchecked it stays on, whatever the disabled Disappearing Edge still
    // holds.
    EnableControl(kFadeWidthID, "Fade Width", IsParameterChecked(kDisappearingEdgeID) || !conform);
  });
}

void BurnEdgesFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kBurnProgressionID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
}

// The callback's map argument is unnamed because the renderer isn't given it; mixing is set
// through the options alone. The parameters are declared before the renderer and so outlive it.
PF_Err BurnEdgesFilter::Render(const PixWorld& source, const PixWorld& dest) {
  RoadOptions options;
  options.mix = MixKind::kAlphaAware;
  options.route = MixRoute::kByMapWhenPresent;
  return RenderRoad(source, dest, options, [&](BaseKeyFrame& keyFrame, ChannelProcessMap*) {
    BurnEdgesParams params(GetHost(), dest);
    BurnEdgesRenderer renderer(GetHost(), keyFrame, source, dest, params);
    renderer.Render();
  });
}

}  // namespace BurnEdgesFilterNS
