/*
 * Declares the effect's controls to the host, keeps their enabled state in step with the popups,
 * and runs one render. The control table and the descriptors describe the same identifiers from
 * two sides: names and popup items in one, ranges and defaults in the other. The constructor hands
 * the table to the base class and then fills the parameter map. For each frame, Render takes a
 * snapshot of the parameters with its batches, lets the renderer draw from it, and finally mixes
 * the source back in. Cancellation is tested between these stages.
 */
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZFilter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/particle/common/WeatherFilter.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZRenderer.h"
#include "host/Host.h"
#include "lighting/KRVLightUI.h"
#include "params/ParamDescription.h"
#include "pixelops/maputil/PixMapMix.h"
#include "shell/registry/AERegistry.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace KRVDivadevoDorezidOZFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

constexpr const char* kDisplayName = "KRV Divadevo Dorezid OZ";
constexpr int64_t kStaticOpen = 0x02;  // cannot vary over time, not collapsed

// Popup counts include the "(-" separators, so a separator uses up an item number. Animation
// System has 14 entries of which 6 and 11, counted from zero, are separators, and the enums in the
// engine header skip the same numbers. Inserting or moving an item therefore shifts the enums, the
// default in Descriptors and the numbers tested in the supervisor handler.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kProducerGroupID, "Producer", 0),
    OwnRow(kPositionID, "Position", 2),
    OwnRow(kRadiusXID, "Radius X", 1),
    OwnRow(kRadiusYID, "Radius Y", 1),
    OwnRow(kRadiusScaleID, "Radius Scale", 1),
    OwnRow(0x7B0073, "", 0),
    OwnRow(0x7B0060, "Animation", 0),
    OwnRow(kAnimationSystemID, "Animation System", 14,
           "Explosive|Fractal Explosive|Twirl|Twirly|Vortex|Fire|(-|Directional|Directional Normalized|"
           "Bi-Directional|Bi-Directional Normalized|(-|Jet|Jet Sideways"),
    OwnRow(kBirthRateID, "Birth Rate", 3),
    OwnRow(kLongevityID, "Longevity (secs)", 2, nullptr, kStaticOpen),
    OwnRow(kPrestartID, "Prestart (secs)", 2, nullptr, kStaticOpen),
    OwnRow(kVelocityID, "Velocity", 3),
    OwnRow(kGravityID, "Gravity", 3),
    OwnRow(kAirResistanceID, "Air Resistance", 2),
    OwnRow(kDirectionID, "Direction", 1),
    OwnRow(kExtraID, "Extra", 3),
    OwnRow(0x7B0061, "", 0),
    OwnRow(0x7B0089, "Particle Properties", 0),
    OwnRow(kParticleObjectsID, "Particle Objects", 27,
           "Pixel|Antialiased Pixel|Star|(-|Drop|Shaded Sphere|Faded Sphere|Shaded-Faded Sphere|Bubble|(-|"
           "Motion Polygon|3D Polygon|3D Squares|Cuby|TetraHedrons|KR|Textured Poly|Textured Square|(-|"
           "Lens Convex|Lens Concave|Lens Fade|Lens Darken Fade|Lens Bubble|(-|Advanced Sphere|Advanced Lens"),
    OwnRow(kOpacityShapeID, "Opacity Shape", 5, "Flat|Fade In|Fade In Sharper|Fade Out|Fade Out Softer"),
    OwnRow(kLightStyleID, "Light Style", 4, "None|Lighten|Darken|Standard"),
    OwnRow(kLightIntensityID, "Light Intensity", 2),
    OwnRow(kBirthSizeID, "Birth Size", 2),
    OwnRow(kDeathSizeID, "Death Size", 2),
    OwnRow(kSizeRandomizationID, "Size Randomization", 1),
    OwnRow(kColorMapID, "Color Map", 4, "Birth to Death|Original to Death|Birth to Original|Original to Original"),
    OwnRow(kBirthColorID, "Birth Color", 0),
    OwnRow(kDeathColorID, "Death Color", 0),
    OwnRow(kOpacityMapID, "Opacity Map", 7,
           "Fade Out|Fade In|Fade In-Out|Fade Out-In|Oscillate|Fade Out Fast|Constant"),
    OwnRow(kMaxOpacityID, "Max Opacity", 1),
    OwnRow(0x7B008B, "", 0),
    OwnRow(kMotionBlurID, "Motion Blur", 3, weatherframe::kHostBlurItems),
    OwnRow(kShutterAngleID, "Shutter Angle", 1),
    OwnRow(kRandomSeedID, "Random Seed", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// Gives the ranges and defaults for the identifiers of kOwnRows. Popup defaults count from zero,
// separators included: Particle Objects 1 is "Antialiased Pixel" and Light Style 3 is "Standard".
// Each group start needs its matching end row, which has an identifier of its own.
std::vector<DescriptorRow> Descriptors() {
  return {
      CheckboxRow(familyparams::kShowOverlayControlsID, true),
      GroupRow(kProducerGroupID, kParamTypeGroupStart),
      PointRow(kPositionID, 0.5f, 0.5f),
      Limited(SliderRow(kRadiusXID, {0, 1024}, {0, 100}, 3), {0, 200}),
      Limited(SliderRow(kRadiusYID, {0, 1024}, {0, 100}, 3), {0, 200}),
      Limited(SliderRow(kRadiusScaleID, {0, 1000}, {0, 500}, 100), {0, 1000}),
      GroupRow(0x7B0073, kParamTypeGroupEnd),
      GroupRow(0x7B0060, kParamTypeGroupStart),
      PopupRow(kAnimationSystemID, 0),
      Limited(SliderRow(kBirthRateID, {0, 1024}, {0, 20}, 4), {0, 200}),
      Limited(SliderRow(kLongevityID, {0, 3000}, {0, 4}, 2), {0, 10}),
      Limited(SliderRow(kPrestartID, {-3000, 3000}, {0, 12}, 0), {-20, 20}),
      Limited(SliderRow(kVelocityID, {-1024, 1024}, {0, 5}, 1), {-5, 5}),
      Limited(SliderRow(kGravityID, {-1024, 1024}, {-2, 2}, 1), {-5, 5}),
      Limited(SliderRow(kAirResistanceID, {-1024, 1024}, {0, 1}, 0), {-5, 5}),
      AngleRow(kDirectionID, {-35999, 35999}, {-360, 360}, 360),
      Limited(SliderRow(kExtraID, {-1024, 1024}, {0, 2}, 1), {-100, 100}),
      GroupRow(0x7B0061, kParamTypeGroupEnd),
      GroupRow(0x7B0089, kParamTypeGroupStart),
      PopupRow(kParticleObjectsID, 1),
      PopupRow(kOpacityShapeID, 0),
      PopupRow(kLightStyleID, 3),
      SliderRow(kLightIntensityID, {0, 100}, {0, 100}, 75),
      Limited(SliderRow(kBirthSizeID, {0, 1024}, {0, 4}, 0.0625f), {0, 10}),
      Limited(SliderRow(kDeathSizeID, {0, 1024}, {0, 4}, 1), {0, 10}),
      SliderRow(kSizeRandomizationID, {0, 100}, {0, 100}, 25),
      PopupRow(kColorMapID, 0),
      ColourRow(kBirthColorID, Pix32{{255, 240, 240, 0}}),
      ColourRow(kDeathColorID, Pix32{{255, 200, 0, 0}}),
      PopupRow(kOpacityMapID, 0),
      SliderRow(kMaxOpacityID, {0, 1}, {0, 1}, 0.75f, kParamTypePercentSlider),
      GroupRow(0x7B008B, kParamTypeGroupEnd),
      weatherframe::MotionBlurRow(),
      SliderRow(kShutterAngleID, {0, 360}, {0, 360}, 180),
      SliderRow(kRandomSeedID, {0, 32000}, {0, 32000}, 0),
      // The standard description of "Mix with Original" is there first and stays.
      SliderRow(familyparams::kMixWithOriginalID, {0, 1}, {0, 1}, 0, kParamTypePercentSlider),
  };
}

// Stored identifiers of older projects by control number.
constexpr int32_t kHistoricalIDs[33] = {0,  0x840013, 0, 0,  3,  1,  2,  0,  0,  0,  6,  4,  5,  0,  7,  8, 9,
                                        10, 11,       0, 0,  12, 0,  0,  0,  18, 19, 0,  17, 15, 16, 14, 13};

// Handed out as a bare pointer without a length, so the closing -1 is the only mark of the end and
// must stay last.
constexpr int kEZModeControls[] = {
    0x7B0072, 0x7B0004, 0x7B0001, 0x7B0002, 0x7B0003, 0x7B0073, 0x7B0060, 0x7B000D, 0x7B0008, 0x7B0009,
    0x7B0015, 0x7B0007, 0x7B000A, 0x7B0088, 0x7B0006, 0x7B000C, 0x7B0061, 0x7B0089, 0x7B002B, 0x8B001F,
    0x8B0021, 0x8B0022, 0x7B0010, 0x7B0011, 0x7B008A, 0x7B0028, 0x7B0029, 0x7B002A, 0x7B0071, 0x7B0027,
    0x7B008B, 0x7B001E, 0x7A0070, 0x84001B, 0x74,     -1};
// Only the end mark: the list is empty.
constexpr int kCheckOutControls[] = {-1};

// Exactly the four popups that HandleUserChangedSupervisorParameter reads. If the handler comes to
// depend on another control, that control belongs here too.
constexpr uint32_t kSupervised[] = {kParticleObjectsID, kLightStyleID, kColorMapID, kMotionBlurID};
constexpr FamilyTrackerTarget kTargets[] = {{"Position", kPositionID}};

// The identity refers to constants at file scope instead of owning copies, so they have to outlive
// it, as static data does.
FamilyIdentity Identity() {
  FamilyIdentity identity{};
  identity.displayName = kDisplayName;
  identity.category = "KRV Particle";
  identity.nameString = 271;
  identity.thumbnailId = 9000;
  identity.presetTitle = kDisplayName;
  identity.historicalIDs = kHistoricalIDs;
  identity.supervisesChooser = false;
  identity.supervisedControls = kSupervised;
  identity.trackerDrivesChooser = false;
  return identity;
}

// The registration happens in this object's constructor while the module's static objects are
// initialised; nothing in the file calls it.
TAEFilterRegistrar<DivadevoDorezidOZFilter> sRegistrar(kFilterID);

}  // namespace

