/*
 * Holds the fixed facts about each filter of the image family as one compile-time table and
 * answers lookups by identifier. The control lists, history maps and tracker targets come first as
 * plain arrays; Member and SpotMember put them into an Identity with common settings, and one
 * small function per filter then changes the fields that differ. The results are gathered in
 * kIdentities, which the public functions read. FamilyIdentityOf turns a row into the form shared
 * with other families. An Identity refers to the arrays through spans, so they must have static
 * storage.
 */
#include "filters/image/common/ImageFamily.h"

#include "filters/common/FamilyRows.h"

namespace imagefamily {

namespace {

using pixelchooser::PCVariant;

// A list holding just its terminator, which is to say an empty one. Member gives it to every
// filter as the check-out list, and no row replaces it.
constexpr int32_t kNoControls[] = {-1};

// Each list ends with -1.
constexpr int32_t kNoiseEZModeControls[] = {0x7E0013, 0x7E000D, 0x84001B, 0x7E0011, 0x7E0012, 0x74, -1};
// The span made from such an array counts the terminator as well, so its size is one more than the
// number of controls: 9 here for 8 controls.
constexpr int32_t kChannelNoiseEZModeControls[] = {0x7E000D, 0x7E000E, 0x7E000F, 0x7E0010, 0x84001B,
                                                   0x7E0011, 0x7E0012, 0x74,     -1};
constexpr int32_t kCompositeEZModeControls[] = {0x7E000C, 0x7E0009, 0x7E000A, 0x7E000B, 0x74, -1};
// These are the values of kAlphaMapID, kCurveShapeID and kOutputLevelID in the filter's own
// header, followed by 0x74; a changed identifier has to be changed in both places.
constexpr int32_t kAlphaMapEZModeControls[] = {0x71008D, 0x71008E, 0x71008F, 0x74, -1};
constexpr int32_t kMedianEZModeControls[] = {0x7A00C0, 0x7A00C1, 0x7A00C2, 0x7A00C3, 0x840027, 0x840028, 0x74, -1};
// Five of the identifiers are the bare numbers 1 to 5, which is why MinMax() also sets
// smallNumberParams.
constexpr int32_t kMinMaxEZModeControls[] = {1, 2, 3, 4, 5, 0x7E0006, 0x74, -1};
constexpr int32_t kSimpleWireRemovalEZModeControls[] = {0x7E0014, 0x7E0016, 0x7E0018, 0x7E0019, 0x7E001A,
                                                        0x7E001B, 0x7E001C, 0x74,     -1};
constexpr int32_t kBurnEdgesEZModeControls[] = {0x92007D, 0x92007E, 0x92008B, 0x92007F, 0x920080,
                                                0x920081, 0x920082, 0x920083, 0x920084, 0x920085,
                                                0x920086, 0x920087, 0x920088, 0x74,     -1};
// Holds the four positions and the offset of kGradientTargets among its controls, as the next list
// does.
constexpr int32_t kGradientBlurEZModeControls[] = {0x920023, 0x920024, 0x920001, 0x84002A, 0x920002, 0x92001C,
                                                   0x920004, 0x92001D, 0x920006, 0x92001E, 0x920008, 0x92001F,
                                                   0x92008D, 0x920022, 0x920021, 0x74,     -1};
constexpr int32_t kPowerRampEZModeControls[] = {0x920012, 0x920001, 0x920025, 0x92001B, 0x920019, 0x92001A,
                                                0x920026, 0x84002A, 0x920002, 0x92000A, 0x92000E, 0x920004,
                                                0x92000B, 0x92000F, 0x920006, 0x92000C, 0x920010, 0x920008,
                                                0x92000D, 0x920011, 0x92008D, 0x840029, 0x74,     -1};
constexpr int32_t kSparkleEdgesEZModeControls[] = {
    0x920067, 0x920068, 0x920069, 0x92006A, 0x92006B, 0x92006C, 0x92006D, 0x92006E, 0x92006F,
    0x920070, 0x920071, 0x920072, 0x920073, 0x920074, 0x920075, 0x920076, 0x920077, 0x920078,
    0x92007A, 0x92007B, 0x84001B, 0x74,     0x840026, -1};
constexpr int32_t kWiggleEdgesEZModeControls[] = {0x920054, 0x920056, 0x920057, 0x920058, 0x920066, 0x920055,
                                                  0x920059, 0x92005A, 0x92005B, 0x92005C, 0x92005D, 0x920061,
                                                  0x920062, 0x84001B, 0x74,     -1};
// Four of the spot lists share a layout: the filter's own controls, then 0x74, then the common
// spot controls from 0x920027 to 0x920028. The turbulence list differs, with 0x920029 ahead of
// 0x920027 and 0x74 at the end.
constexpr int32_t kSpotBlurEZModeControls[] = {0x920023, 0x920039, 0x920021, 0x74,     0x920027, 0x920029,
                                               0x92002A, 0x92002C, 0x92002E, 0x920030, 0x92008D, 0x920032,
                                               0x920033, 0x920034, 0x920035, 0x920036, 0x920028, -1};
constexpr int32_t kSpotFeatherEZModeControls[] = {0x920037, 0x920038, 0x74,     0x920027, 0x920029, 0x92002A,
                                                  0x92002C, 0x92002E, 0x920030, 0x92008D, 0x920032, 0x920033,
                                                  0x920034, 0x920035, 0x920036, 0x920028, -1};
// Leaves out 0x920033 from the common spot controls, so the block cannot simply be copied from the
// lists above.
constexpr int32_t kSpotFrameEZModeControls[] = {0x92003A, 0x920041, 0x92003B, 0x92003C, 0x92003D, 0x92003E,
                                                0x92003F, 0x920040, 0x74,     0x920027, 0x920029, 0x92002A,
                                                0x92002C, 0x92002E, 0x920030, 0x92008D, 0x920032, 0x920034,
                                                0x920035, 0x920036, 0x920028, -1};
// Leaves out 0x920036 but keeps 0x920033, the reverse of the frame list.
constexpr int32_t kSpotTatterEZModeControls[] = {0x92004A, 0x92004B, 0x92004C, 0x92004D, 0x92004E, 0x92004F,
                                                 0x920050, 0x920051, 0x920052, 0x920053, 0x74,     0x920027,
                                                 0x920029, 0x92002A, 0x92002C, 0x92002E, 0x920030, 0x92008D,
                                                 0x920032, 0x920033, 0x920034, 0x920035, 0x920028, -1};
constexpr int32_t kSpotTurbulenceEZModeControls[] = {0x920043, 0x920044, 0x920045, 0x920046, 0x920047, 0x920048,
                                                     0x920049, 0x920029, 0x920027, 0x92002A, 0x92002C, 0x92002E,
                                                     0x920030, 0x92008D, 0x920032, 0x920034, 0x920035, 0x920036,
                                                     0x920042, 0x920028, 0x74,     -1};

// Entry 0 stands for the input layer and is never used; entry 1 is the preset header. Each
// map runs to the last control earlier versions stored.
constexpr int32_t kNoiseHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
// The place in the array carries the meaning: control 9 had the old number 1 and control 16 the
// number 8. The zeros hold the places of controls without an old number, and dropping one would
// shift every later control onto the wrong number.
constexpr int32_t kChannelNoiseHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int32_t kCompositeHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
// The 0 between 1 and 2 falls on "Curve Shape", which lies between "Alpha Map" and "Output Level"
// in the filter's rows. Older projects kept that curve in the sequence data, so it has no old
// number.
constexpr int32_t kAlphaMapHistory[] = {0, 0x840013, 1, 0, 2};
// Controls 13 and 14 have no old number, so the count goes from 4 at control 12 to 5 at control
// 15.
constexpr int32_t kMedianHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 5};
constexpr int32_t kSimpleWireRemovalHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
constexpr int32_t kBurnEdgesHistory[] = {0, 0x840013, 0, 1, 0, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// Old numbers need not rise with the control: control 10 was number 2 and control 12 number 1, and
// near the end 15 comes before 13. Sorting the values would mix up stored settings.
constexpr int32_t kGradientBlurHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0,
                                            0, 0,        0, 0, 4, 5, 6, 7, 8, 9, 10, 11, 0, 15, 13};
constexpr int32_t kPowerRampHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0,  0,  1, 0,  0,  0, 0,  0, 0, 2, 3, 0,
                                         4, 5,        0, 6, 7, 0, 8, 9, 0, 0, 0, 10, 11, 12, 13, 0, 14, 0, 15};
