// The parameter identifiers of "KRV Vevazidi Radev", by the names its controls show.
#pragma once

#include <cstdint>

namespace ParticleWorldFilterNS {

inline constexpr int32_t kFilterID = 281;

inline constexpr uint32_t kShowOverlayControlsID = 0x84002E;
inline constexpr uint32_t kProducerGroupID = 0x7B0072;
inline constexpr uint32_t kProducerXID = 0x7B0004;
inline constexpr uint32_t kProducerYID = 0x7B0005;
// Z does not follow X and Y in number, here or in the radius, so it cannot be reached by adding 2
// to the X identifier as in the direction triples further down.
inline constexpr uint32_t kProducerZID = 0x7B0025;
inline constexpr uint32_t kRadiusXID = 0x7B0001;
inline constexpr uint32_t kRadiusYID = 0x7B0002;
inline constexpr uint32_t kRadiusZID = 0x7B0024;
inline constexpr uint32_t kRadiusScaleID = 0x7B0003;
inline constexpr uint32_t kProducerGroupEndID = 0x7B0073;
inline constexpr uint32_t kAnimationGroupID = 0x7B0060;
inline constexpr uint32_t kAnimationSystemID = 0x7B000D;
inline constexpr uint32_t kBirthRateID = 0x7B0008;
inline constexpr uint32_t kLongevityID = 0x7B0009;
inline constexpr uint32_t kPrestartID = 0x7B0015;
inline constexpr uint32_t kVelocityID = 0x7B0007;
inline constexpr uint32_t kGravityID = 0x7B000A;
inline constexpr uint32_t kExtraID = 0x7B000C;
inline constexpr uint32_t kExtraAngleID = 0x7B0026;
inline constexpr uint32_t kAnimationGroupEndID = 0x7B0061;
// The end of this group is two above its start, because 0x7B008A belongs to "Size Randomization".
// The other groups end one above their start, so an end identifier should not be computed.
inline constexpr uint32_t kParticleGroupID = 0x7B0089;
inline constexpr uint32_t kParticleObjectsID = 0x7B002B;
inline constexpr uint32_t kBirthSizeID = 0x7B0010;
inline constexpr uint32_t kDeathSizeID = 0x7B0011;
inline constexpr uint32_t kSizeRandomizationID = 0x7B008A;
inline constexpr uint32_t kUseCustomColorsID = 0x7B0034;
inline constexpr uint32_t kColorMapID = 0x7B0028;
inline constexpr uint32_t kBirthColorID = 0x7B0029;
inline constexpr uint32_t kDeathColorID = 0x7B002A;
// StoreOptions reaches the five colours by adding 0 to 4 to this value, so the numbers must stay
// consecutive and free of other controls.
inline constexpr uint32_t kCustomColor1ID = 0x7B0035;  // the five run to 0x7B0039
inline constexpr uint32_t kOpacityMapID = 0x7B0071;
inline constexpr uint32_t kOpacityCurveID = 0x7B0033;
inline constexpr uint32_t kMaxOpacityID = 0x7B0027;
inline constexpr uint32_t kParticleGroupEndID = 0x7B008B;
inline constexpr uint32_t kRenderGroupID = 0x7B0068;
// CutCheck compares the items of this popup and the next by number. Here 1 keeps what is above the
// floor and 2 what is below; in the next, 1 mirrors at the floor and 2 projects along the light.
inline constexpr uint32_t kRenderParticlesID = 0x7B0048;
inline constexpr uint32_t kRenderAnimationID = 0x7B0049;
inline constexpr uint32_t kDepthCueID = 0x7B004A;
inline constexpr uint32_t kDepthID = 0x7B004C;
inline constexpr uint32_t kFogColorID = 0x7B004B;
inline constexpr uint32_t kFloorInteractionID = 0x7B004D;
inline constexpr uint32_t kFloorID = 0x7B0032;
// This control and the three after it hold percentages, while the option record holds fractions of
// 0 to 1.
inline constexpr uint32_t kBounceAmountID = 0x7B004E;
inline constexpr uint32_t kBounceRandomID = 0x7B004F;
inline constexpr uint32_t kBounceSpreadID = 0x7B0050;
inline constexpr uint32_t kDelayReleaseID = 0x7B0051;
inline constexpr uint32_t kCompositeID = 0x7B0052;
inline constexpr uint32_t kMotionBlurID = 0x7B001E;
// The upper half is 0x7A, unlike its neighbours, so a test for the 0x7B range would miss this
// control.
inline constexpr uint32_t kShutterAngleID = 0x7A0070;
inline constexpr uint32_t kRenderGroupEndID = 0x7B0069;
inline constexpr uint32_t kCameraGroupID = 0x7B0062;
inline constexpr uint32_t kDistanceID = 0x7B002C;
inline constexpr uint32_t kXRotationID = 0x7B002D;
inline constexpr uint32_t kYRotationID = 0x7B002E;
inline constexpr uint32_t kZRotationID = 0x7B002F;
inline constexpr uint32_t kLensAngleID = 0x7B0030;
inline constexpr uint32_t kCameraGroupEndID = 0x7B0063;
inline constexpr uint32_t kGridPopupID = 0x7B0031;
inline constexpr uint32_t kGridGroupID = 0x7B0064;
inline constexpr uint32_t kHorizonOnID = 0x7B003B;
inline constexpr uint32_t kHorizonColorID = 0x7B003F;
inline constexpr uint32_t kPositionOnID = 0x7B003C;
inline constexpr uint32_t kPositionColorID = 0x7B0040;
inline constexpr uint32_t kMotionPathOnID = 0x7B003D;
inline constexpr uint32_t kMotionPathColorID = 0x7B0041;
// Motion path frames and divisions are integers in the record but are stored as float parameters;
// ValidateOptions keeps them within 2 to 200 and 2 to 64.
inline constexpr uint32_t kMotionPathFramesID = 0x7B0043;
inline constexpr uint32_t kGridOnID = 0x7B003E;
inline constexpr uint32_t kGridColorID = 0x7B0042;
inline constexpr uint32_t kDivisionsID = 0x7B0045;
inline constexpr uint32_t kGridSizeID = 0x7B0046;
inline constexpr uint32_t kViewAxisID = 0x7B0044;
inline constexpr uint32_t kAxisBoxOnID = 0x7B0047;
inline constexpr uint32_t kGridGroupEndID = 0x7B0065;
inline constexpr uint32_t kDirectionsGroupID = 0x7B006C;
// The four triples fill 0x7B0054 to 0x7B005F without a gap, the light's being 0x7B005A to
// 0x7B005C. StoreOptions passes only the X identifier of each.
inline constexpr uint32_t kGravityXID = 0x7B0054;  // X, Y, Z of each triple follow one another
inline constexpr uint32_t kAxisDirectionXID = 0x7B0057;
inline constexpr uint32_t kLightXID = 0x7B005A;
inline constexpr uint32_t kRotXDistributionID = 0x7B005D;
inline constexpr uint32_t kDirectionsGroupEndID = 0x7B006D;
inline constexpr uint32_t kRandomSeedID = 0x84001B;
inline constexpr uint32_t kMixWithOriginalID = 0x74;

// Popup items, counted from 0 as key frames hold them.
enum PWOpacityMap : uint32_t { kOpacityCustom = 9 };
// Each value is an item's position in the popup, so an item inserted in the middle would renumber
// those after it.
enum PWGridChoice : uint32_t {
  kGridOff = 0,
  kGridWorld = 1,
  kGridProducer = 2,
  kGridProducerNoParticles = 3,
  kGridFloor = 4,
  kGridFloorNoParticles = 5,
};
// ValidateOptions limits the record's value to these four. A fifth mode needs that limit raised as
// well, or it would be read as kFloorBounce. CalcPostAnimation leaves the positions as they are
// for kFloorIgnored.
enum PWFloorInteraction : int32_t { kFloorIgnored = 0, kFloorIce = 1, kFloorGlue = 2, kFloorBounce = 3 };
// Limited to three items in the same way: a stored 5 is read as kDepthCueFog.
enum PWDepthCue : int32_t { kDepthCueNone = 0, kDepthCueFade = 1, kDepthCueFog = 2 };

}  // namespace ParticleWorldFilterNS