// The table is built on the first call and kept until the program ends, so the returned span stays
// valid. Being a function-local static, it is ready however early the first caller comes, and
// concurrent first calls build it only once.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    familytable::TableLayout layout;
    layout.presetTitle = kDisplayName;
    layout.presetHeaderID = 0x1;
    layout.showOverlayFlags = kStaticOpen;
    layout.ownRows = kOwnRows;
    layout.trackerRows = true;
    return familytable::BuildParamTable(layout);
  }();
  return sTable;
}

// The shutter as a fraction of a full turn: with blur on, 180 degrees gives 0.5. The floor of
// 0.00001 keeps a closed shutter from giving exactly 0. Angles above 360 are not capped here.
float ShutterFraction(uint32_t motionBlur, float hostShutter, float shutterAngle) {
  switch (motionBlur) {
    case weatherframe::kBlurOn:
      return std::max(0.00001f, shutterAngle / 360.0f);
    case weatherframe::kBlurHostSettings:
      // A host shutter of exactly 0 counts as no setting and gives the full fraction, the same as
      // the default case, and not the floor value.
      if (hostShutter != 0.0f) return std::max(0.00001f, hostShutter);
      return 1.0f;
    default:
      return 1.0f;
  }
}

// The base gets the identity and the control table first; only then can the body fill the
// parameter map. The map is taken by reference, so the calls below add to the filter's own
// description one after another: this effect's rows, the light, then the audio reactor.
DivadevoDorezidOZFilter::DivadevoDorezidOZFilter()
    : FamilyFrame(true, Identity(), sParamArray()), KRVFilterShell(this) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  // This effect's own defaults for the light controls; they have to be set before the call that
  // writes them to the map.
  KRVLightParamInitData light;
  light.mElevation = 45.0f;
  light.mAmbient = 20.0f;
  light.mDiffuse = 100.0f;
  light.mSpecular = 40.0f;
  light.mSpecularSpread = 0.02f;
  light.mMetallic = 25.0f;
  KRVLightUI::InitParameterMap(map, light, 0);
  // The same setting that InitParameterMap passes to Describe, stored so that the map and its rows
  // agree on the limits.
  map.mValuesLimitedToSliderRange = ValuesLimitedToSliderRange() ? 1 : 0;
  Internal_InitAudioReactorParams(map);
}