constexpr int32_t kSparkleEdgesHistory[] = {0,  0x840013, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                            11, 12,       13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
// Control 8 was number 2 although controls 4 to 6 were 3 to 5, and control 13 was number 19,
// between 9 and 10.
constexpr int32_t kWiggleEdgesHistory[] = {0, 0x840013, 0,  1,  3,  4,  5,  0,  2,  6,  7,  8,
                                           9, 19,       10, 11, 12, 13, 14, 15, 16, 17, 18, 0};
constexpr int32_t kSpotBlurHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0,  0, 3, 0, 4, 5,
                                        6, 7,        0, 8, 9, 10, 11, 0, 0, 0, 1, 2, 12};
constexpr int32_t kSpotFeatherHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2,
                                           3, 4,        5, 0, 6, 7, 8, 9, 10, 0, 11, 12};
constexpr int32_t kSpotFrameHistory[] = {0,  0x840013, 0, 0, 1, 0, 2,  3, 4,  5,  0,  7,
                                         13, 14,       16, 0, 6, 0, 8, 9, 10, 11, 12, 15};
constexpr int32_t kSpotTatterHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 3, 4, 5,
                                          0, 6,        7, 8, 9, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
// Number 14 belongs to control 15, between the numbers 6 and 7, so this map cannot be made by
// counting upwards either.
constexpr int32_t kSpotTurbulenceHistory[] = {0, 0x840013, 0, 0,  0,  0,  0, 0, 0, 1, 2, 3, 4, 5, 6,
                                              14, 7,       0, 0,  8,  9,  10, 11, 0, 12, 0, 0, 0, 13};

