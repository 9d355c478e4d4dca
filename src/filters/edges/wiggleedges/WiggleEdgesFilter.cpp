/*
 * Describes the filter's controls to the host, keeps their enabled state in step with "Show Wiggle
 * Map", and renders a frame. Rows, descriptors and the renderer's reads are tied together by
 * parameter id. For a frame, Render hands a callback to the family's road; the callback fills a
 * fresh WiggleEdgesParams with the time and, if asked, the chooser's weights, then lets a
 * WiggleEdgesRenderer do the drawing. The record must be filled before the renderer runs, because
 * the passes read the time and weights from it.
 */
#include "filters/edges/wiggleedges/WiggleEdgesFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/edges/wiggleedges/WiggleEdgesParamIds.h"
#include "filters/edges/wiggleedges/WiggleEdgesRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace WiggleEdgesFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

// In the popup rows the number is the count of items in the string beside it, so the two must
// change together: "On Top|Behind" goes with 2.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kAmplitudeID, "Amplitude", 1),
    OwnRow(kFrequencyID, "Frequency", 1),
    OwnRow(kEdgeOffsetID, "Edge Offset", 3),
    OwnRow(kEdgeSensitivityID, "Edge Sensitivity", 2),
    OwnRow(kShowWiggleMapID, "Show Wiggle Map", 0, ""),
    OwnRow(kLineWidthID, "Line Width", 1),
    OwnRow(kCenterColorID, "Center Color", 0),
    OwnRow(kOuterColorID, "Outer Color", 0),
    OwnRow(kCenterOpacityID, "Center Color Opacity", 1),
    OwnRow(kOuterOpacityID, "Outer Color Opacity", 1),
    OwnRow(kSourceOpacityID, "Source Opacity", 1),
    OwnRow(kCompositeOrderID, "Composite Order", 2, kCompositeOrderItems),
    OwnRow(kApplyModeID, "Apply Mode", kApplyModeItemCount, kApplyModeItems),
    OwnRow(kLineKeyID, "Line Key Options", 3, kLineKeyItems),
    OwnRow(kAreaKeyID, "Area Key Options", 3, kAreaItems),
    OwnRow(kAreaFillID, "Area Fill Options", 3, kAreaItems),
    OwnRow(kLayerBorderID, "Layer Border Options", 4, kLayerBorderItems),
    OwnRow(kSpeedID, "Speed (Hz)", 2),
    OwnRow(kFreezeID, "Wiggle Freeze (sec)", 3),
    OwnRow(kWiggleCycleID, "Wiggle Cycle", 2, kWiggleCycleItems),
    OwnRow(kRandomSeedID, "Random Seed", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
    OwnRow(imagefamily::kApplyPixelChooserID, "Apply PixelChooser", 2, kApplyPixelChooserItems),
};

// The line and composite controls "Show Wiggle Map" greys out.
struct NamedControl {
  // The id and label must match the control's row in kOwnRows, since both are handed to
  // EnableControl.
  uint32_t id;
  const char* name;
};
// Amplitude, Frequency, the two edge sliders, Layer Border and Random Seed are not listed, so the
// checkbox leaves them alone; each of them still changes the map being shown.
constexpr NamedControl kLineControls[] = {
    {kLineWidthID, "Line Width"},
    {kCenterColorID, "Center Color"},
    {kOuterColorID, "Outer Color"},
    {kCenterOpacityID, "Center Color Opacity"},
    {kOuterOpacityID, "Outer Color Opacity"},
    {kSourceOpacityID, "Source Opacity"},
    {kCompositeOrderID, "Composite Order"},
    {kApplyModeID, "Apply Mode"},
    {kLineKeyID, "Line Key Options"},
    {kAreaKeyID, "Area Key Options"},
    {kAreaFillID, "Area Fill Options"},
    {kSpeedID, "Speed (Hz)"},
    {kFreezeID, "Wiggle Freeze (sec)"},
    {kWiggleCycleID, "Wiggle Cycle"},
    {familyparams::kMixWithOriginalID, "Mix with Original"},
};

constexpr ValueRange Valid(SliderRange r) { return {r.low, r.high}; }

// Takes the valid range and default from the SliderRange the renderer also clamps with, so
// description and reading agree; only the slider's own span is given separately.
DescriptorRow Slider(uint32_t id, SliderRange range, ValueRange slider) {
  return SliderRow(id, Valid(range), slider, range.fallback);
}

