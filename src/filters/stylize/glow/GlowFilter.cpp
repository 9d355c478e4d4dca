/*
 * Defines the glow's controls, enables those that apply to the chosen colours and operation,
 * offers four overlay handles and renders through the shared road. The table and the descriptions
 * are separate lists tied by control ID, and code that tests a popup relies on the order of its
 * items. For a render, the road hands a key frame and the chooser's weights to a callback that
 * runs GlowRenderer, while the tail options tell the road when to blend by the chooser itself.
 */
#include "filters/stylize/glow/GlowFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/glow/GlowRenderer.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace GlowFilterNS {

namespace {

using familytable::OwnRow;
using namespace stylizefamily;
using namespace familydescriptors;

// For a popup the number is the count of items in its text, for a slider the decimals shown. The
// [Obsolete] operations must keep their places: "Lighter" is value 8 only because three of them
// stand before it.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kGlowBasedOnID, "Glow Based On", 7, "Alpha Channel|Color Channels|Lightness|Brightness|Red|Green|Blue"),
    OwnRow(kGlowThresholdID, "Glow Threshold", 1),
    OwnRow(kGlowBoostID, "Glow Boost", 1),
    OwnRow(kGlowRadiusID, "Glow Radius", 1),
    OwnRow(kGlowAspectID, "Glow Aspect", 1),
    OwnRow(kGlowIntensityID, "Glow Intensity", 2),
    OwnRow(kCompositeGlowID, "Composite Glow", 3, "On Top|Behind|None"),
    OwnRow(kGlowOperationID, "Glow Operation", 15,
           "Normal|Add|Subtract|Multiply|Difference|AND [Obsolete]|OR [Obsolete]|XOR [Obsolete]|Lighter|Darker|Min|"
           "Max|Screen|Hard Light|Overlay"),
    OwnRow(kOperationMixID, "Operation Mix", 1),
    OwnRow(kGlowColorsID, "Glow Colors", 2, "Original Colors|A & B Colors"),
    OwnRow(kColorLoopingID, "Color Looping", 4, "Sawtooth A->B|Sawtooth B->A|Triangle A->B->A|Triangle B->A->B"),
    OwnRow(kColorLoopsID, "Color Loops", 2),
    OwnRow(kColorPhaseID, "Color Phase", 0),
    OwnRow(kMidpointID, "A & B Midpoint", 1),
    OwnRow(kColorAID, "Color A", 0),
    OwnRow(kColorBID, "Color B", 0),
    OwnRow(familyparams::kMixWithOriginalID, "Blend with Original", 1),
    OwnRow(kApplyPixelChooserID, "Apply PixelChooser", 5,
           "Initial Boost|Blur|Fade Intensity|Normalize Intensity|Blend"),
};

// SliderRow takes the valid range, the slider's range and the default; Limited adds the range for
// hosts that keep values within the slider. "Glow Radius" thus accepts 0 to 1000 and slides over 0
// to 100, or 0 to 300 on such a host. Popup defaults are 0-based, so "Glow Operation" 1 is "Add".
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    PopupRow(kGlowBasedOnID, kBasedOnColor),
    SliderRow(kGlowThresholdID, {0, 100}, {0, 100}, 60, kParamTypePercentSlider),
    Limited(SliderRow(kGlowBoostID, {1, 10000}, {10, 1000}, 100), {1, 1000}),
    Limited(SliderRow(kGlowRadiusID, {0, 1000}, {0, 100}, 5), {0, 300}),
    Limited(SliderRow(kGlowAspectID, {-1000, 1000}, {-100, 100}, 0), {-1000, 1000}),
    Limited(SliderRow(kGlowIntensityID, {0, 255}, {0, 4}, 1), {0, 20}),
    PopupRow(kCompositeGlowID, kCompositeOnTop),
    PopupRow(kGlowOperationID, 1),
    SliderRow(kOperationMixID, {0, 100}, {0, 100}, 100),
    PopupRow(kGlowColorsID, kOriginalColors),
    PopupRow(kColorLoopingID, kTriangleABA),
    Limited(SliderRow(kColorLoopsID, {1, 127}, {1, 10}, 1), {1, 30}),
    AngleRow(kColorPhaseID, {-35999, 35999}, {-360, 360}, 0),
    SliderRow(kMidpointID, {0, 100}, {0, 100}, 50, kParamTypePercentSlider),
    ColourRow(kColorAID, Pix32::White),
    ColourRow(kColorBID, Pix32::Black),
    Replacing(SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0)),
    PopupRow(kApplyPixelChooserID, kChooserBoost),
};