// Both identifiers are also in the wire filter's control list above; the names are the texts for
// the two ends.
constexpr FamilyTrackerTarget kWireTargets[] = {{"Point A", 0x7E0014}, {"Point B", 0x7E0016}};
constexpr FamilyTrackerTarget kGradientTargets[] = {{"Position 1", 0x920002},
                                                    {"Position 2", 0x920004},
                                                    {"Position 3", 0x920006},
                                                    {"Position 4", 0x920008},
                                                    {"Offset", 0x92008D}};
// The offset is the same identifier as in kGradientTargets, while the four positions are the spot
// filters' own.
constexpr FamilyTrackerTarget kSpotTargets[] = {{"Position 1", 0x92002A},
                                                {"Position 2", 0x92002C},
                                                {"Position 3", 0x92002E},
                                                {"Position 4", 0x920030},
                                                {"Offset", 0x92008D}};

// The overlay checkbox, which cannot vary over time.
constexpr std::optional<int64_t> kShowOverlay = 0x02;
// An empty optional is different from flags of 0: it says there is no value at all. Alpha Map,
// Simple Wire Removal, Razidiri Ruze and Veruz Oriz use it.
constexpr std::optional<int64_t> kNoShowOverlay = std::nullopt;

// A member with the shell's answers for the other host families; the rows below change the
// few that differ.
constexpr Identity Member(int32_t id, const char* name, const char* category, int nameString, int params,
                          int32_t outFlags, bool compare, std::optional<int64_t> showOverlay,
                          std::span<const int32_t> ezMode, std::span<const int32_t> history,
                          std::span<const FamilyTrackerTarget> targets = {}) {
  // Starts from Identity's own defaults, so fields not assigned below, such as rtLayers,
  // preGeometrics or renders16Bit, keep what the type gives them until a row changes them.
  Identity identity{};
  identity.id = id;
  identity.displayName = name;
  identity.category = category;
  identity.nameString = nameString;
  identity.paramCount = params;
  identity.outFlags = outFlags;
  identity.audioOutFlags = false;
  identity.compare = compare;
  identity.showOverlayFlags = showOverlay;
  identity.chooser = PCVariant::A;
  identity.chooserOptions = 0;
  identity.reactorSlots = 0;
  // The spans keep a pointer and a length, not the numbers. Callers pass the constexpr arrays
  // above; an array local to a row's function would be gone once that function returned.
  identity.ezModeControls = ezMode;
  identity.checkOutControls = kNoControls;
  identity.historicalIDs = history;
  identity.trackerTargets = targets;
  return identity;
}

