/*
 * Connects the spotlight to the host: it registers the filter, describes its controls, adds the
 * overlay handles, enables the controls that suit the chosen mode and runs the render. A render
 * picks the image to project, hands it with the key frame to the renderer, then mixes the result
 * with the original unless stopped. The parameter table is built once and shared by all instances.
 */
#include "filters/light/spotlight/SpotlightFilter.h"

#include <memory>
#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/light/spotlight/KRVSpotlightRenderer.h"
#include "params/ParamDescription.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace KRVSpotlightFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

// The default is no layer, in which case the render projects the source itself.
constexpr AEParamInfo GelLayerRow() {
  AEParamInfo row = OwnRow(kGelLayerID, "Gel Layer", 0);
  row.mHasDefault = 1;
  row.mDefault = kNoLayer;
  return row;
}

// From control 3 on.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kFromXID, "From", 0),
    OwnRow(kToXID, "To", 0),
    OwnRow(kOffsetXID, "Offset", 0),
    OwnRow(kHeightID, "Height", 1),
    OwnRow(kConeAngleID, "Cone Angle", 1),
    OwnRow(kEdgeSoftnessID, "Edge Softness", 1),
    OwnRow(kIntensityID, "Intensity", 3),
    OwnRow(kRenderID, "Render", 9, kRenderItems),
    OwnRow(kColorID, "Color", 0),
    GelLayerRow(),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// The Offset default of 0.5, 0.5 is the neutral one, since the renderer subtracts 0.5 from both
// parts. The order differs from kOwnRows; each row carries its own ID.
constexpr DescriptorRow kDescriptors[] = {
    PointRow(kFromXID, 0.9f, 0.1f),
    PointRow(kToXID, 0.5f, 0.5f),
    PointRow(kOffsetXID, 0.5f, 0.5f),
    SliderRow(kHeightID, {0, 1}, {0, 1}, 0.5f, kParamTypePercentSlider),
    Limited(SliderRow(kConeAngleID, {0, 360}, {1, 30}, 10), {1, 180}),
    SliderRow(kEdgeSoftnessID, {0, 1}, {0, 1}, 0.25f, kParamTypePercentSlider),
    ColourRow(kColorID, Pix32{{255, 255, 255, 255}}),
    SliderRow(kIntensityID, {0, 2}, {0, 2}, 0.75f),
    PopupRow(kRenderID, kLightShadow),
    LayerRow(kGelLayerID),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
};

TAEFilterRegistrar<SpotlightFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the program ends, so the returned span stays valid.
  static const std::vector<AEParamInfo> sTable = LightFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

SpotlightFilter::SpotlightFilter() : LightFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

void SpotlightFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 anchor{0.5f, 0.5f};
  // All four overlays take the To point as their master, not the position of the light.
  const int master = int(kToXID);
  container.AddXYMasterOverlay(int(kHeightID), kOverlayColorRed, 15.0f, master, anchor);
  container.AddXYMasterOverlay(int(kConeAngleID), kOverlayColorGreen, -15.0f, master, anchor);
  container.AddXYMasterOverlay(int(kEdgeSoftnessID), kOverlayColorBlue, 45.0f, master, anchor);
  container.AddXYMasterOverlay(int(kIntensityID), kOverlayColorYellow, -45.0f, master, anchor);
}

PF_Err SpotlightFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    const unsigned mode = GetParameterPopup(kRenderID);
    EnableControl(kGelLayerID, "Gel Layer", mode > unsigned(kLightShadow));
    // Light Shadow only scales the source, and the gel modes work with the gel's colours, so none
    // of them uses this one.
    EnableControl(kColorID, "Color", mode <= unsigned(kLightAddPlus));
  });
}

PF_Err SpotlightFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (const std::optional<PF_Err> code = StartRender(source, dest)) return *code;
  {
    // Checked out only in the gel modes; given back after the renderer on every way out.
    std::unique_ptr<ShellLayer> layer;
    if (ParameterHasAControl(kGelLayerID) && GetOption(kRenderID) > unsigned(kLightShadow))
      layer = std::make_unique<ShellLayer>(this, int(GetControlNumber(kGelLayerID)), short(0), short(0));
    // If the control is absent, the mode uses no gel, or the layer is invalid or has no pixels,
    // the source takes the gel's place.
    const bool gelPresent = layer && layer->IsValid() && layer->World().GetBaseAddress() != nullptr;
    KRVSpotlightParams params(*this, dest);
    // Must be set before the renderer is built, because its constructor measures the gel to scale
    // the projection. The pointer may lead into the checked-out layer, which therefore has to live
    // until Render returns.
    params.mGelWorld = gelPresent ? &layer->World() : &source;
    KRVSpotlightRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, params);
    renderer.Render();
  }
  // A stop after the light skips the mix.
  MixUnlessStopped(source, dest, true);
  return PF_Err(GetErrorStatus());
}

}  // namespace KRVSpotlightFilterNS
