/*
 * Builds the parameter table, the rows of ranges and defaults, and the identity record of one
 * particle effect, and registers its class. OwnRows feeds sParamArray, which lays out the full
 * table once; ParticleWorldIdentity then walks that table to collect its control list. The opacity
 * popup depends on whether the host can show custom curves, and both the table and the descriptor
 * rows ask the same question so that items and default match. Some lists here go by position in
 * the table and others by identifier, so adding or moving a row means checking both kinds.
 */
#include "filters/particle/vevazidiradev/ParticleWorldTable.h"

#include "filters/common/FamilyParamTable.h"
#include "filters/particle/common/WeatherFilter.h"
#include "filters/particle/vevazidiradev/ParticleWorldFilter.h"
#include "filters/particle/vevazidiradev/ParticleWorldParamIds.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"

namespace ParticleWorldFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

constexpr const char* kOpacityItemsCustom =
    "Fade In-Out|Fade In-Out Soft|Fade In-Out Round|Fade In-Out Fast|Fade Out|Fade Out Sharp|Fade Out Soft|"
    "Fade Out Round|Constant|Custom";
// The first nine items match the custom list in text and order, so an opacity index from 0 to 8
// means the same curve shape on every host. Custom comes last in the longer list for that reason:
// putting it earlier would shift the others.
constexpr const char* kOpacityItems =
    "Fade In-Out|Fade In-Out Soft|Fade In-Out Round|Fade In-Out Fast|Fade Out|Fade Out Sharp|Fade Out Soft|"
    "Fade Out Round|Constant";
// The "(-" entries are separators, yet they take up an index like any other item. Explosive is 0,
// the first separator 3 and Viscous 4, which makes 15 entries in all.
constexpr const char* kAnimationItems =
    "Explosive|Direction Axis|Cone Axis|(-|Viscous|Twirl|Twirly|Vortex|Fire|(-|Jet|Jet Sideways|(-|Fractal Omni|"
    "Fractal Uni";
// Item positions are used as object numbers, separators included. Counting from zero, Pixel is 0,
// the first separator 3, Polygon 11 and Cuby 16, and 11 to 16 are exactly the values the turning
// shapes switch on. Inserting, removing or reordering an entry changes which shape is drawn unless
// those constants move with it.
constexpr const char* kObjectItems =
    "Pixel|Antialiased Pixel|Star|(-|Shaded Sphere|Faded Sphere|Darken&Faded Sphere|Bubble|(-|Motion Polygon|"
    "Motion Square|Polygon|Square|Textured Polygon|Textured Square|TetraHedron|Cuby|(-|Lens Convex|Lens Concave|"
    "Lens Fade|Lens Darken Fade|Lens Bubble";

// Rows that cannot vary over time carry 0x2 in place of the collapse flag.
constexpr int64_t kFixed = 0x02;

