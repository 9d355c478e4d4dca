/*
 * Connects the layered composite to the host. Two tables describe the controls, one as host rows
 * and one as descriptors, both keyed by the same IDs; the constructor hands the first to the base
 * and the second to the parameter map. InitParamObjects has the transfer popup supervised, so that
 * a change of it can enable or disable the alpha checkbox. Render reads the values from the key
 * frame inside RenderRoad's callback and leaves the pixels to CompositeLayer.
 */
#include "filters/image/composite/CompositeFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/image/composite/CompositeTransfer.h"
#include "params/BaseKeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace KRVCompositeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

constexpr AEParamInfo MixLayerRow() {
  // The host's default for the effect's own layer stands in the row as well.
  AEParamInfo row = OwnRow(kMixLayerID, "Mix Layer", 0);
  row.mHasDefault = 1;
  row.mDefault = kNoLayer;
  return row;
}

constexpr AEParamInfo kOwnRows[] = {
    MixLayerRow(),
    OwnRow(kOpacityID, "Opacity", 1),
    OwnRow(kTransferModeID, "Transfer Mode", kTransferModeCount, kTransferModeItems),
    OwnRow(kTransferAlphaID, "Transfer Alpha", 2, ""),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr DescriptorRow kDescriptors[] = {
    LayerRow(kMixLayerID),
    SliderRow(kOpacityID, {0, 255}, {0, 255}, kDefaultOpacity, kParamTypePercentSlider),
    PopupRow(kTransferModeID, kBehindItem),
    CheckboxRow(kTransferAlphaID, true),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
};

// Nothing refers to this object by name; constructing it at load ties the class to its filter ID.
TAEFilterRegistrar<CompositeFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the program ends, so the span stays valid and a call
  // during static initialisation finds the table built too.
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

CompositeFilter::CompositeFilter() : ImageFamilyFilter(kFilterID, sParamArray()) {
  // Inside the constructor this virtual call resolves to this class's own version, even when a
  // derived object is being built.
  InitParameterMap(GetParamDescription(), 0);
}

void CompositeFilter::InitParameterMap(ParamDescription& map, unsigned) { DescribeOwnAndShared(map, kDescriptors); }

PF_Err CompositeFilter::InitParamObjects() {
  // Supervision is requested below even when the base reports an error, and that error is what
  // returns.
  const PF_Err err = ImageFamilyFilter::InitParamObjects();
  SuperviseParameterControl(int(kTransferModeID));
  return err;
}

PF_Err CompositeFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseFamilyControls([this] {
    // An item outside the menu gives null and leaves the checkbox enabled. Dissolve, item 2,
    // disables it, since TransferBlock ignores the flag for rows with fixedAlpha.
    const TransferMode* mode = FindTransferMode(GetParameterPopup(kTransferModeID));
    // The dissolve and the mask items make their own alpha.
    EnableControl(kTransferAlphaID, "Transfer Alpha", mode == nullptr || !mode->fixedAlpha);
  });
}

void CompositeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kOpacityID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err CompositeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  RoadOptions options;
  options.mix = MixKind::kAlphaAware;
  return RenderRoad(source, dest, options, [&](BaseKeyFrame& keyFrame, ChannelProcessMap*) {
    // A local of the callback, so that it lives until CompositeLayer has finished with its
    // World(). Height goes before width.
    const ShellLayer layer(this, int(GetControlNumber(kMixLayerID)), short(source.GetHeight()),
                           short(source.GetWidth()));
    const bool hasImage = layer.IsValid() && layer.World().GetBaseAddress() != nullptr;
    CompositeLayer(source, hasImage ? layer.World() : source, dest,
                   keyFrame.GetParamValue(kTransferModeID).Int(), keyFrame.GetParamValue(kOpacityID).Float(),
                   keyFrame.GetParamValue(kTransferAlphaID).Bits() != 0);
  });
}

}  // namespace KRVCompositeFilterNS