DivadevoDorezidOZFilter::~DivadevoDorezidOZFilter() = default;

// The effect's rows are described before the motion tracker base gets the map.
void DivadevoDorezidOZFilter::InitParameterMap(ParamDescription& map, unsigned flags) {
  const std::vector<DescriptorRow> rows = Descriptors();
  Describe(map, rows, ValuesLimitedToSliderRange());
  AEMotionTrackerFilter::InitParameterMap(map, flags);
}

PF_Err DivadevoDorezidOZFilter::About(char* text) const {
  // The text buffer must hold 256 characters; a longer message would be cut and still end in a
  // null. The lines are separated by carriage returns.
  std::snprintf(text, 256, "%s\rKervala 7.0.0.377\rThe KRV 7 effects suite.", kDisplayName);
  return 0;
}

// Tracking is offered only where the host lets the effect keep sequence data.
bool DivadevoDorezidOZFilter::HasMotionTracker() const { return SequenceDataEnabledForHost(); }

const int* DivadevoDorezidOZFilter::GetCheckOutControls() const { return kCheckOutControls; }
const int* DivadevoDorezidOZFilter::GetEZModeControls() const { return kEZModeControls; }

std::span<const FamilyTrackerTarget> DivadevoDorezidOZFilter::ExtraTrackerTargets() const { return kTargets; }