// Lists the effect's own 93 rows in display order, each group opened and closed by its own pair of
// identifiers. For a popup the third argument is the number of items with separators counted, so
// it has to change together with the item string. The custom colours and the X, Y and Z members of
// the direction controls use consecutive identifiers counted up from the first, so those numbers
// must stay free for them.
std::vector<AEParamInfo> OwnRows() {
  const char* opacity = OpacityMapItems();
  // Has to agree with the string chosen above: ten items with Custom, nine without.
  const int64_t opacityCount = HostHasCustomCurves() ? 10 : 9;
  return {
      OwnRow(kShowOverlayControlsID, "Show Overlay Controls", 0, nullptr, kFixed),
      OwnRow(kProducerGroupID, "Producer", 0),
      OwnRow(kProducerXID, "Producer X", 3),
      OwnRow(kProducerYID, "Producer Y", 3),
      OwnRow(kProducerZID, "Producer Z", 3),
      OwnRow(kRadiusXID, "Radius X", 3),
      OwnRow(kRadiusYID, "Radius Y", 3),
      OwnRow(kRadiusZID, "Radius Z", 3),
      OwnRow(kRadiusScaleID, "Radius Scale", 1),
      OwnRow(kProducerGroupEndID, "", 0),
      OwnRow(kAnimationGroupID, "Animation", 0),
      OwnRow(kAnimationSystemID, "Animation System", 15, kAnimationItems),
      OwnRow(kBirthRateID, "Birth Rate", 2),
      OwnRow(kLongevityID, "Longevity (secs)", 2, nullptr, kFixed),
      OwnRow(kPrestartID, "Prestart (secs)", 2, nullptr, kFixed),
      OwnRow(kVelocityID, "Velocity", 2),
      OwnRow(kGravityID, "Gravity", 2),
      OwnRow(kExtraID, "Extra", 2),
      OwnRow(kExtraAngleID, "Extra Angle", 0),
      OwnRow(kAnimationGroupEndID, "", 0),
      OwnRow(kParticleGroupID, "Particle Properties", 0),
      OwnRow(kParticleObjectsID, "Particle Objects", 23, kObjectItems),
      OwnRow(kBirthSizeID, "Birth Size", 3),
      OwnRow(kDeathSizeID, "Death Size", 3),
      OwnRow(kSizeRandomizationID, "Size Randomization", 1),
      OwnRow(kUseCustomColorsID, "Use Custom Colors", 0),
      OwnRow(kColorMapID, "Color Map", 4, "Birth Death|Original Death|Birth Original|Original Original"),
      OwnRow(kBirthColorID, "Birth Color", 0),
      OwnRow(kDeathColorID, "Death Color", 0),
      OwnRow(kCustomColor1ID, "Custom Color 1", 0),
      OwnRow(kCustomColor1ID + 1, "Custom Color 2", 0),
      OwnRow(kCustomColor1ID + 2, "Custom Color 3", 0),
      OwnRow(kCustomColor1ID + 3, "Custom Color 4", 0),
      OwnRow(kCustomColor1ID + 4, "Custom Color 5", 0),
      OwnRow(kOpacityMapID, "Opacity Map", opacityCount, opacity),
      OwnRow(kOpacityCurveID, "Opacity Birth-Death", 0),
      OwnRow(kMaxOpacityID, "Max Opacity", 1),
      OwnRow(kParticleGroupEndID, "", 0),
      OwnRow(kRenderGroupID, "Render", 0),
      OwnRow(kRenderParticlesID, "Render Particles", 3, "Full Render|Above Floor|On or Below Floor"),
      OwnRow(kRenderAnimationID, "Render Animation", 3, "Standard|Reflected on Floor|Projected on Floor"),
      OwnRow(kDepthCueID, "Depth Cue", 3, "None|Fade|Fog"),
      OwnRow(kDepthID, "Depth", 2),
      OwnRow(kFogColorID, "Fog Color", 0),
      OwnRow(kFloorInteractionID, "Floor Interaction", 4, "Ignored|Ice|Glue if Allowed|Bounce if Allowed"),
      OwnRow(kFloorID, "Floor", 3),
      OwnRow(kBounceAmountID, "Bounce Amount", 1),
      OwnRow(kBounceRandomID, "Bounce Random", 1),
      OwnRow(kBounceSpreadID, "Bounce Spread", 1),
      OwnRow(kDelayReleaseID, "Delay Particle Release", 1),
      OwnRow(kCompositeID, "Composite with Original", 0),
      OwnRow(kMotionBlurID, "Motion Blur", 3, weatherframe::kHostBlurItems),
      OwnRow(kShutterAngleID, "Shutter Angle", 1),
      OwnRow(kRenderGroupEndID, "", 0),
      OwnRow(kCameraGroupID, "Camera", 0),
      OwnRow(kDistanceID, "Distance", 3),
      OwnRow(kXRotationID, "X Rotation", 0),
      OwnRow(kYRotationID, "Y Rotation", 0),
      OwnRow(kZRotationID, "Z Rotation", 0),
      OwnRow(kLensAngleID, "Lens Angle", 1),
      OwnRow(kCameraGroupEndID, "", 0),
      OwnRow(kGridPopupID, "Grid", 6, "Off|World|Producer|Producer w. particles off|Floor|Floor w. particles off"),
      OwnRow(kGridGroupID, "Grid", 0),
      OwnRow(kHorizonOnID, "Horizon On", 0),
      OwnRow(kHorizonColorID, "Horizon Color", 0),
      OwnRow(kPositionOnID, "Position On", 0),
      OwnRow(kPositionColorID, "Position Color", 0),
      OwnRow(kMotionPathOnID, "Motion Path On", 0),
      OwnRow(kMotionPathColorID, "Motion Path Color", 0),
      OwnRow(kMotionPathFramesID, "Motion Path Frames", 0, nullptr, kFixed),
      OwnRow(kGridOnID, "Grid On", 0),
      OwnRow(kGridColorID, "Grid Color", 0),
      OwnRow(kDivisionsID, "Divisions", 0, nullptr, kFixed),
      OwnRow(kGridSizeID, "Grid Size", 2, nullptr, kFixed),
      OwnRow(kViewAxisID, "View Axis", 3, "X|Y|Z"),
      OwnRow(kAxisBoxOnID, "Axis Box On", 0),
      OwnRow(kGridGroupEndID, "", 0),
      OwnRow(kDirectionsGroupID, "Directions", 0),
      OwnRow(kGravityXID, "Gravity X", 3),
      OwnRow(kGravityXID + 1, "Gravity Y", 3),
      OwnRow(kGravityXID + 2, "Gravity Z", 3),
      OwnRow(kAxisDirectionXID, "Axis Direction X", 3),
      OwnRow(kAxisDirectionXID + 1, "Axis Direction Y", 3),
      OwnRow(kAxisDirectionXID + 2, "Axis Direction Z", 3),
      OwnRow(kLightXID, "Light X", 3),
      OwnRow(kLightXID + 1, "Light Y", 3),
      OwnRow(kLightXID + 2, "Light Z", 3),
      OwnRow(kRotXDistributionID, "Rot X Distribution", 3),
      OwnRow(kRotXDistributionID + 1, "Rot Y Distribution", 3),
      OwnRow(kRotXDistributionID + 2, "Rot Z Distribution", 3),
      OwnRow(kDirectionsGroupEndID, "", 0),
      OwnRow(kRandomSeedID, "Random Seed", 1),
      OwnRow(kMixWithOriginalID, "Mix with Original", 1),
  };
}

