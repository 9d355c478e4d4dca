/*
 * Builds the family's identity table at compile time and answers lookups in it by filter id. A row
 * starts as a full set of defaults from Member, passes by value through any wrappers such as
 * Audio, Centred or Supervising, which overwrite a few fields, and lands in kIdentities. The
 * wrappers touch separate fields, so their nesting order does not change a row. The lists a row
 * names are spans over constants with static storage, so a row or pointer handed out stays valid
 * while the program runs.
 */
#include "filters/distort/common/DistortFamily.h"

#include "filters/common/FamilyRows.h"

namespace distortfamily {

namespace {

using pixelchooser::PCVariant;

// Only the terminator: a reader that stops at -1 finds an empty list. Member gives it to each row
// as checkOutControls, and no wrapper replaces it.
constexpr int32_t kNoControls[] = {-1};

// The EZ mode lists end with -1, so an added control must go before it. Order is kept as written:
// this list and Bender's hold the same five identifiers with the third and fourth swapped.
constexpr int32_t kBendItEZModeControls[] = {0x890001, 0x890003, 0x890005, 0x890006, 0x890007, -1};
constexpr int32_t kBenderEZModeControls[] = {0x890001, 0x890003, 0x890006, 0x890005, 0x890007, -1};
constexpr int32_t kBulgeEZModeControls[] = {0x8E0059, 0x8E005B, 0x8E005C, 0x8E005D, 0x8E005E, -1};
// Shared by rows 226 and 227, so an edit here changes both filters.
constexpr int32_t kEZWavesEZModeControls[] = {0x8E0030, 0x8E0031, 0x8E0044, 0x8E0042, 0x7A0008, -1};
constexpr int32_t kFloMotionEZModeControls[] = {0x8E0001, 0x8E0002, 0x8E0004, 0x8E0005, 0x8E0007,
                                                0x8E0008, 0x8E0009, 0x8E000A, 0x7A0008, -1};
// The small identifiers 1 to 5 stand beside full ones; the same row sets smallNumbers and has no
// history list.
constexpr int32_t kGriddlerEZModeControls[] = {1, 2, 0x8E000B, 3, 4, 5, 0x7A0008, 0x8E0068, -1};
constexpr int32_t kLensEZModeControls[] = {0x8E000F, 0x8E0011, 0x8E0012, 0x7A0008, -1};
constexpr int32_t kPowerPinEZModeControls[] = {0x8E004D, 0x8E004F, 0x8E0051, 0x8E0053, 0x8E0055, 0x8E0056, 0x7A0008, -1};
constexpr int32_t kRipplePulseEZModeControls[] = {0x8E0046, 0x8E0048, 0x8E0049, 0x8E004A,
                                                  0x8E004B, 0x8E004C, 0x7A0008, -1};
constexpr int32_t kSlantEZModeControls[] = {0x8E0029, 0x8E002A, 0x8E002C, 0x7A0008, -1};
constexpr int32_t kSlantMatteEZModeControls[] = {0x8E0029, 0x8E002A, 0x8E002C, 0x8E002D, 0x7A0008, -1};
constexpr int32_t kSmearEZModeControls[] = {0x8E0013, 0x8E0015, 0x8E0017, 0x8E0018, 0x7A0008, -1};
constexpr int32_t kSpherizeEZModeControls[] = {0x8E0022, 0x8E0024, 0x8E0025, 0x8E0026, 0x8E0027, 0x8E0028, 0x7A0008, -1};
constexpr int32_t kSplitEZModeControls[] = {0x8E0063, 0x8E0065, 0x8E0067, 0x7A0008, -1};
constexpr int32_t kSplit2EZModeControls[] = {0x8E0063, 0x8E0065, 0x8E0067, 0x8E0069, 0x8E006B, 0x7A0008, -1};
constexpr int32_t kTilerEZModeControls[] = {0x8E0019, 0x8E001E, 0x8E000B, 0x8E001B, 0x8E001F,
                                            0x8E001D, 0x8E0021, 0x840023, 0x7A0008, -1};
constexpr int32_t kTwirlEZModeControls[] = {0x8E005F, 0x8E0060, 0x8E0061, 0x7A0008, -1};
constexpr int32_t kWaterWavesEZModeControls[] = {0x8E002E, 0x8E002F, 0x8E0030, 0x8E0031, 0x8E0032, 0x8E0033,
                                                 0x8E0034, 0x8E0044, 0x8E0035, 0x8E0037, 0x8E0038, 0x8E003A,
                                                 0x8E0039, 0x8E003B, 0x8E0041, 0x8E0045, 0x8E0042, 0x7A0008, -1};

// Entry 0 stands for the input layer and is never used; entry 1 is the preset header.
constexpr int32_t kFiveOwnHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5};
// The position is the control number and the value its stored identifier: control 3 has 1, control
// 4 has 2, control 5 has 3. Four rows share this list, so it must fit the tables of Lens, Slant,
// Split and Twirl alike.
constexpr int32_t kThreeOwnHistory[] = {0, 0x840013, 0, 1, 2, 3};
constexpr int32_t kFourOwnHistory[] = {0, 0x840013, 0, 1, 2, 3, 4};
constexpr int32_t kSixOwnHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6};
constexpr int32_t kEZWavesHistory[] = {0, 0x840013, 0, 1, 2, 0, 3};
constexpr int32_t kFloMotionHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int32_t kPowerPinHistory[] = {0, 0x840013, 0, 2, 3, 4, 5, 6, 7};
// Numbering starts one control earlier than in the lists above: control 2 already has 1, and
// control 6 has 5.
constexpr int32_t kRipplePulseHistory[] = {0, 0x840013, 1, 2, 3, 4, 5};
// The zeros keep later entries on their control numbers: 1, 2 and 3 belong to controls 3, 6 and
// 10.
constexpr int32_t kTilerHistory[] = {0, 0x840013, 0, 1, 0, 0, 2, 0, 0, 0, 3};
// Gaps work as in the Tiler list: control 12 has 8, control 15 has 10, and the last, control 25,
// has 18.
constexpr int32_t kWaterWavesHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 8, 9,
                                          0, 10,       0, 11, 12, 13, 14, 15, 16, 17, 0, 18};