// The controls "A & B Colors" enables, with their names.
struct NamedControl {
  uint32_t id;
  const char* name;
};
// The names repeat those of kOwnRows because EnableParameter is given the name along with the
// state; a control renamed in one list must be renamed in the other.
constexpr NamedControl kABControls[] = {
    {kGlowBasedOnID, "Glow Based On"}, {kColorLoopingID, "Color Looping"}, {kColorLoopsID, "Color Loops"},
    {kColorPhaseID, "Color Phase"},    {kMidpointID, "A & B Midpoint"},   {kColorAID, "Color A"},
    {kColorBID, "Color B"},
};

TAEFilterRegistrar<GlowFilter> sRegistrar(kFilterID);

}  // namespace

StaticHostIndexMap GlowFilter::sParamIDToHostIDMap;

std::span<const AEParamInfo> sParamArray() {
  // Being local, the table is built on the first call, so it is ready even for a filter
  // constructed during static initialisation.
  static const std::vector<AEParamInfo> sTable =
      StylizeFilter::BuildTable(kFilterID, kOwnRows, GEN2::ReactorApplyItems({"Glow Threshold", "Glow Intensity"}));
  return sTable;
}

// The base receives the reactive IDs and the finished table before the body runs; the body then
// adds the filter's descriptions, followed by the reactor's.
GlowFilter::GlowFilter()
    : WithBeatReactor(std::span<const uint32_t>(s_ReactiveParamArray, kReactiveCount), kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  DescribeOwnAndShared(map, kDescriptors);
  DescribeReactor(map);
}

PF_Err GlowFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    // With "Original Colors" all the controls in kABControls are disabled, "Glow Based On" among
    // them; any other value enables them.
    const bool ab = GetParameterPopup(kGlowColorsID) != kOriginalColors;
    for (const NamedControl& c : kABControls) EnableParameter(long(c.id), c.name, ab, true);
    // Value 0 is "Normal", the one operation for which the mix is disabled.
    EnableParameter(long(kOperationMixID), "Operation Mix", GetParameterPopup(kGlowOperationID) != 0, true);
  });
}

void GlowFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  struct Handle {
    uint32_t id;
    Pix32 colour;
    float angle;
  };
  // The four handles are given the same point (0.5, 0.5), so their differing angles are what tells
  // them apart, along with the colours.
  const Handle handles[] = {{kGlowThresholdID, kOverlayColorRed, 15.0f},
                            {kGlowBoostID, kOverlayColorGreen, -15.0f},
                            {kGlowRadiusID, kOverlayColorBlue, 45.0f},
                            {kGlowIntensityID, kOverlayColorYellow, -45.0f}};
  for (const Handle& h : handles) container.AddXYMasterOverlay(int(h.id), h.colour, h.angle, -1, Vector2{0.5f, 0.5f});
}

PF_Err GlowFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // The chooser blends only in "Blend"; its other modes act inside the renderer.
  stylizetail::Options tail;
  tail.mix = stylizetail::FinalMix::kByMapInItems;
  // One bit per item of "Apply PixelChooser": "Blend" is the fifth, 0-based 4, which makes the
  // mask 1 << 4 = 16.
  tail.mapItems = 1u << kChooserBlend;
  // The callback captures by reference, so it may run only while this call is active.
  return RenderRoad(source, dest, tail, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    // The renderer is local to the callback, so it is destroyed before control returns to the
    // road.
    GlowRenderer renderer(GetHost(), keyFrame, source, dest, weights);
    renderer.Render();
  });
}

}  // namespace GlowFilterNS
