/*
 * Describes the emboss controls and renders the effect. A render goes through the shared road,
 * which calls back with a key frame and the chooser's weights; the callback picks a background,
 * embosses into the destination and then combines that picture with the source by "Apply Mode".
 * The chooser can act in two places, on the relief inside the renderer and on the final mix, and
 * "Apply PixelChooser" decides which.
 */
#include "filters/stylize/emboss/EmbossFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/ApplyModeComposite.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/emboss/EmbossRenderer.h"
#include "image/BuildPixel.h"
#include "params/ParamDescription.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/blend/PixMapApply.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace EmbossFilterNS {

namespace {

using familytable::OwnRow;
using namespace stylizefamily;
using namespace familydescriptors;

// The parameter the distortion renderer base reads as its mix: described without a control,
// so it stays 0.
constexpr uint32_t kHiddenMixID = 0x7A0008;

// The row starts out naming no layer. When "Background" asks for one and the checkout yields no
// pixels, Render uses the source in its place.
constexpr AEParamInfo LayerTableRow(uint32_t id, const char* name) {
  AEParamInfo row = OwnRow(id, name, 0);
  row.mHasDefault = 1;
  row.mDefault = kNoLayer;
  return row;
}

// From control 9 on; "Show Overlay Controls" is the frame's row 8.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kChannelsID, "Channels", 6, "RGB (Obsolete)|RGB|Red|Green|Blue|Off (Obsolete)"),
    OwnRow(kDirectionID, "Direction", 0),
    OwnRow(kReliefID, "Relief", 2),
    OwnRow(kContrastID, "Contrast", 1),
    OwnRow(kBackgroundID, "Background", 3, "Color|Layer|Transparent"),
    OwnRow(kBackgroundColorID, "Background Color", 0),
    LayerTableRow(kBackgroundLayerID, "Background Layer"),
    OwnRow(kRoughLookID, "Rough Look", 0),
    OwnRow(applymode::kApplyModeID, "Apply Mode", 27, applymode::kApplyModeItems),
    OwnRow(applymode::kApplyMixID, "Apply Mix", 1),
    OwnRow(kBlendWithOriginalID, "Blend with Original", 1),
    OwnRow(kApplyPixelChooserID, "Apply PixelChooser", 3, "Blend|Relief|Relief and Blend"),
    OwnRow(kPCReliefAmountID, "PC Relief Amount", 1),
};

// Each replaces what the identifier was described with before.
constexpr DescriptorRow kDescriptors[] = {
    Replacing(CheckboxRow(familyparams::kShowOverlayControlsID, true)),
    Replacing(ColourRow(kBackgroundColorID, Pix32{{255, 127, 127, 127}})),
    Replacing(LayerRow(kBackgroundLayerID)),
    Replacing(PopupRow(applymode::kApplyModeID, 0)),
    Replacing(SliderRow(applymode::kApplyMixID, {0, 100}, {0, 100}, 100)),
    Replacing(SliderRow(kPCReliefAmountID, {-100, 100}, {-100, 100}, 75)),
    Replacing(SliderRow(kBlendWithOriginalID, {0, 100}, {0, 100}, 0)),
    Replacing(SliderRow(kReliefID, {0, 10}, {0, 10}, 1)),
    Replacing(Limited(SliderRow(kContrastID, {0, 32767}, {0, 200}, 100), {0, 500})),
    Replacing(AngleRow(kDirectionID, {-35999, 35999}, {-360, 360}, 45)),
    Replacing(PopupRow(kChannelsID, kChannelsRGB)),
    Replacing(CheckboxRow(kRoughLookID, false)),
    Replacing(PopupRow(kApplyPixelChooserID, kChooserBlend)),
    Replacing(PopupRow(kBackgroundID, kBackgroundColor)),
    Replacing(SliderRow(kHiddenMixID, {-1000, 1000}, {0, 100}, 0)),
};

TAEFilterRegistrar<EmbossFilter> sRegistrar(kFilterID);

}  // namespace

// Built on the first call and kept, so the span handed to the base class stays valid for every
// filter object.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = StylizeFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

EmbossFilter::EmbossFilter() : StylizeFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