PF_Err DivadevoDorezidOZFilter::InitParamObjects() {
  const PF_Err err = FamilyFrame::InitParamObjects();
  // Has to come after the base call, which sets up the controls from a table that always names the
  // host blur items. Hosts without motion blur of their own get the other item list in its place.
  // The base's error is passed on unchanged.
  SetPopupString(kMotionBlurID,
                 HostSupportsHostMotionBlur() ? weatherframe::kHostBlurItems : weatherframe::kOwnBlurItems);
  return err;
}

PF_Err DivadevoDorezidOZFilter::HandleUserChangedSupervisorParameter() {
  // Without an effect (or without the parameter utilities) nothing is supervised: 0.
  if (mInData == nullptr || mInData->effect_ref == nullptr) return 0;
  // Popup values count from zero with separators included, so they compare directly with
  // ParticleKind: 25 and 26 are the advanced sphere and lens, 0 and 1 the two pixel kinds.
  SuperviseControls([this] {
    const int kind = GetParameterPopup(kParticleObjectsID);
    const int style = GetParameterPopup(kLightStyleID);
    const bool rename = UseUnusedNamingConvention();
    const bool advanced = kind == 25 || kind == 26;
    EnableParameter(long(kOpacityShapeID), "Transparency Style", advanced, rename);
    EnableParameter(long(kLightStyleID), "Shading Style", advanced, rename);
    // Needs an advanced kind and a style other than item 0, "None".
    EnableParameter(long(kLightIntensityID), "Light Intensity", advanced && style != 0, rename);
    const bool pixels = kind == 0 || kind == 1;
    EnableParameter(long(kMotionBlurID), "Motion Blur", pixels, rename);
    EnableParameter(long(kShutterAngleID), "Shutter Angle",
                    pixels && GetParameterPopup(kMotionBlurID) == weatherframe::kBlurOn, rename);
    // Textured polygons (16, 17), the lenses (19 to 23) and the advanced lens (26) use only the
    // alpha of the particle's colour when drawn, so the colour controls would have no visible
    // effect.
    const bool coloured = !(kind == 16 || kind == 17 || (kind >= 19 && kind <= 23) || kind == 26);
    const int map = GetParameterPopup(kColorMapID);
    // Birth Color matters for "Birth to Death" (0) and "Birth to Original" (2), Death Color for 0
    // and "Original to Death" (1). With "Original to Original" (3) both are disabled.
    EnableParameter(long(kBirthColorID), "Birth Color", coloured && (map == 0 || map == 2), rename);
    EnableParameter(long(kDeathColorID), "Death Color", coloured && (map == 0 || map == 1), rename);
  });
  return 0;
}

// Adds nothing while the overlay checkbox is off. Both overlays are centred on Position: the green
// one drives the radius scale, the blue one the X and Y radii.
void DivadevoDorezidOZFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kRadiusScaleID), kOverlayColorGreen, 15.0f, int(kPositionID), Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(-1, int(kRadiusXID), int(kRadiusYID), kOverlayColorBlue, -15.0f, 0.0f,
                               int(kPositionID));
}

// Renders one frame. A stop request before drawing returns the cancel code at once; one that
// arrives during drawing skips the mix and returns the error status.
PF_Err DivadevoDorezidOZFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return PF_Interrupt_CANCEL;
  DivadevoDorezidOZParams params(*this, dest);
  // Fills the batch list, so it must run before mBatchCount is tested below.
  InitParamRecordList(params, source, dest);
  if (StopRequested()) return PF_Interrupt_CANCEL;
  if (params.mBatchCount > 0) {
    // The light goes into the snapshot before it is inspected and drawn from. With no batches
    // there is nothing to light, and only the inspection and the mix remain.
    KRVLightUI::InitializeLightParams(params.mLight, *this, dest, params.mScaleX, params.mScaleY, false);
    InspectSnapshot(params);
    // Declared after params and so destroyed before it, which keeps the snapshot alive for as long
    // as the renderer exists.
    DivadevoDorezidOZRenderer renderer(GetHost(), *GetKeyFrame(), source, dest, params);
    renderer.Render();
  } else {
    InspectSnapshot(params);
  }
  // Not mixed after a stop, when the drawing may be incomplete.
  if (!StopRequested()) {
    // Percent to a weight out of 256: 25 gives 0.25 and then 64. At 0 the destination is left as
    // drawn.
    const float mix = GetParamFloat(familyparams::kMixWithOriginalID) / 100.0f;
    if (mix != 0.0f) MixPixMapsAlphaAware(source, dest, mix * 256.0f);
  }
  return PF_Err(GetErrorStatus());
}

}  // namespace KRVDivadevoDorezidOZFilterNS