// Unlike the EZ mode lists, the supervised lists carry no -1; the span's length ends them, and a
// terminator would count as an identifier.
constexpr uint32_t kBulgeSupervised[] = {0x8E005B};
constexpr uint32_t kLockScaleSupervised[] = {0x8E000B};
constexpr uint32_t kPowerPinSupervised[] = {0x8E0056, 0x8E0057};
// "Width follows Height": the host must report its changes for "Width" to follow at once.
constexpr uint32_t kSpherizeSupervised[] = {0x8E0024};
constexpr uint32_t kWaterWavesSupervised[] = {0x8E003A};

// The rows made with Centred take 1344, which includes the bit of 64; Flo Motion and Griddler take
// 0, the others 64.
constexpr uint32_t kOptions64 = 64, kOptions1344 = 1344, kOptions0 = 0;

// The fields every member starts from; each row below names only what it changes.
constexpr Identity Member(int32_t id, const char* name, int nameString, int params, int32_t outFlags,
                          std::span<const int32_t> ez, std::span<const int32_t> history, uint32_t options) {
  // The braces zero the whole struct, so a field added to Identity without a line below starts as
  // zero, null or false in every row.
  Identity identity{};
  identity.id = id;
  identity.displayName = name;
  identity.nameString = nameString;
  identity.presetTitle = name;
  identity.presetHeaderID = 1;
  identity.paramCount = params;
  identity.outFlags = outFlags;
  identity.audioOutFlags = false;
  identity.fieldRenderDefault = 0;
  identity.fieldRenderPopupContent = 3;
  identity.transparentDest = false;
  identity.centerControlID = 0;
  identity.supervisesChooser = false;
  identity.supervisedControls = {};
  identity.trackerDrivesChooser = true;
  identity.ezModeControls = ez;
  identity.checkOutControls = kNoControls;
  identity.historicalIDs = history;
  identity.chooserOptions = options;
  identity.hasChooser = true;
  identity.chooser = PCVariant::A;
  identity.audioReactor = false;
  identity.reactorRows = false;
  identity.rtLayers = 1;
  identity.preGeometrics = true;
  identity.dropShadow = true;
  identity.smallNumbers = false;
  return identity;
}

// Replaces outFlags instead of adding to it, so the value passed to Member is lost: Bender's 0
// becomes 0x100004. A row that needs its own flags cannot use this wrapper.
constexpr Identity Audio(Identity identity) {
  identity.outFlags = kAudioOutFlags;
  identity.audioOutFlags = true;
  identity.audioReactor = true;
  identity.reactorRows = true;
  return identity;
}

// Centred on its own point: the chooser offers "Distance to Effect Center".
constexpr Identity Centred(Identity identity, uint32_t centerID) {
  identity.centerControlID = centerID;
  identity.chooser = PCVariant::C;
  return identity;
}

// Both values change together, the default from 0 to 1 and the popup content from 3 to 2.
constexpr Identity FieldRenderOn(Identity identity) {
  identity.fieldRenderDefault = 1;
  identity.fieldRenderPopupContent = 2;
  return identity;
}

// The flag and the list are independent: Flo Motion passes true with an empty list, Bulge false
// with one identifier, Water Waves true with one.
constexpr Identity Supervising(Identity identity, bool chooser, std::span<const uint32_t> ids) {
  identity.supervisesChooser = chooser;
  identity.supervisedControls = ids;
  return identity;
}

// The chooser variant stays at Member's A here, but BuildTable tests hasChooser first and never
// reads it.
constexpr Identity BendIt() {
  Identity identity = Audio(Member(203, "KRV Bend It", 193, 113, 0, kBendItEZModeControls, kFiveOwnHistory, kOptions64));
  identity.hasChooser = false;  // on the tracker base alone
  identity.transparentDest = true;
  identity.rtLayers = 2;
  return identity;
}

