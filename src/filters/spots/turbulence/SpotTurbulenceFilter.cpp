/*
 * Declares the controls of a turbulence filter that can be confined to a spot, and runs its
 * renderer. The constructor passes the static table to the base class and then describes the rows.
 * The shape and preview popups are both supervised, and their values decide which controls are
 * greyed out. Rendering displaces the image first, with the road's weight map and the current time
 * in the snapshot, and then hands over to the spot preview. "None" as the shape removes the spot's
 * handles, its controls and its preview.
 */
#include "filters/spots/turbulence/SpotTurbulenceFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/spots/turbulence/SpotTurbulenceParamIds.h"
#include "filters/spots/turbulence/SpotTurbulenceRenderer.h"
#include "params/ParamDescription.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/spot/KRVSpotShapeUI.h"
#include "ui/spot/SpotShapeTypes.h"

namespace SpotTurbulenceFilterNS {

namespace {

using familytable::OwnRow;
using namespace SpotShapeParams;
namespace rows = familydescriptors;

// The position in the list is the popup value that the code compares with kSpotNone, so the order
// must agree with the shape constants, and the number of items with the 7 in the row.
constexpr const char* kShapeItems = "Triangle|Quadrilateral|Ellipse|Circle|Rectangle|Parallelogram|None";
// The order must agree with kPreviewOff, kPreviewViewGradient and kPreviewMaskGradient, against
// which the popup value is tested.
constexpr const char* kPreviewItems = "Off|View Gradient|Mask Gradient";
constexpr const char* kRotateAboutItems = "Center|Point1|Point2|Point3|Point4";
// The shape popup stands before its group, so that "None" can grey out the whole group.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kComplexityID, "Complexity", 0, nullptr, 0x02),
    OwnRow(kDistortionAmplitudeID, "Distortion Amplitude", 1),
    OwnRow(kVortexSizeID, "Vortex Size", 1),
    OwnRow(kDirectionID, "Direction", 0),
    OwnRow(kDirectionSpreadID, "Direction Spread", 1),
    OwnRow(kSpeedID, "Speed", 1),
    OwnRow(kRandomSeedID, "Random Seed", 0),
    OwnRow(kShape, "Spot Shape", 7, kShapeItems),
    OwnRow(kGroupStart, "Spot Shape", 0),
    OwnRow(kPreviewModeID, "Preview Mode", 3, kPreviewItems),
    OwnRow(kPosition1, "Position 1", 2),
    OwnRow(kPosition2, "Position 2", 2),
    OwnRow(kPosition3, "Position 3", 2),
    OwnRow(kPosition4, "Position 4", 2),
    OwnRow(kOffset, "Offset", 2),
    OwnRow(kBorderWidth, "Border Width", 1),
    OwnRow(kAngle, "Spot Angle", 0),
    OwnRow(kRotateAbout, "Rotate About", 5, kRotateAboutItems),
    OwnRow(kCornerRounding, "Corner Rounding", 1),
    OwnRow(kInvertSpotID, "Invert Spot", 2, ""),
    OwnRow(kGroupEnd, "", 0),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// Lets the sliders take their valid limits from the same range constants that supply their
// defaults, so the two cannot drift apart.
constexpr rows::ValueRange Valid(const TurbulenceRange& r) { return {r.low, r.high}; }

// Inserted only where the map holds no description yet. The first three sliders reach 100
// where the host keeps values inside the slider range.
constexpr rows::DescriptorRow kDescriptors[] = {
    rows::PopupRow(kPreviewModeID, kPreviewOff),
    rows::Limited(rows::SliderRow(kComplexityID, Valid(kComplexityRange), {1, 300}, kComplexityRange.dephault),
                  {1, 100}),
    rows::Limited(rows::SliderRow(kDistortionAmplitudeID, Valid(kDistortionAmplitudeRange), {0, 200},
                                  kDistortionAmplitudeRange.dephault),
                  {0, 100}),
    rows::Limited(rows::SliderRow(kVortexSizeID, Valid(kVortexSizeRange), {0, 200}, kVortexSizeRange.dephault),
                  {0, 100}),
    rows::AngleRow(kDirectionID, {-35999, 35999}, {-360, 360}, 0),
    rows::SliderRow(kDirectionSpreadID, {0, 360}, {0, 360}, 45),
    rows::SliderRow(kSpeedID, Valid(kSpeedRange), {0, 200}, kSpeedRange.dephault),
    rows::SliderRow(kRandomSeedID, Valid(kRandomSeedRange), {1, 32000}, kRandomSeedRange.dephault),
    rows::CheckboxRow(kInvertSpotID, false),
    rows::SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
};

// EnableControl is given a control's name along with its ID, so the lists below carry both.
struct NamedControl {
  uint32_t id;
  const char* name;
};

// What "None" greys out: the spot group with everything in it but the preview.
constexpr NamedControl kSpotControls[] = {
    {kGroupStart, "Spot Shape"},         {kPosition1, "Position 1"},    {kPosition2, "Position 2"},
    {kPosition3, "Position 3"},          {kPosition4, "Position 4"},    {kOffset, "Offset"},
    {kBorderWidth, "Border Width"},      {kAngle, "Spot Angle"},        {kRotateAbout, "Rotate About"},
    {kCornerRounding, "Corner Rounding"}, {kInvertSpotID, "Invert Spot"}, {kGroupEnd, ""},
};

// What a preview leaves without effect in hosts that cannot show the spot on the composition.
constexpr NamedControl kTurbulenceControls[] = {
    {kComplexityID, "Complexity"}, {kDistortionAmplitudeID, "Distortion Amplitude"},
    {kVortexSizeID, "Vortex Size"}, {kDirectionID, "Direction"},
    {kDirectionSpreadID, "Direction Spread"}, {kSpeedID, "Speed"},
    {kRandomSeedID, "Random Seed"},
};

// The filter starts without a spot. The border width and rounding are set all the same, ready for
// when a shape is chosen.
KRVSpotShapeParamInitData SpotDefaults() {
  KRVSpotShapeParamInitData data;
  data.mShape = kSpotNone;
  data.mBorderWidth = 50.0f;
  data.mCornerRounding = 0.0f;
  return data;
}

// Registration happens while this object is constructed, during static initialisation.
TAEFilterRegistrar<SpotTurbulenceFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // A function-local static is built on first use, so a caller gets a complete table whatever the
  // order in which other static objects are initialised.
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

SpotTurbulenceFilter::SpotTurbulenceFilter() : SpotFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  DescribeOwnAndShared(map, kDescriptors);
  DescribeSpotGroup(map, SpotDefaults());
}

SpotTurbulenceFilter::~SpotTurbulenceFilter() = default;

// Both popups are needed here because SuperviseSpotControls reads both; a change to either has to
// bring the control states up to date.
PF_Err SpotTurbulenceFilter::InitParamObjects() {
  const PF_Err result = ImageFamilyFilter::InitParamObjects();
  SuperviseParameterControl(int(kShape));
  SuperviseParameterControl(int(kPreviewModeID));
  return result;
}

void SpotTurbulenceFilter::RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) {
  if (!IsParameterChecked(kShowOverlayControls)) return;
  // Without a spot the handles for amplitude and vortex size sit around this default centre; with
  // one they follow the centre that the spot's own handles return.
  Vector2 centre{0.5f, 0.5f};
  if (GetParameterPopup(kShape) != kSpotNone)
    centre = KRVSpotShapeUI::RegisterGenericWidgets(event, container, this, false, false);
  container.AddXYMasterOverlay(int(kDistortionAmplitudeID), kOverlayColorBlue, -15.0f, -1, centre);
  container.AddXYMasterOverlay(int(kVortexSizeID), kOverlayColorGreen, 45.0f, -1, centre);
}

