// The eight lit-particle filters ("KRV Diza Rivira", "KRV Zidizov", "KRV Vara", "KRV Vo.
// Zizevid", "KRV Daridar" and the obsolete twins of the last three) as data: every constant a
// class answers the host with, the lists it names, the stored identifiers of old projects, the
// tracker's targets, the on-screen widgets and the slider factors of the legacy reader. The
// frame (ParticleFilter.h) answers from these rows; each filter registers its own class.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/FamilyFrame.h"
#include "platform/pixels/PixelTypes.h"

namespace particlefamily {

inline constexpr const char* kCategory = "KRV Particle";
inline constexpr int kThumbnailID = 9000;
// 3-D lights and float colour.
inline constexpr int32_t kLitOutFlags2 = 0x1004;

inline constexpr int32_t kDizaRiviraID = 183;
inline constexpr int32_t kZidizovID = 184;
inline constexpr int32_t kVaraID = 185;
inline constexpr int32_t kVoZizevidID = 186;
inline constexpr int32_t kDaridarID = 205;
inline constexpr int32_t kDaridarObsID = 300;
inline constexpr int32_t kVaraObsID = 303;
inline constexpr int32_t kVoZizevidObsID = 305;
inline constexpr int32_t kRainID = 283;
inline constexpr int32_t kSnowID = 284;
inline constexpr int32_t kDiroViverID = 285;

// The light group's "Position", which most trackers may drive.
inline constexpr uint32_t kLightPositionID = 0x840006;
inline constexpr uint32_t kLightTypeID = 0x840003;

// How a class answers HasMotionTracker.
enum class Tracker : uint8_t {
  kByScheme,  // the new chooser scheme with sequence data (true in this suite)
  kAlways,
  kNever,
};

// One composition-window widget.
struct Widget {
  enum class Kind : uint8_t { kRotation, kXY, kTwoRadius };
  Kind kind;
  uint32_t id;       // the angle (rotation), the slider (XY) or the x slider (two radii)
  uint32_t yID;      // the y slider of the two-radius widget
  int32_t scaleID;   // the two-radius widget's scale slider; -1: none
  Pix32 colour;
  int radiusKind;    // rotation: 1 small, 2 medium, 0 normal
  float angle;       // XY and two-radius: the handle's angle in degrees
  int32_t centreID;  // the point the widget centres on; -1: the layer centre
  bool hiddenInPremiere;
};

// A slider whose legacy reads are asked for another factor.
struct SliderFactor {
  uint32_t id;
  float factor;
};

struct Identity {
  int32_t id;
  const char* displayName;  // also the preset match name and the preset header's title
  int nameString;           // entry of the filter-name string list
  int paramCount;           // rows of the table, input layer included
  int32_t outFlags;
  int32_t outFlags2;
  bool presetHeader;        // false: the controls from row 1 on come from the table
  Tracker tracker;
  bool pixelChooserUI;
  bool readsVersion1SequenceData;
  bool convertsSmallNumberParams;
  bool needsTransparentDest;
  bool preGeometrics;       // false: both pre-geometrics answers false; true: the base answer
  std::span<const int32_t> ezModeControls;    // ends with -1; empty: none
  std::span<const int32_t> checkOutControls;  // ends with -1
  int fieldRenderDefault;
  int fieldRenderPopupContent;
  int rtLayers;
  // By control number, entry 0 unused; an entry above 0 is stored instead of the identifier.
  std::span<const int32_t> historicalIDs;
  std::span<const uint32_t> supervisedControls;
  std::span<const FamilyTrackerTarget> trackerTargets;  // after "None|PixelChooser"
  // "Apply" items past the popup's own that still drive a point (the obsolete Vo. Zizevid's
  // item 2); 0: none.
  uint32_t trackerItem2Beyond;
  std::span<const Widget> widgets;
  std::span<const SliderFactor> sliderFactors;
};

// The eight classes, in identifier order.
std::span<const Identity> Identities();
// The weather members on the same frame ("KRV Rain", "KRV Snow", "KRV Diro Viver"), in
// identifier order.
std::span<const Identity> WeatherIdentities();
// The identity of a class or weather member; null outside the family.
const Identity* FindIdentity(int32_t id);

// The frame's answers of an identity.
FamilyIdentity FamilyIdentityOf(const Identity& identity);

}  // namespace particlefamily