constexpr Identity FloMotion() {
  Identity identity = Supervising(
      FieldRenderOn(Audio(Member(228, "KRV Flo Motion", 219, 147, 0, kFloMotionEZModeControls, kFloMotionHistory,
                                 kOptions0))),
      true, {});
  identity.transparentDest = true;
  return identity;
}

// The only row whose header identifier is 0x840013 today; the others have 1 and name 0x840013 in
// their histories.
constexpr Identity Griddler() {
  Identity identity = Supervising(
      Member(229, "KRV Griddler", 220, 78, 0, kGriddlerEZModeControls, {}, kOptions0), true, kLockScaleSupervised);
  identity.presetHeaderID = 0x840013;
  identity.smallNumbers = true;
  return identity;
}

// Without Audio the flag word 0x200 given to Member survives into the row.
constexpr Identity PowerPin() {
  Identity identity = Supervising(
      Member(231, "KRV Power Pin", 222, 78, 0x200, kPowerPinEZModeControls, kPowerPinHistory, kOptions64), false,
      kPowerPinSupervised);
  identity.transparentDest = true;
  identity.rtLayers = 2;
  identity.preGeometrics = false;
  return identity;
}

constexpr Identity RipplePulse() {
  // The reactor's mix-in without its rows or audio flags.
  Identity identity = Centred(
      Member(232, "KRV Ripple Pulse", 223, 76, 0x6, kRipplePulseEZModeControls, kRipplePulseHistory, kOptions1344),
      0x8E0046);
  identity.audioReactor = true;
  return identity;
}

// Only the preset header's title loses the space; displayName, which is also the preset match
// name, keeps it.
constexpr Identity SlantMatte() {
  Identity identity =
      Member(234, "KRV Slant Matte", 225, 75, 0, kSlantMatteEZModeControls, kFourOwnHistory, kOptions64);
  identity.presetTitle = "KRV SlantMatte";
  identity.dropShadow = false;
  return identity;
}

constexpr Identity Tiler() {
  Identity identity = Supervising(
      Centred(Audio(Member(239, "KRV Tiler", 230, 147, 0, kTilerEZModeControls, kTilerHistory, kOptions1344)),
              0x8E001B),
      true, kLockScaleSupervised);
  identity.trackerDrivesChooser = false;  // the tracker drives "Center" alone
  return identity;
}

constexpr Identity WithRTLayers(Identity identity, int layers) {
  identity.rtLayers = layers;
  return identity;
}

// Rows stand in ascending id order, as Identities promises, so a new member goes in at its place.
constexpr Identity kIdentities[] = {
    BendIt(),
    Audio(Member(204, "KRV Bender", 194, 143, 0, kBenderEZModeControls, kFiveOwnHistory, kOptions64)),
    Supervising(Centred(Audio(Member(225, "KRV Bulge", 216, 143, 0, kBulgeEZModeControls, kFiveOwnHistory,
                                     kOptions1344)),
                        0x8E0059),
                false, kBulgeSupervised),
    Member(226, "KRV EZ Lazy Waves", 217, 75, 0x4, kEZWavesEZModeControls, kEZWavesHistory, kOptions64),
    Member(227, "KRV EZ Ripples", 218, 75, 0x4, kEZWavesEZModeControls, kEZWavesHistory, kOptions64),
    FloMotion(),
    Griddler(),
    FieldRenderOn(Centred(
        Audio(Member(230, "KRV Lens", 221, 142, 0, kLensEZModeControls, kThreeOwnHistory, kOptions1344)),
        0x8E000F)),
    PowerPin(),
    RipplePulse(),
    Member(233, "KRV Slant", 224, 74, 0, kSlantEZModeControls, kThreeOwnHistory, kOptions64),
    SlantMatte(),
    Member(235, "KRV Smear", 226, 75, 0, kSmearEZModeControls, kFourOwnHistory, kOptions64),
    Supervising(Centred(Member(236, "KRV Spherize", 227, 77, 0, kSpherizeEZModeControls, kSixOwnHistory,
                               kOptions1344),
                        0x8E0022),
                false, kSpherizeSupervised),
    WithRTLayers(FieldRenderOn(Audio(Member(237, "KRV Split", 228, 142, 0, kSplitEZModeControls,
                                            kThreeOwnHistory, kOptions64))),
                 2),
    WithRTLayers(Member(238, "KRV Split 2", 229, 76, 0, kSplit2EZModeControls, kFourOwnHistory, kOptions64), 2),
    Tiler(),
    Centred(Member(240, "KRV Twirl", 231, 74, 0, kTwirlEZModeControls, kThreeOwnHistory, kOptions1344), 0x8E0061),
    Supervising(Member(241, "KRV Water Waves", 232, 94, 0x4, kWaterWavesEZModeControls, kWaterWavesHistory,
                       kOptions64),
                true, kWaterWavesSupervised),
};

}  // namespace

std::span<const Identity> Identities() { return kIdentities; }

// The result points into the table itself, so callers share the row and need not free it.
const Identity* FindIdentity(int32_t id) { return familyrows::Find<Identity>(kIdentities, id); }

}  // namespace distortfamily