// Every identifier of controls 3 to 94 but the curve and the "Grid" group with its contents.
std::vector<int32_t> EZList(std::span<const AEParamInfo> table) {
  std::vector<int32_t> ids;
  for (int c = 3; c < kParamCount; ++c) {
    // These are table positions, not identifiers. Two rows come before the effect's own, so the
    // 63rd own row, the start of the "Grid" group, sits at 64 and its end at 78; the "Grid" popup
    // at 63 stays in the list. A row added ahead of the group moves both limits. Of the 92
    // positions from 3 to 94, these 15 and the curve drop out, which leaves 76 identifiers.
    if (c >= 64 && c <= 78) continue;
    if (table[size_t(c)].mParamID == kOpacityCurveID) continue;
    ids.push_back(int32_t(table[size_t(c)].mParamID));
  }
  // The end mark follows the last identifier, so the finished list is one entry longer than the
  // controls it names.
  ids.push_back(-1);
  return ids;
}

// An empty list in the same form: only the end mark, no control before it.
constexpr int32_t kNoMore[] = {-1};

// Controls 0 to 63; an entry above 0 is stored instead of the identifier.
constexpr int32_t kHistory[64] = {
    0,  0x840013, 0,  0,  2,  3,  4,  5,  6,  7,  0,  0,  0,  8,  10, 11, 0,  9,  12, 13, 14, 0,
    0,  19,       20, 21, 0,  0,  16, 17, 18, 0,  0,  0,  0,  0,  0,  0,  15, 0,  0,  0,  0,  0,
    0,  0,        0,  28, 0,  0,  0,  0,  0,  0,  0,  0,  0,  22, 23, 24, 25, 26, 0,  27,
};

// The table is what every user of the class links, so it registers the class.
TAEFilterRegistrar<ParticleWorldFilter> sRegistrar(kFilterID);

// The wide angle range stops one degree short of a hundred turns, 100 * 360 - 1 = 35999, while the
// dial range covers one turn each way.
constexpr ValueRange kAngle{-35999, 35999}, kDial{-360, 360}, kUnit{-1, 1};

}  // namespace

// Both abilities are required, since a curve needs a place to store its data and a panel to edit
// it in. With either one lacking, the popup loses its Custom item.
bool HostHasCustomCurves() { return HostSupportsArbitraryDataControls() && HostSupportsEffectPaneCustomUI(); }

const char* OpacityMapItems() { return HostHasCustomCurves() ? kOpacityItemsCustom : kOpacityItems; }

// Both vectors are built on the first call and kept, so the returned span stays valid for later
// callers. The order of the two statics matters, because the second initializer reads the first.
// The host's answer about custom curves is fixed into the table at that moment, so the host has to
// be identified before anything calls this.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sOwn = OwnRows();
  static const std::vector<AEParamInfo> sTable = [] {
    familytable::TableLayout layout;
    layout.presetTitle = "KRV Vevazidi Radev";
    layout.presetHeaderID = 1;
    layout.ownRows = sOwn;
    layout.trackerRows = false;
    return familytable::BuildParamTable(layout);
  }();
  return sTable;
}