// The spot filters that edit their spot on the composition: its points are the tracker's
// targets, and they draw no Avid geometry.
constexpr Identity SpotMember(int32_t id, const char* name, int nameString, int params, bool compare,
                              std::span<const int32_t> ezMode, std::span<const int32_t> history) {
  // The category, the overlay flags and out flags of 0 are fixed here, so a spot filter that needs
  // other out flags has to call Member itself.
  Identity identity = Member(id, name, kEdgesCategory, nameString, params, 0, compare, kShowOverlay, ezMode, history,
                             kSpotTargets);
  identity.preGeometrics = false;
  return identity;
}

// Uses the spot targets but goes through Member, because it passes kVariesOverTime; preGeometrics
// therefore keeps its default, unlike in the SpotMember rows.
constexpr Identity VaviDededidezo() {
  return Member(kVaviDededidezoID, "KRV Vavi Dededidezo", kEdgesCategory, 171, 98, kVariesOverTime, true,
                kShowOverlay, kSpotTurbulenceEZModeControls, kSpotTurbulenceHistory, kSpotTargets);
}

constexpr Identity MinMax() {
  // Earlier versions stored every control under its own identifier.
  Identity identity = Member(kMinMaxID, "KRV MinMax", kImageCategory, 172, 85, 0, true, kShowOverlay,
                             kMinMaxEZModeControls, {});
  // These three differ from what Member leaves. The history passed above is an empty span, so
  // there is no old number to look up for this filter.
  identity.fieldRenderDefault = 1;
  identity.preGeometrics = false;
  identity.smallNumberParams = true;
  return identity;
}

// The two supervision flags go with the filter's own change handler, which passes false for the
// chooser and updates "Curve Shape" itself. FamilyIdentityOf carries supervisesChooser on.
constexpr Identity AlphaMap() {
  Identity identity = Member(kAlphaMapID, "KRV Alpha Map", kImageCategory, 241, 73, 0, false, kNoShowOverlay,
                             kAlphaMapEZModeControls, kAlphaMapHistory);
  identity.chooserOptions = 64;
  identity.rtLayers = 2;
  identity.supervisesAll = true;
  identity.supervisesChooser = false;
  return identity;
}

constexpr Identity ChannelNoise() {
  return Member(kChannelNoiseID, "KRV Channel Noise", kImageCategory, 242, 84, kVariesOverTime, true,
                kShowOverlay, kChannelNoiseEZModeControls, kChannelNoiseHistory);
}

constexpr Identity Composite() {
  Identity identity = Member(kCompositeID, "KRV Composite", kImageCategory, 243, 81, 0, true, kShowOverlay,
                             kCompositeEZModeControls, kCompositeHistory);
  identity.rtLayers = 2;
  identity.dropShadow = false;
  return identity;
}

constexpr Identity Median() {
  Identity identity = Member(kMedianID, "KRV Median", kImageCategory, 244, 84, 0, true, kShowOverlay,
                             kMedianEZModeControls, kMedianHistory);
  // The single row that turns 16-bit rendering off.
  identity.renders16Bit = false;
  return identity;
}

constexpr Identity Noise() {
  return Member(kNoiseID, "KRV Noise", kImageCategory, 245, 82, kVariesOverTime, true, kShowOverlay,
                kNoiseEZModeControls, kNoiseHistory);
}

constexpr Identity SimpleWireRemoval() {
  Identity identity = Member(kSimpleWireRemovalID, "KRV Simple Wire Removal", kImageCategory, 246, 83, 0, true,
                             kNoShowOverlay, kSimpleWireRemovalEZModeControls, kSimpleWireRemovalHistory,
                             kWireTargets);
  // The default and the popup content are set as a pair here and in BurnEdges(), while MinMax()
  // sets just the default.
  identity.fieldRenderDefault = 1;
  identity.fieldRenderPopupContent = 2;
  identity.rtLayers = 2;
  identity.preGeometrics = false;
  identity.dropShadow = false;
  identity.titleMatte = false;
  return identity;
}