PF_Err EmbossFilter::HandleUserChangedSupervisorParameter() {
  // The shared supervisor runs this block. Its rule is that a control is enabled when the current
  // popup choices let it affect the picture, so a new use of a control in Render needs a matching
  // condition here.
  return SuperviseControls([this] {
    const bool chooserOn = GetParameterPopup(pixelchooser::kViewModeID) != 0;
    const unsigned mode = GetParameterPopup(kApplyPixelChooserID);
    const unsigned background = GetParameterPopup(kBackgroundID);
    // The stored label of the popup reads "PixelChoser"; every run writes it back.
    EnableParameter(long(kBackgroundColorID), "Background Color", background == kBackgroundColor, true);
    EnableParameter(long(kBackgroundLayerID), "Background Layer", background == kBackgroundLayer, true);
    // The amount counts where the weights reach the relief, so "Blend" disables it. The condition
    // has to agree with the modes in which Render passes the weights to the renderer.
    EnableParameter(long(kPCReliefAmountID), "PC Relief Amount", chooserOn && mode != kChooserBlend, true);
    EnableParameter(long(kApplyPixelChooserID), "Apply PixelChoser", chooserOn, true);
  });
}

void EmbossFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // "Direction" is an angle and gets a rotation handle; the two sliders share the middle of the
  // layer, with offsets of 15 and −15.
  container.AddRotationOverlay(int(kDirectionID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
  container.AddXYMasterOverlay(int(kReliefID), kOverlayColorGreen, 15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kContrastID), kOverlayColorBlue, -15.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err EmbossFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // The chooser mixes the result through its weights in "Blend" and "Relief and Blend".
  stylizetail::Options tail;
  tail.mix = stylizetail::FinalMix::kByMapInItems;
  // One bit for each popup value. "Relief" has no bit here, so in that mode the weights act inside
  // the renderer and not on the final mix.
  tail.mapItems = (1u << kChooserBlend) | (1u << kChooserReliefAndBlend);
  tail.chooserItemID = kApplyPixelChooserID;
  return RenderRoad(source, dest, tail, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    // Checked out whatever "Background" says; given back on every way out.
    const ShellLayer layer(this, int(GetControlNumber(kBackgroundLayerID)), short(source.GetHeight()),
                           short(source.GetWidth()));
    const unsigned chooserMode = GetOption(kApplyPixelChooserID);
    // Null in "Blend", where the weights are kept for the final mix. In the two relief modes it is
    // whatever the road passed in, which may itself be null.
    ChannelProcessMap* relief =
        chooserMode == kChooserRelief || chooserMode == kChooserReliefAndBlend ? weights : nullptr;
    // Stays null for "Color" and "Transparent"; the renderer gets an image only when "Layer" is
    // chosen.
    const PixWorld* background = nullptr;
    if (GetOption(kBackgroundID) == kBackgroundLayer) {
      // The layer needs both a valid checkout and a pixel address. Otherwise the source serves as
      // the background, so "Layer" never hands the renderer a null image.
      const bool fromLayer = layer.IsValid() && layer.World().GetBaseAddress() != nullptr;
      background = fromLayer ? &layer.World() : &source;
    }
    {
      // The inner block destroys the renderer before the composite works on the same destination.
      EmbossRenderer renderer(GetHost(), keyFrame, source, dest, relief, background);
      renderer.Render();
    }
    // The popup value passes through two types: first the composite apply mode, then the pixel
    // mode that PixMapApply takes.
    const PixelApplyMode mode = ConvertCompositeApplyMode(CompositeApplyMode(GetOption(applymode::kApplyModeID)));
    const ApplyAmount amount = applymode::ApplyMixShare(GetFloatParam(applymode::kApplyMixID));
    // "Normal", or no share of the mode, leaves the embossed picture as it is.
    if (mode != kApplyNormal && amount > ApplyAmount(0)) {
      // Has to follow the emboss, since it combines the source with the picture already standing
      // in the destination.
      PixMapApply composite(source, dest, mode, amount, kApplyAmountFull, 0);
      composite.Apply(false);
    }
  });
}

}  // namespace EmbossFilterNS