// Follows the order of OwnRows but has no row for the opacity curve. In each slider row the first
// range contains the second, and the default lies inside both. Unlike the table, the rows are
// built anew on every call, so the host is asked again each time.
std::vector<DescriptorRow> DescriptorRows() {
  // Custom can be the default only where the popup offers it; elsewhere the default falls back to
  // index 2, which both item lists contain.
  const uint32_t opacityDefault = HostHasCustomCurves() ? uint32_t(kOpacityCustom) : 2u;
  const auto colour = [](uint32_t id, uint8_t r, uint8_t g, uint8_t b) { return ColourRow(id, Pix32{{255, r, g, b}}); };
  // Limits each component of a direction, not its length. The light default of 0.577, -0.577,
  // -0.577 has a length of about 1, but three components set to 1 give about 1.73.
  const auto unit = [](uint32_t id, float dephault) { return SliderRow(id, kUnit, kUnit, dephault); };
  return {
      CheckboxRow(kShowOverlayControlsID, true),
      GroupRow(kProducerGroupID, kParamTypeGroupStart),
      Limited(SliderRow(kProducerXID, {-10000, 10000}, {-2, 2}, 0), {-5, 5}),
      Limited(SliderRow(kProducerYID, {-10000, 10000}, {-2, 2}, 0), {-5, 5}),
      Limited(SliderRow(kProducerZID, {-10000, 10000}, {-2, 2}, 0), {-5, 5}),
      Limited(SliderRow(kRadiusXID, {0, 10000}, {0, 1}, 0.0234375f), {0, 3}),
      Limited(SliderRow(kRadiusYID, {0, 10000}, {0, 1}, 0.0234375f), {0, 3}),
      Limited(SliderRow(kRadiusZID, {0, 10000}, {0, 1}, 0.0234375f), {0, 3}),
      Limited(SliderRow(kRadiusScaleID, {0, 1000}, {0, 500}, 100), {0, 1000}),
      GroupRow(kProducerGroupEndID, kParamTypeGroupEnd),
      GroupRow(kAnimationGroupID, kParamTypeGroupStart),
      PopupRow(kAnimationSystemID, 0),
      Limited(SliderRow(kBirthRateID, {0, 10000}, {0, 20}, 2), {0, 200}),
      Limited(SliderRow(kLongevityID, {0, 3000}, {0, 4}, 1), {0, 10}),
      Limited(SliderRow(kPrestartID, {-3000, 3000}, {0, 12}, 0), {-20, 20}),
      Limited(SliderRow(kVelocityID, {-1024, 1024}, {0, 5}, 1), {-5, 5}),
      Limited(SliderRow(kGravityID, {-1024, 1024}, {-2, 2}, 0.5f), {-5, 5}),
      Limited(SliderRow(kExtraID, {-1024, 1024}, {-2, 2}, 0.5f), {-20, 20}),
      AngleRow(kExtraAngleID, kAngle, kDial, 360),
      GroupRow(kAnimationGroupEndID, kParamTypeGroupEnd),
      GroupRow(kParticleGroupID, kParamTypeGroupStart),
      PopupRow(kParticleObjectsID, 1),
      Limited(SliderRow(kBirthSizeID, {0, 1024}, {0, 4}, 0.25f), {0, 10}),
      Limited(SliderRow(kDeathSizeID, {0, 1024}, {0, 4}, 0.25f), {0, 10}),
      SliderRow(kSizeRandomizationID, {0, 100}, {0, 100}, 25),
      CheckboxRow(kUseCustomColorsID, false),
      PopupRow(kColorMapID, 0),
      colour(kBirthColorID, 240, 240, 0),
      colour(kDeathColorID, 200, 0, 0),
      colour(kCustomColor1ID, 255, 255, 0),
      colour(kCustomColor1ID + 1, 255, 190, 0),
      colour(kCustomColor1ID + 2, 255, 127, 0),
      colour(kCustomColor1ID + 3, 255, 63, 0),
      colour(kCustomColor1ID + 4, 255, 0, 0),
      PopupRow(kOpacityMapID, opacityDefault),
      SliderRow(kMaxOpacityID, {0, 1}, {0, 1}, 0.75f, kParamTypePercentSlider),
      GroupRow(kParticleGroupEndID, kParamTypeGroupEnd),
      GroupRow(kRenderGroupID, kParamTypeGroupStart),
      PopupRow(kRenderParticlesID, 0),
      PopupRow(kRenderAnimationID, 0),
      PopupRow(kDepthCueID, 0),
      SliderRow(kDepthID, {1, 1000}, {1, 20}, 4),
      colour(kFogColorID, 192, 192, 255),
      PopupRow(kFloorInteractionID, 0),
      SliderRow(kFloorID, {-1024, 1024}, {0, 1}, 0.2f),
      SliderRow(kBounceAmountID, {0, 100}, {0, 100}, 65),
      SliderRow(kBounceRandomID, {0, 100}, {0, 100}, 0),
      SliderRow(kBounceSpreadID, {0, 100}, {0, 100}, 0),
      SliderRow(kDelayReleaseID, {0, 100}, {0, 100}, 0),
      CheckboxRow(kCompositeID, false),
      weatherframe::MotionBlurRow(),
      SliderRow(kShutterAngleID, {0, 360}, {0, 360}, 180),
      GroupRow(kRenderGroupEndID, kParamTypeGroupEnd),
      GroupRow(kCameraGroupID, kParamTypeGroupStart),
      SliderRow(kDistanceID, {-1024, 1024}, {0, 4}, 1),
      AngleRow(kXRotationID, kAngle, kDial, 0),
      AngleRow(kYRotationID, kAngle, kDial, 0),
      AngleRow(kZRotationID, kAngle, kDial, 0),
      SliderRow(kLensAngleID, {0, 179}, {0, 90}, 45),
      GroupRow(kCameraGroupEndID, kParamTypeGroupEnd),
      PopupRow(kGridPopupID, kGridFloor),
      GroupRow(kGridGroupID, kParamTypeGroupStart),
      CheckboxRow(kHorizonOnID, true),
      colour(kHorizonColorID, 192, 192, 192),
      CheckboxRow(kPositionOnID, true),
      colour(kPositionColorID, 255, 255, 0),
      CheckboxRow(kMotionPathOnID, true),
      colour(kMotionPathColorID, 0, 255, 0),
      SliderRow(kMotionPathFramesID, {2, 200}, {2, 200}, 30),
      CheckboxRow(kGridOnID, true),
      colour(kGridColorID, 0, 102, 152),
      SliderRow(kDivisionsID, {2, 64}, {2, 64}, 16),
      SliderRow(kGridSizeID, {0.01f, 20}, {0.01f, 20}, 0.4f),
      PopupRow(kViewAxisID, 1),
      CheckboxRow(kAxisBoxOnID, false),
      GroupRow(kGridGroupEndID, kParamTypeGroupEnd),
      GroupRow(kDirectionsGroupID, kParamTypeGroupStart),
      unit(kGravityXID, 0),
      unit(kGravityXID + 1, 1),
      unit(kGravityXID + 2, 0),
      unit(kAxisDirectionXID, 0),
      unit(kAxisDirectionXID + 1, 1),
      unit(kAxisDirectionXID + 2, 0),
      unit(kLightXID, 0.577f),
      unit(kLightXID + 1, -0.577f),
      unit(kLightXID + 2, -0.577f),
      unit(kRotXDistributionID, 0.577f),
      unit(kRotXDistributionID + 1, 0.577f),
      unit(kRotXDistributionID + 2, 0.577f),
      GroupRow(kDirectionsGroupEndID, kParamTypeGroupEnd),
      SliderRow(kRandomSeedID, {0, 32000}, {0, 32000}, 0),
      SliderRow(kMixWithOriginalID, {0, 100}, {0, 100}, 0),
  };
}