constexpr Identity BurnEdges() {
  Identity identity = Member(kBurnEdgesID, "KRV Burn Edges", kEdgesCategory, 247, 86, 0, false, kShowOverlay,
                             kBurnEdgesEZModeControls, kBurnEdgesHistory);
  identity.fieldRenderDefault = 1;
  identity.fieldRenderPopupContent = 2;
  return identity;
}

constexpr Identity RazidiriRuze() {
  return Member(kRazidiriRuzeID, "KRV Razidiri Ruze", kEdgesCategory, 248, 99, 0, true, kNoShowOverlay,
                kGradientBlurEZModeControls, kGradientBlurHistory, kGradientTargets);
}

// The single row with audio. The out flags, audioOutFlags and the reactor slots belong together:
// Member sets the last two to false and 0, so both have to be raised here after the call.
constexpr Identity VeruzOriz() {
  Identity identity = Member(kVeruzOrizID, "KRV Veruz Oriz", kEdgesCategory, 249, 174, kAudioOutFlags, true,
                             kNoShowOverlay, kPowerRampEZModeControls, kPowerRampHistory, kGradientTargets);
  identity.audioOutFlags = true;
  identity.reactorSlots = 3;
  identity.rtLayers = 2;
  identity.preGeometrics = false;
  return identity;
}

constexpr Identity SparkleEdges() {
  Identity identity = Member(kSparkleEdgesID, "KRV Sparkle Edges", kEdgesCategory, 250, 95, kVariesOverTime,
                             false, kShowOverlay, kSparkleEdgesEZModeControls, kSparkleEdgesHistory);
  identity.rtLayers = 2;
  return identity;
}

constexpr Identity VovaZiza() {
  Identity identity =
      SpotMember(kVovaZizaID, "KRV Vova Ziza", 251, 96, true, kSpotBlurEZModeControls, kSpotBlurHistory);
  // Replaces variant A, which Member gives to every other row.
  identity.chooser = PCVariant::B;
  return identity;
}

constexpr Identity RuveVovudir() {
  return SpotMember(kRuveVovudirID, "KRV Ruve Vovudir", 252, 93, true, kSpotFeatherEZModeControls, kSpotFeatherHistory);
}

constexpr Identity RivuDozid() {
  return SpotMember(kRivuDozidID, "KRV Rivu Dozid", 253, 92, false, kSpotFrameEZModeControls, kSpotFrameHistory);
}

constexpr Identity RodeZadodo() {
  return SpotMember(kRodeZadodoID, "KRV Rode Zadodo", 254, 100, true, kSpotTatterEZModeControls, kSpotTatterHistory);
}

constexpr Identity WiggleEdges() {
  return Member(kWiggleEdgesID, "KRV Wiggle Edges", kEdgesCategory, 255, 93, kVariesOverTime, false,
                kShowOverlay, kWiggleEdgesEZModeControls, kWiggleEdgesHistory);
}

// Evaluated at compile time, so no start-up code has to run before a lookup. A filter is known to
// the family once its function is called in this list; defining the function alone does not add
// it.
constexpr Identity kIdentities[] = {
    VaviDededidezo(), MinMax(),     AlphaMap(),     ChannelNoise(), Composite(),    Median(),
    Noise(),          SimpleWireRemoval(), BurnEdges(), RazidiriRuze(), VeruzOriz(), SparkleEdges(),
    VovaZiza(),       RuveVovudir(), RivuDozid(),    RodeZadodo(),   WiggleEdges(),
};

}  // namespace

std::span<const Identity> Identities() { return kIdentities; }

const Identity* FindIdentity(int32_t id) { return familyrows::Find<Identity>(kIdentities, id); }

// The display name serves a second time as the preset title, and the thumbnail and
// trackerDrivesChooser are the same for every member. Fields not assigned keep FamilyIdentity's
// defaults.
FamilyIdentity FamilyIdentityOf(const Identity& identity) {
  FamilyIdentity family{};
  family.displayName = identity.displayName;
  family.category = identity.category;
  family.nameString = identity.nameString;
  family.thumbnailId = kThumbnailID;
  family.presetTitle = identity.displayName;
  family.historicalIDs = identity.historicalIDs;
  family.supervisesChooser = identity.supervisesChooser;
  family.trackerDrivesChooser = true;
  return family;
}

}  // namespace imagefamily