PF_Err SpotTurbulenceFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseFamilyControls([this] { SuperviseSpotControls(); });
}

// Works from the general to the particular: first the whole spot group, then the preview popup and
// the turbulence sliders in hosts without custom drawing in the composition window, and last the
// settings that depend on the shape.
void SpotTurbulenceFilter::SuperviseSpotControls() {
  const bool spot = GetParameterPopup(kShape) != kSpotNone;
  const bool compositionUI = HostSupportsCompWindowCustomUI();
  for (const NamedControl& c : kSpotControls) EnableControl(c.id, c.name, spot);
  // With "None" there is nothing to preview and no shape to adjust controls for, so the remaining
  // steps are skipped.
  if (!spot) {
    if (!compositionUI) EnableControl(kPreviewModeID, "Preview Spot", false);
    return;
  }
  if (!compositionUI) {
    EnableControl(kPreviewModeID, "Preview Spot", true);
    // In these hosts the turbulence sliders are available only while the preview is off; switching
    // it off enables them again.
    const bool previewOff = GetParameterPopup(kPreviewModeID) == kPreviewOff;
    for (const NamedControl& c : kTurbulenceControls) EnableControl(c.id, c.name, previewOff);
  }
  // Comes after the loop over kSpotControls, which enables the whole group at once and would
  // otherwise override what is set here.
  KRVSpotShapeUI::HandleUserChangedSupervisorParameter(nullptr, nullptr, this);
}

// Converts to float before dividing, so fractions of a second survive: 60 units at a scale of 24
// give 2.5, where integer division would give 2. Missing input data or a zero scale counts as time
// 0.
float SpotTurbulenceFilter::TimeInSeconds() const {
  const PF_InData* in = GetInData();
  if (in == nullptr || in->time_scale == 0) return 0.0f;
  return float(in->current_time) / float(in->time_scale);
}

// The road calls the lambda with the key frame and the weight map. The lambda captures by
// reference, and everything it uses lives in this call.
PF_Err SpotTurbulenceFilter::Render(const PixWorld& source, const PixWorld& dest) {
  RoadOptions options;
  options.makeMapAlways = true;
  options.mix = MixKind::kAlphaAware;
  // The weight map already scaled the displacement: the mix is the plain one alone.
  options.route = MixRoute::kByMapInItems;
  options.mapItems = 0;
  return RenderRoad(source, dest, options, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    {
      // Declared before the renderer, which refers to it, so that it is destroyed after it. The
      // enclosing block ends the life of both before the preview is drawn.
      SpotTurbulenceParams params(GetHost(), dest);
      // The map and the time must be in place before the renderer is constructed, since it
      // receives the snapshot at that point.
      params.mWeightMap = weights;
      params.mTime = TimeInSeconds();
      SpotTurbulenceRenderer renderer(GetHost(), keyFrame, source, dest, params);
      renderer.Render();
    }
    // The outline only over a real spot's preview.
    const int32_t preview = keyFrame.GetParamValue(kPreviewModeID).Int();
    const bool previewing = preview == kPreviewViewGradient || preview == kPreviewMaskGradient;
    // The call is made in either case; 0 is passed when the popup holds neither gradient view or
    // the shape is "None".
    DrawSpotPreview(previewing && keyFrame.GetParamValue(kShape).Int() != kSpotNone ? preview : 0, keyFrame, source, dest);
  });
}

}  // namespace SpotTurbulenceFilterNS