// Builds the record on first use and returns the same object afterwards. The control list is made
// before it because the initializer below reads that list, and making it in turn triggers the
// building of the parameter table.
const particlefamily::Identity& ParticleWorldIdentity() {
  static const std::vector<int32_t> sEZ = EZList(sParamArray());
  static const particlefamily::Identity sIdentity = [] {
    particlefamily::Identity id{};
    id.id = kFilterID;
    id.displayName = "KRV Vevazidi Radev";
    id.nameString = 272;
    // Must equal the number of rows in the built table: EZList indexes the table up to this
    // constant without checking the size, so a larger value would read past its end.
    id.paramCount = kParamCount;
    id.outFlags = 0x80006;
    id.outFlags2 = 0x1000;
    id.presetHeader = true;
    id.tracker = particlefamily::Tracker::kNever;
    id.pixelChooserUI = false;
    id.readsVersion1SequenceData = false;
    id.needsTransparentDest = true;
    id.preGeometrics = false;
    id.ezModeControls = sEZ;
    id.checkOutControls = kNoMore;
    id.fieldRenderDefault = 1;
    id.fieldRenderPopupContent = 2;
    id.rtLayers = 1;
    // Looked up by table position, like the skipped range in EZList. The 64 entries reach as far
    // as the "Grid" popup, whose position 63 holds 27, and a 0 entry leaves the row's own
    // identifier in use. Inserting a row before that point needs an entry inserted at the same
    // place, or the later numbers attach to the wrong controls.
    id.historicalIDs = kHistory;
    return id;
  }();
  return sIdentity;
}

}  // namespace ParticleWorldFilterNS
