/*
 * Defines the controls, their ranges, the overlay handles and the render call of a blur with
 * separate amounts for red, green, blue and alpha. The constructor gives the static table to the
 * base class, then fills the parameter map under the same ids. Each render reads the current key
 * frame through a new params object, which the renderer fills and then works from.
 */
#include "filters/blur/channelblur/ChannelBlurFilter.h"

#include <vector>

#include "filters/blur/common/BlurParamTable.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

#include "filters/blur/channelblur/ChannelBlurRenderer.h"

namespace ChannelBlurFilterNS {

namespace {

using familytable::OwnRow;

constexpr const char* kDisplayName = "KRV Channel Blur";

// The popup's number matches the items in its string, here 3, so the two change together. Each id
// here is also declared in InitParameterMap.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kBlurTypeID, "Blur Type", 3, "Box|Fast|Gaussian"),
    OwnRow(kLinkVerticalID, "Link Vertical", 0, ""),
    OwnRow(kRedHorizontalID, "Red Horizontal", 1),
    OwnRow(kRedVerticalID, "Red Vertical", 1),
    OwnRow(kGreenHorizontalID, "Green Horizontal", 1),
    OwnRow(kGreenVerticalID, "Green Vertical", 1),
    OwnRow(kBlueHorizontalID, "Blue Horizontal", 1),
    OwnRow(kBlueVerticalID, "Blue Vertical", 1),
    OwnRow(kAlphaHorizontalID, "Alpha Horizontal", 1),
    OwnRow(kAlphaVerticalID, "Alpha Vertical", 1),
    OwnRow(kPremultiplyAlphaID, "Premultiply Alpha", 0, ""),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr LinkedVertical kVerticals[] = {
    {kRedVerticalID, "Red Vertical"},
    {kGreenVerticalID, "Green Vertical"},
    {kBlueVerticalID, "Blue Vertical"},
    {kAlphaVerticalID, "Alpha Vertical"},
};

// One on-screen amount control per channel: its amounts, colour and handle angle.
struct ChannelWidget {
  uint32_t horizontal, vertical;
  Pix32 colour;
  float angle;
};
constexpr ChannelWidget kWidgets[] = {
    {kRedHorizontalID, kRedVerticalID, kOverlayColorRed, 15.0f},
    {kGreenHorizontalID, kGreenVerticalID, kOverlayColorGreen, -15.0f},
    {kBlueHorizontalID, kBlueVerticalID, kOverlayColorBlue, 45.0f},
    {kAlphaHorizontalID, kAlphaVerticalID, kOverlayColorYellow, -45.0f},
};

// Constructed during static initialisation, which registers the class under kFilterID without any
// call by name.
TAEFilterRegistrar<ChannelBlurFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and never changed afterwards, so the returned span stays valid until
  // static destruction.
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(blurfamily::TableLayout(kDisplayName, kOwnRows, pixelchooser::PCVariant::B));
  return sTable;
}

ChannelBlurFilter::ChannelBlurFilter() : BlurSharpenFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  // The override hides the base version, so the pixel chooser's parameters need this qualified
  // call to enter the same map.
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void ChannelBlurFilter::InitParameterMap(ParamDescription& map, unsigned) {
  for (uint32_t id : {familyparams::kShowOverlayControlsID, kLinkVerticalID, kPremultiplyAlphaID}) {
    map.Declare(id, ParamDescriptor(1u, kParamTypeCheckbox, false));
  }
  map.Declare(kBlurTypeID, ParamDescriptor(2u, kParamTypePopup, false));
  const float sliderMax = ValuesLimitedToSliderRange() ? 300.0f : 100.0f;
  // Relies on the eight amount ids being consecutive, 0x8F0006 to 0x8F000D; an id inserted between
  // them would be declared as a slider too.
  for (uint32_t id = kRedHorizontalID; id <= kAlphaVerticalID; ++id) {
    map.Declare(id, ParamDescriptor(0.0f, 1000.0f, 0.0f, sliderMax, 0.0f, kParamTypeSlider, 0));
  }
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

PF_Err ChannelBlurFilter::HandleUserChangedSupervisorParameter() {
  // The renderer substitutes the horizontal amounts itself when linked, so the rendered pixels do
  // not depend on this copy having run.
  return SuperviseControls([this] { FollowLinkVertical(kVerticals); });
}

void ChannelBlurFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const bool linked = IsParameterChecked(kLinkVerticalID);
  for (const ChannelWidget& w : kWidgets) {
    // A linked handle is tied to the horizontal amount alone; unlinked, the same handle drives
    // both ids.
    if (linked) {
      container.AddXYMasterOverlay(int(w.horizontal), w.colour, w.angle, -1, Vector2{0.5f, 0.5f});
    } else {
      container.AddXYMasterOverlay(-1, int(w.horizontal), int(w.vertical), w.colour, w.angle, 0.0f, -1);
    }
  }
}

PF_Err ChannelBlurFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, BlurRoadOptions{}, [&](const PixWorld& input) {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    // The renderer keeps a reference to params and writes the key frame's values into it, so
    // params is declared first and outlives it.
    ChannelBlurParams params(*this, dest);
    ChannelBlurRenderer renderer(GetHost(), *keyFrame, input, dest, params);
    renderer.Render();
  });
}

}  // namespace ChannelBlurFilterNS
