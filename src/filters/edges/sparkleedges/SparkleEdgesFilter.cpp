/*
 * Declares the controls of the sparkle filter, keeps their enabled state and overlay handles
 * current, and starts the renderer for each frame. The static tables give every control a row and
 * a description, which the constructor hands to the family base class. Three supervised checkboxes
 * drive the greying of other controls. Render leaves the mixing and the PixelChooser map to
 * RenderRoad and supplies a callback that fills a fresh parameter record and runs
 * SparkleEdgesRenderer on it.
 */
#include "filters/edges/sparkleedges/SparkleEdgesFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/edges/sparkleedges/SparkleEdgesParamIds.h"
#include "filters/edges/sparkleedges/SparkleEdgesRenderer.h"
#include "params/ParamDescription.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace SparkleEdgesFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

// The order must follow CompositeOption, whose values are the 0-based positions in this list.
constexpr const char* kCompositeItems = "Matte Sparkles on Top|Matte Sparkles Behind|Key Sparkles|Key Inverse Sparkles";
constexpr const char* kBorderItems = "Repeat|Mirror|Transparent|Opaque";
// The order must follow ChooserUse, as Render compares the chosen item with its values.
constexpr const char* kChooserItems = "Post Mask|Scale Strength";

// Each identifier here also has an entry in Descriptors, so a new control has to be added to both.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kDensityID, "Sparkle Density", 1),
    OwnRow(kHSizeID, "Sparkle H. Size", 1),
    OwnRow(kLinkSizeID, "Link Vertical", 2, ""),
    OwnRow(kVSizeID, "Sparkle V. Size", 1),
    OwnRow(kEdgeOffsetID, "Edge Offset", 3),
    OwnRow(kEdgeSensitivityID, "Edge Sensitivity", 2),
    OwnRow(kShowMapID, "Show Sparkle Map", 2, ""),
    OwnRow(kHEdgeRangeID, "H. Edge Range", 1),
    OwnRow(kLinkRangeID, "Link Vertical", 2, ""),
    OwnRow(kVEdgeRangeID, "V. Edge Range", 1),
    OwnRow(kStrengthID, "Sparkle Strength", 1),
    OwnRow(kColorAID, "Sparkle Color A", 1),
    OwnRow(kColorBID, "Sparkle Color B", 1),
    OwnRow(kColorRandomnessID, "Color Randomness", 1),
    OwnRow(kOrbitSpeedID, "Orbit Speed", 1),
    OwnRow(kOrbitSizeID, "Orbit Size", 1),
    OwnRow(kViewableID, "Viewable Sparkles", 1),
    OwnRow(kFlashFrequencyID, "Flash Frequency", 1),
    OwnRow(kFadeFlashID, "Fade Flash", 2, ""),
    OwnRow(kCompositeOptionsID, "Composite Options", 4, kCompositeItems),
    OwnRow(kBorderOptionsID, "Layer Border Options", 4, kBorderItems),
    OwnRow(kSourceOpacityID, "Source Opacity", 1),
    OwnRow(kRandomSeedID, "Random Seed", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
    OwnRow(kApplyPixelChooserID, "Apply PixelChooser", 2, kChooserItems),
};

// The parameters "Show Sparkle Map" greys out, with their names.
struct Named {
  uint32_t id;
  const char* name;
};
// The edge, range and strength controls are left out and stay usable while the map is shown. "V.
// Edge Range" depends on its link box alone.
constexpr Named kSparkleControls[] = {
    {kDensityID, "Sparkle Density"},      {kHSizeID, "Sparkle H. Size"},    {kLinkSizeID, "Link Vertical"},
    {kVSizeID, "Sparkle V. Size"},        {kColorAID, "Sparkle Color A"},   {kColorBID, "Sparkle Color B"},
    {kColorRandomnessID, "Color Randomness"}, {kOrbitSpeedID, "Orbit Speed"}, {kOrbitSizeID, "Orbit Size"},
    {kViewableID, "Viewable Sparkles"},   {kFlashFrequencyID, "Flash Frequency"}, {kFadeFlashID, "Fade Flash"},
    {kSourceOpacityID, "Source Opacity"}, {kRandomSeedID, "Random Seed"},
};

constexpr ValueRange Valid(SliderRange r) { return {r.low, r.high}; }

// The valid range and the slider's travel are separate: "Orbit Speed" accepts values up to 1000
// while its slider covers 0 to 100.
DescriptorRow Slider(uint32_t id, SliderRange range, ValueRange slider) {
  return SliderRow(id, Valid(range), slider, range.fallback);
}