// Popup defaults are 0-based items: Wiggle Cycle starts at 1, Randomize. The last row describes
// the edge channel, which has no row in kOwnRows but is still read by the renderer.
std::vector<DescriptorRow> Descriptors() {
  return {
      Limited(Slider(kAmplitudeID, kAmplitudeRange, {0, 100}), {0, 200}),
      Limited(Slider(kFrequencyID, kFrequencyRange, {1, 100}), {1, 200}),
      Slider(kEdgeOffsetID, kEdgeOffsetRange, {-1, 1}),
      Slider(kEdgeSensitivityID, kEdgeSensitivityRange, {0, 100}),
      CheckboxRow(kShowWiggleMapID, false),
      Limited(Slider(kLineWidthID, kLineWidthRange, {0, 100}), {0, 200}),
      ColourRow(kCenterColorID, Pix32{{255, 255, 255, 0}}),
      ColourRow(kOuterColorID, Pix32{{255, 0, 0, 255}}),
      Limited(Slider(kCenterOpacityID, kColorOpacityRange, {0, 100}), {0, 200}),
      Limited(Slider(kOuterOpacityID, kColorOpacityRange, {0, 100}), {0, 200}),
      Slider(kSourceOpacityID, kSourceOpacityRange, {0, 100}),
      PopupRow(kCompositeOrderID, kOnTop),
      PopupRow(kApplyModeID, 0),
      PopupRow(kLineKeyID, kNoLineKey),
      PopupRow(kAreaKeyID, kAreaNone),
      PopupRow(kAreaFillID, kAreaNone),
      PopupRow(kLayerBorderID, 0),
      Limited(Slider(kSpeedID, kSpeedRange, {0, 2}), {0, 10}),
      Limited(Slider(kFreezeID, kFreezeRange, {0, 0.5f}), {0, 1}),
      PopupRow(kWiggleCycleID, kCycleRandomize),
      Slider(kRandomSeedID, kRandomSeedRange, {0, 32000}),
      SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
      PopupRow(imagefamily::kApplyPixelChooserID, 0),
      PopupRow(kEdgeChannelID, uint32_t(kEdgeChannelAlpha)),
  };
}

// "Apply PixelChooser": the chooser masks the result, or scales the impulses' strength.
constexpr uint32_t kPostMask = 0;
constexpr uint32_t kScaleAmplitude = 1;

// A static object, so its constructor runs at load time without anything here calling it.
TAEFilterRegistrar<WiggleEdgesFilter> sRegistrar(kFilterID);

}  // namespace

// The table is built on the first call and kept in a static, because the returned span only points
// into it and must stay valid after the call.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

WiggleEdgesFilter::WiggleEdgesFilter() : ImageFamilyFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), Descriptors());
}

WiggleEdgesFilter::~WiggleEdgesFilter() = default;

// The checkbox is put under supervision whether or not the base reports an error; the base's
// result is what the caller gets.
PF_Err WiggleEdgesFilter::InitParamObjects() {
  const PF_Err err = ImageFamilyFilter::InitParamObjects();
  SuperviseParameterControl(int(kShowWiggleMapID));
  return err;
}

// With the map shown, rendering ends before any line is composited, so the listed controls are
// disabled; unchecking the box enables them again.
PF_Err WiggleEdgesFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseFamilyControls([this] {
    const bool lineShown = !IsParameterChecked(kShowWiggleMapID);
    for (const NamedControl& c : kLineControls) EnableControl(c.id, c.name, lineShown);
  });
}

// Both handles take the same vector {0.5, 0.5}; colour and the sign of the 15 tell them apart.
void WiggleEdgesFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kAmplitudeID), kOverlayColorRed, 15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kFrequencyID), kOverlayColorBlue, -15.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err WiggleEdgesFilter::Render(const PixWorld& source, const PixWorld& dest) {
  RoadOptions options;
  options.makeMapAlways = true;
  options.mix = MixKind::kAlphaAware;
  options.route = MixRoute::kByMapInItems;
  // A bit set indexed by popup item: 1u << 0 is 1, which marks Post Mask and leaves Scale
  // Amplitude's bit clear, as that item spends the weights on the impulses instead.
  options.mapItems = 1u << kPostMask;
  return RenderRoad(source, dest, options, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    WiggleEdgesParams params(GetHost(), dest);
    const PF_InData* in = GetInData();
    if (in != nullptr) {
      // Divided in double before narrowing: time 48 at scale 24 gives 2 seconds. A zero scale
      // gives 0 rather than a division by zero.
      params.mTimeSeconds = in->time_scale != 0 ? float(double(in->current_time) / double(in->time_scale)) : 0.0f;
      params.mTimeHostUnits = float(in->current_time);
    }
    // The record only borrows the weights, so they have to outlive the Render call below. For any
    // other item the pointer stays null and the impulses keep full strength.
    if (weights != nullptr && GetOption(imagefamily::kApplyPixelChooserID) == kScaleAmplitude) {
      params.mChooserMap = weights;
      params.mChooserFlag = true;
    }
    // Declared after params so that it is destroyed first: its destructor still reaches into the
    // record to free the edge map.
    WiggleEdgesRenderer renderer(GetHost(), keyFrame, source, dest, params);
    renderer.Render();
  });
}

}  // namespace WiggleEdgesFilterNS
