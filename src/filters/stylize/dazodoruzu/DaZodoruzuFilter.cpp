/*
 * Declares the filter's own controls, registers it and supplies its render step. The own rows are
 * merged with the family's into one table, which the constructor hands to the base before it adds
 * the descriptions. Render sets the options of the tail, then RenderRoad calls back into a
 * renderer that lives for that one call.
 */
#include "filters/stylize/dazodoruzu/DaZodoruzuFilter.h"

#include <vector>

#include "filters/common/ApplyModeComposite.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/dazodoruzu/DaZodoruzuRenderer.h"
#include "params/ParamDescription.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace DaZodoruzuFilterNS {

namespace {

using familytable::OwnRow;
using namespace stylizefamily;
using namespace familydescriptors;

// The layer default has to be set on top of what OwnRow fills in. Without a usable layer, Render
// takes the source as the flow image.
constexpr AEParamInfo FlowLayerRow() {
  AEParamInfo row = OwnRow(kFlowLayerID, "Flow Layer", 0);
  row.mHasDefault = 1;
  row.mDefault = kNoLayer;
  return row;
}

// From control 9 on; "Compare" and "Show Overlay Controls" are the frame's rows 2 to 8.
constexpr AEParamInfo kOwnRows[] = {
    FlowLayerRow(),
    OwnRow(kFlowFromID, "Flow From", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"),
    OwnRow(kSmoothnessID, "Smoothness", 2),
    OwnRow(kSampleAID, "Sample A", 0),
    OwnRow(kSampleBID, "Sample B", 0),
    OwnRow(kRevolveColorsID, "Revolve Colors", 1),
    OwnRow(kColorLoopID, "Color Loop", 4, "AB|BA|ABA|BAB"),
    OwnRow(applymode::kApplyModeID, "Apply Mode", 27, applymode::kApplyModeItems),
    OwnRow(applymode::kApplyMixID, "Apply Mix", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
    OwnRow(kApplyPixelChooserID, "Apply PixelChooser", 4, "Flow|Fade to A|Fade to B|Blend"),
};

// Rows are tied to controls by identifier, so they need not follow the order of kOwnRows. Popup
// defaults count from 0 along the item string: kFlowLuminance is 4, the fifth item, "Luminance".
// Reordering a string means reordering its enum too.
constexpr DescriptorRow kDescriptors[] = {
    PopupRow(applymode::kApplyModeID, 0),
    SliderRow(applymode::kApplyMixID, {0, 100}, {0, 100}, 100),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    WithReservedFlag(PopupRow(kFlowFromID, kFlowLuminance)),
    WithReservedFlag(PopupRow(kColorLoopID, kLoopAB)),
    WithReservedFlag(PopupRow(kApplyPixelChooserID, kChooserFlow)),
    LayerRow(kFlowLayerID),
    AngleRow(kRevolveColorsID, {-35999, 35999}, {-360, 360}, 0),
    PointRow(kSampleAID, 0.25f, 0.25f),
    PointRow(kSampleBID, 0.75f, 0.75f),
    Limited(SliderRow(kSmoothnessID, {0, 511}, {0, 50}, 4), {0, 100}),
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
};

TAEFilterRegistrar<DaZodoruzuFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until exit, so the returned span stays valid and the filter's
  // instances share one table.
  static const std::vector<AEParamInfo> sTable = StylizeFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

DaZodoruzuFilter::DaZodoruzuFilter() : StylizeFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

void DaZodoruzuFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddRotationOverlay(int(kRevolveColorsID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
  container.AddXYMasterOverlay(int(kSmoothnessID), kOverlayColorBlue, 15.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err DaZodoruzuFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // "Blend" limits the effect through the chooser's weights; the other ways act inside the
  // renderer only.
  stylizetail::Options tail;
  tail.applyMode = true;
  tail.mix = stylizetail::FinalMix::kByMapInItems;
  tail.mapItems = 1u << kChooserBlend;
  // Two constants bear this name: the one of this namespace, 0x7A007A, hides the family's 0x840026
  // that the using directive brings in.
  tail.chooserItemID = kApplyPixelChooserID;
  // Without a map the renderer would read the "Flow From" channel even when "Flow" is chosen.
  tail.makeMapAlways = true;
  return RenderRoad(source, dest, tail, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    // Given back on every way out, the renderer's errors included.
    const ShellLayer layer(this, int(GetControlNumber(kFlowLayerID)), short(source.GetHeight()),
                           short(source.GetWidth()));
    const bool fromLayer = layer.IsValid() && layer.World().GetBaseAddress() != nullptr;
    // The renderer keeps a pointer to the flow image, so the layer must be declared before it and
    // released after it.
    DaZodoruzuRenderer renderer(GetHost(), keyFrame, source, dest, weights, fromLayer ? layer.World() : source);
    renderer.Render();
  });
}

}  // namespace DaZodoruzuFilterNS