// Ranges and defaults come from the constants beside the identifiers. The list is built at run
// time because the state of "Fade Flash" depends on the host.
std::vector<DescriptorRow> Descriptors() {
  const Pix32 white{{255, 255, 255, 255}};
  return {
      Limited(Slider(kDensityID, kDensityRange, {0, 100}), {0, 200}),
      Limited(Slider(kHSizeID, kSizeRange, {0, 100}), {0, 200}),
      CheckboxRow(kLinkSizeID, true),
      Limited(Slider(kVSizeID, kSizeRange, {0, 100}), {0, 200}),
      Slider(kEdgeOffsetID, kEdgeOffsetRange, {-1, 1}),
      Limited(Slider(kEdgeSensitivityID, kEdgeSensitivityRange, {0, 100}), {0, 300}),
      CheckboxRow(kShowMapID, false),
      Limited(Slider(kHEdgeRangeID, kEdgeRangeRange, {0, 100}), {0, 200}),
      CheckboxRow(kLinkRangeID, true),
      Limited(Slider(kVEdgeRangeID, kEdgeRangeRange, {0, 100}), {0, 200}),
      Limited(Slider(kStrengthID, kStrengthRange, {0, 100}), {0, 400}),
      ColourRow(kColorAID, white),
      ColourRow(kColorBID, white),
      Limited(Slider(kColorRandomnessID, kColorRandomnessRange, {0, 100}), {0, 500}),
      Limited(Slider(kOrbitSpeedID, kOrbitSpeedRange, {0, 100}), {0, 300}),
      Limited(Slider(kOrbitSizeID, kOrbitSizeRange, {0, 100}), {0, 300}),
      Slider(kViewableID, kViewableRange, {0, 100}),
      Limited(Slider(kFlashFrequencyID, kFlashFrequencyRange, {0, 10}), {0, 30}),
      CheckboxRow(kFadeFlashID, IsRunningAVX()),
      PopupRow(kCompositeOptionsID, 0),
      PopupRow(kBorderOptionsID, 0),
      Slider(kSourceOpacityID, kSourceOpacityRange, {0, 100}),
      Slider(kRandomSeedID, kSeedRange, {0, 32000}),
      Slider(familyparams::kMixWithOriginalID, kMixRange, {0, 100}),
      PopupRow(kApplyPixelChooserID, 0),
  };
}

// Constructing this static object registers the filter under its identifier when the module loads.
TAEFilterRegistrar<SparkleEdgesFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the program ends, so the returned span stays valid for
  // every filter instance.
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

// The base class takes the parameter table first; the descriptions are then applied to the
// parameters it set up.
SparkleEdgesFilter::SparkleEdgesFilter() : ImageFamilyFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), Descriptors());
}

SparkleEdgesFilter::~SparkleEdgesFilter() = default;

PF_Err SparkleEdgesFilter::InitParamObjects() {
  // The boxes are supervised whatever the base class returns, and its result is passed on.
  const PF_Err err = ImageFamilyFilter::InitParamObjects();
  SuperviseParameterControl(int(kLinkSizeID));
  SuperviseParameterControl(int(kShowMapID));
  SuperviseParameterControl(int(kLinkRangeID));
  return err;
}

PF_Err SparkleEdgesFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseFamilyControls([this] {
    // A linked vertical range has no value of its own to edit, so its control is disabled.
    EnableControl(kVEdgeRangeID, "V. Edge Range", !IsParameterChecked(kLinkRangeID));
    const bool sparkles = !IsParameterChecked(kShowMapID);
    const bool linked = IsParameterChecked(kLinkSizeID);
    // "Sparkle V. Size" needs two conditions, the map hidden and the sizes unlinked, so both are
    // tested together here. Setting it in a separate call would let the later call override the
    // earlier one.
    for (const Named& c : kSparkleControls) EnableControl(c.id, c.name, sparkles && !(c.id == kVSizeID && linked));
  });
}

void SparkleEdgesFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 centre{0.5f, 0.5f};
  container.AddXYMasterOverlay(int(kDensityID), kOverlayColorRed, 15.0f, -1, centre);
  // Linked sizes need one handle for a single value; unlinked ones get a handle that carries the
  // horizontal and vertical size together.
  if (IsParameterChecked(kLinkSizeID)) {
    container.AddXYMasterOverlay(int(kHSizeID), kOverlayColorBlue, -15.0f, -1, centre);
  } else {
    container.AddXYMasterOverlay(-1, int(kHSizeID), int(kVSizeID), kOverlayColorBlue, -1000.0f, 0.0f, -1);
  }
}

float SparkleEdgesFilter::CurrentSeconds() const {
  const PF_InData* in = GetInData();
  // A zero time scale would divide by zero. Otherwise a current time of 60 at a scale of 24 gives
  // 2.5 seconds.
  if (in == nullptr || in->time_scale == 0) return 0.0f;
  return float(in->current_time) / float(in->time_scale);
}

PF_Err SparkleEdgesFilter::Render(const PixWorld& source, const PixWorld& dest) {
  RoadOptions options;
  options.makeMapAlways = true;
  options.mix = MixKind::kAlphaAware;
  options.route = MixRoute::kByMapInItems;
  // One bit stands for each chooser item, and only "Post Mask" is set. "Scale Strength" stays out
  // because there the weights act on the sparkles themselves.
  options.mapItems = 1u << kPostMask;
  options.chooserItemID = kApplyPixelChooserID;
  return RenderRoad(source, dest, options, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    // The record lives for this one call and only borrows the weight map. The time and the map are
    // set before the renderer is constructed with the record.
    SparkleEdgesParams params(GetHost(), dest);
    params.mTime = CurrentSeconds();
    // For "Post Mask" the pointer stays null, so the weights are not applied a second time inside
    // the sparkles.
    if (GetOption(kApplyPixelChooserID) == unsigned(kScaleStrength)) params.mChooserMap = weights;
    SparkleEdgesRenderer renderer(GetHost(), keyFrame, source, dest, params);
    renderer.Render();
  });
}

}  // namespace SparkleEdgesFilterNS
