#include "filters/stylize/common/StylizeFamily.h"

#include "filters/common/FamilyRows.h"

namespace stylizefamily {

namespace {

using pixelchooser::PCVariant;

constexpr int32_t kNoControls[] = {-1};

// Each list ends with -1.
constexpr int32_t kZodazozEZModeControls[] = {0x7A0001, 0x7A0003, 0x7A0005, 0x7A0014, 0x7A0004, 0x7A0006, 0x7A000F,
                                              0x7A0010, 0x7A0011, 0x7A0009, 0x7A000B, 0x7A000D, 0x7A0015, 0x7A000C,
                                              0x7A000E, 0x7A0012, 0x7A0008, 0x7A001F, 0x7A001E, 0x74,     -1};
constexpr int32_t kZidararaEZModeControls[] = {0x7A003A, 0x7A003C, 0x7A003B, 0x7A003E, 0x7A0040, 0x7A0043, 0x7A0045, -1};
constexpr int32_t kThreeDReliefEZModeControls[] = {0x7A0046, 0x7A0060, 0x7A0047, 0x7A005F, 0x7A0048, 0x7A0055,
                                                   0x7A0056, 0x7A0057, 0x7A0058, 0x7A0059, 0x7A005A, 0x7A005B,
                                                   0x7A005C, 0x7A0064, 0x840027, 0x840028, 0x74,     -1};
constexpr int32_t kBurnFilmEZModeControls[] = {0x7A00B6, 0x7A00B7, 0x7A00B9, 0x7A00BB, 0x7A00BC,
                                               0x7A00BE, 0x7A00BD, 0x7A00BA, 0x74,     -1};
constexpr int32_t kEmbossEZModeControls[] = {0x7A0089, 0x7A0088, 0x7A008A, 0x7A008B, 0x7A0090, 0x7A008D,
                                             0x7A008E, 0x7A008F, 0x840027, 0x840028, 0x74,     -1};
constexpr int32_t kGlowEZModeControls[] = {0x7A0092, 0x7A0093, 0x7A00AB, 0x7A0094, 0x84002C, 0x7A0095,
                                           0x7A0096, 0x7A0097, 0x840028, 0x7A0098, 0x7A0099, 0x7A009A,
                                           0x7A009B, 0x7A009C, 0x7A009D, 0x7A009E, 0x74,     -1};
constexpr int32_t kFractalEZModeControls[] = {0x7A009F, 0x7A00A0, 0x7A00A2, 0x7A00A3, 0x7A00A4,
                                              0x7A00A5, 0x7A00A6, 0x7A00A7, 0x7A00A8, 0x7A00AA,
                                              0x7A0074, 0x7A0076, 0x840027, 0x840028, 0x74,     -1};
constexpr int32_t kLensStarEZModeControls[] = {0x7A007B, 0x7A007C, 0x7A007D, 0x7A007E, 0x7A007F,
                                               0x7A0080, 0x7A0081, 0x7A0082, 0x7A0083, 0x7A0084,
                                               0x7A0085, 0x7A0087, 0x840027, 0x840028, -1};
constexpr int32_t kDaZodoruzuEZModeControls[] = {0x7A0071, 0x7A0072, 0x7A0073, 0x7A0074, 0x7A0076, 0x7A0078,
                                                 0x7A0079, 0x840027, 0x840028, 0x74,     -1};
constexpr int32_t kZururivivaEZModeControls[] = {0x7A0068, 0x7A0069, 0x7A006A, 0x7A006E, 0x7A006F, 0x7A0070, 0x74, -1};
constexpr int32_t kRizuvArirovevEZModeControls[] = {0x7A00AC, 0x7A00AD, 0x7A00AE, 0x7A00AF, 0x7A00B1,
                                                    0x7A00B0, 0x7A00B2, 0x7A00B3, 0x7A00B4, 0x7A00B5,
                                                    0x840027, 0x840028, 0x74,     -1};

// Entry 0 stands for the input layer and is never used; entry 1 is the preset header.
constexpr int32_t kZodazozHistory[] = {0, 0x840013, 0, 1, 2, 3, 0, 4, 5};
// Every parameter under its current identifier.
constexpr int32_t kCurrentIdentifiers[] = {0};
constexpr int32_t kZidararaHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 0, 5, 0, 6};
constexpr int32_t kThreeDReliefHistory[] = {0, 0x840013, 0, 0,  0,  0,  0,  0,  0,  1,  0,  2,
                                            20, 3,       4, 5,  0,  6,  0,  7,  8,  9,  0,  10,
                                            0,  11,      12, 13, 14, 15, 16, 17, 18, 19};
constexpr int32_t kBurnFilmHistory[] = {0, 0x840013, 0, 1, 2, 3};
constexpr int32_t kEmbossHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 5};
constexpr int32_t kGlowHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 3,
                                    0, 4,        5, 6, 0, 7, 8, 9, 10, 11, 12, 13};
constexpr int32_t kFractalHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr int32_t kLensStarHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr int32_t kDaZodoruzuHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
constexpr int32_t kZururivivaHistory[] = {0, 0x840013, 0, 1, 2, 3};
constexpr int32_t kRizuvArirovevHistory[] = {0, 0x840013, 0, 1, 2, 3, 4};
// The brush row and the stroke sliders, then the paint style's rows after its group start.
constexpr int32_t kVuzoZezObsoleteHistory[] = {0, 0x840013, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 0, 0, 0};
// The bump rows from control 8, then the light rows; "Compare" keeps its identifiers.
constexpr int32_t kGlassObsoleteHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 9, 10, 13, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8};
// "Blob Layer", "Smoothness", "Boost Depth" and the light rows; "Channel", "Displacement" and
// "Cut Off" keep their identifiers.
constexpr int32_t kDuruzududoObsoleteHistory[] = {0, 0x840013, 1, 0, 2, 0, 0, 8, 3, 4, 5, 6, 7};

// "Lock Expand", "Mode" and "Tile Type".
constexpr uint32_t kZidararaSupervised[] = {0x7A0039, 0x7A003D, 0x7A003A};
// "Blur Type" and "Apply PixelChooser".
constexpr uint32_t kThreeDReliefSupervised[] = {0x7A0060, 0x7A0065};
// "Background" and "Apply PixelChooser".
constexpr uint32_t kEmbossSupervised[] = {0x7A0090, 0x7A0086};
// "Glow Colors" and "Glow Operation".
constexpr uint32_t kGlowSupervised[] = {0x7A0098, 0x7A0097};
// "Type" and "Color Palette".
constexpr uint32_t kFractalSupervised[] = {0x7A009F, 0x7A00A7};

// "Path Type", "Choose Path" and "Paint Action" of the glue strokes.
constexpr uint32_t kStrokePathSupervised[] = {0x7A0117, 0x7A0119, 0x870009};
// "Paint Action" of the obsolete glue, which has no path controls.
constexpr uint32_t kPaintActionSupervised[] = {0x870009};
constexpr FamilyTrackerTarget kGlassTargets[] = {{"Light Position", 0x840006}};
constexpr FamilyTrackerTarget kZodazozTargets[] = {{"Center", 0x7A0001}, {"Center 2", 0x7A0009}};
constexpr FamilyTrackerTarget kThreeDReliefTargets[] = {{"Spotlight A", 0x7A0049}, {"Spotlight B", 0x7A004F}};
constexpr FamilyTrackerTarget kBurnFilmTargets[] = {{"Center", 0x7A00B7}};
constexpr FamilyTrackerTarget kFractalTargets[] = {{"Center", 0x7A00A0}};
constexpr FamilyTrackerTarget kVuzoZezTargets[] = {{"Light Position", 0x840006}, {"Brush Position", 0x870001}};
constexpr FamilyTrackerTarget kDaZodoruzuTargets[] = {{"Sample A", 0x7A0074}, {"Sample B", 0x7A0076}};

constexpr uint32_t kOptions64 = 0x40, kOptions1344 = 0x540;

// The fields every member starts from; each row below names only what it changes.
constexpr Identity Member(int32_t id, const char* name, int nameString, int params, std::span<const int32_t> ez,
                          std::span<const int32_t> history) {
  Identity identity{};
  identity.id = id;
  identity.displayName = name;
  identity.presetTitle = name;
  identity.nameString = nameString;
  identity.paramCount = params;
  identity.outFlags = 0;
  identity.audioOutFlags = false;
  identity.compare = false;
  identity.showOverlayFlags = 0x02;
  identity.chooser = PCVariant::A;
  identity.chooserOptions = kOptions64;
  identity.trackerRows = true;
  identity.reactorSlots = 0;
  identity.rtLayers = 1;
  identity.preGeometrics = true;
  identity.fieldRenderDefault = 0;
  identity.fieldRenderPopupContent = 3;
  identity.ezModeControls = ez;
  identity.checkOutControls = kNoControls;
  identity.historicalIDs = history;
  identity.supervisesChooser = false;
  identity.supervisedControls = {};
  identity.trackerDrivesChooser = true;
  identity.trackerTargets = {};
  identity.chooserCenterID = 0;
  return identity;
}

// Uses audio: the Beat Reactor with `slots` apply slots.
constexpr Identity Audio(Identity identity, int slots) {
  identity.outFlags = kAudioOutFlags;
  identity.audioOutFlags = true;
  identity.reactorSlots = slots;
  return identity;
}

constexpr Identity WithCompare(Identity identity) {
  identity.compare = true;
  return identity;
}

constexpr Identity FieldRenderOn(Identity identity) {
  identity.fieldRenderDefault = 1;
  identity.fieldRenderPopupContent = 2;
  return identity;
}

// Two real-time layers and neither pre-geometrics answer.
constexpr Identity TwoLayers(Identity identity) {
  identity.rtLayers = 2;
  identity.preGeometrics = false;
  return identity;
}

constexpr Identity Supervising(Identity identity, std::span<const uint32_t> ids) {
  identity.supervisedControls = ids;
  return identity;
}

constexpr Identity Targets(Identity identity, std::span<const FamilyTrackerTarget> targets) {
  identity.trackerTargets = targets;
  return identity;
}

// Centred on its own point: the chooser offers "Distance to Effect Center" around it.
constexpr Identity Centred(Identity identity, uint32_t centerID) {
  identity.chooser = PCVariant::C;
  identity.chooserOptions = kOptions1344;
  identity.chooserCenterID = centerID;
  return identity;
}

constexpr Identity Zodazoz() {
  Identity identity =
      Targets(FieldRenderOn(Audio(Member(179, "KRV Zodazoz", 169, 161, kZodazozEZModeControls, kZodazozHistory), 3)),
              kZodazozTargets);
  identity.chooserOptions = 0;
  identity.preGeometrics = false;
  identity.supervisesChooser = true;
  return identity;
}

// On the plain shell: no chooser, tracker, overlay row or mix.
constexpr Identity Zidarara() {
  Identity identity = Supervising(
      FieldRenderOn(Member(187, "KRV Zidarara", 177, 15, kZidararaEZModeControls, kZidararaHistory)),
      kZidararaSupervised);
  identity.outFlags = 0x200;  // enlarges its output
  identity.showOverlayFlags = std::nullopt;
  identity.chooser = std::nullopt;
  identity.chooserOptions = 0;
  identity.trackerRows = false;
  identity.trackerDrivesChooser = false;
  return identity;
}

// Wide time input, output varying without a parameter change; projects store every
// parameter under its current identifier. The chooser supervises its own controls.
constexpr Identity VuzoZez() {
  Identity identity = Supervising(
      Targets(Member(200, "KRV Vuzo Zez", 190, 113, kNoControls, kCurrentIdentifiers), kVuzoZezTargets),
      kStrokePathSupervised);
  identity.outFlags = 0x6;
  identity.chooserOptions = 0;
  identity.supervisesChooser = true;
  return identity;
}

// The obsolete twin: marked obsolete to the host, no "Show Overlay Controls", the tracker's
// targets of the current filter although it shows no light controls.
constexpr Identity VuzoZezObsolete() {
  Identity identity = Supervising(
      Targets(Member(302, "KRV Vuzo Zez", 190, 87, kNoControls, kVuzoZezObsoleteHistory), kVuzoZezTargets),
      kPaintActionSupervised);
  identity.outFlags = 0x200006;
  identity.showOverlayFlags = std::nullopt;
  identity.chooserOptions = 0;
  identity.supervisesChooser = true;
  return identity;
}

// Projects store every parameter under its current identifier; the chooser supervises its own
// controls.
constexpr Identity Glass() {
  Identity identity = Supervising(
      Targets(WithCompare(Member(198, "KRV Glass", 188, 122, kNoControls, kCurrentIdentifiers)), kGlassTargets),
      kStrokePathSupervised);
  identity.outFlags = 0x4;
  identity.chooserOptions = 0;
  identity.supervisesChooser = true;
  return identity;
}

// The obsolete twin: marked obsolete to the host, no "Show Overlay Controls", supervised by the
// chooser alone.
constexpr Identity GlassObsolete() {
  Identity identity = Targets(WithCompare(Member(301, "KRV Glass", 188, 94, kNoControls, kGlassObsoleteHistory)),
                              kGlassTargets);
  identity.outFlags = 0x200004;
  identity.showOverlayFlags = std::nullopt;
  identity.chooserOptions = 0;
  identity.supervisesChooser = true;
  return identity;
}

// Projects store every parameter under its current identifier; the chooser supervises its own
// controls.
constexpr Identity Duruzududo() {
  Identity identity =
      Targets(WithCompare(Member(197, "KRV Duruzududo", 187, 105, kNoControls, kCurrentIdentifiers)), kGlassTargets);
  identity.outFlags = 0x4;
  identity.chooserOptions = 0;
  identity.supervisesChooser = true;
  return identity;
}

// The obsolete twin: marked obsolete to the host, neither "Compare" nor "Show Overlay
// Controls", supervised by the chooser alone.
constexpr Identity DuruzududoObsolete() {
  Identity identity =
      Targets(Member(299, "KRV Duruzududo", 187, 86, kNoControls, kDuruzududoObsoleteHistory), kGlassTargets);
  identity.outFlags = 0x200004;
  identity.showOverlayFlags = std::nullopt;
  identity.chooserOptions = 0;
  identity.supervisesChooser = true;
  return identity;
}

constexpr Identity DaZodoruzu() {
  Identity identity = Targets(
      TwoLayers(WithCompare(Member(277, "KRV Da. Zodoruzu", 270, 87, kDaZodoruzuEZModeControls, kDaZodoruzuHistory))),
      kDaZodoruzuTargets);
  identity.presetTitle = "KRV Da Zodoruzu";
  return identity;
}

constexpr Identity Zururiviva() {
  Identity identity =
      FieldRenderOn(Member(278, "KRV Zururiviva", 268, 78, kZururivivaEZModeControls, kZururivivaHistory));
  identity.outFlags = 0x80002;  // uses the shutter angle, wide time input
  identity.chooser = PCVariant::B;
  return identity;
}

// Built on first use: clang cannot fold rows holding an empty optional into constants.
std::span<const Identity> Table() {
  static const Identity kIdentities[] = {
      Zodazoz(),
      Zidarara(),
      VuzoZez(),
      Supervising(Targets(FieldRenderOn(WithCompare(Member(271, "KRV 3D Relief", 262, 106, kThreeDReliefEZModeControls,
                                                           kThreeDReliefHistory))),
                          kThreeDReliefTargets),
                  kThreeDReliefSupervised),
      Targets(TwoLayers(Centred(Member(272, "KRV Burn Film", 263, 79, kBurnFilmEZModeControls, kBurnFilmHistory),
                                0x7A00B7)),
              kBurnFilmTargets),
      Supervising(WithCompare(Member(273, "KRV Emboss", 264, 89, kEmbossEZModeControls, kEmbossHistory)),
                  kEmbossSupervised),
      Supervising(WithCompare(Audio(Member(274, "KRV Glow", 265, 162, kGlowEZModeControls, kGlowHistory), 3)),
                  kGlowSupervised),
      Supervising(Targets(TwoLayers(Centred(
                              Member(275, "KRV Fractal", 266, 85, kFractalEZModeControls, kFractalHistory), 0x7A00A0)),
                          kFractalTargets),
                  kFractalSupervised),
      FieldRenderOn(Member(276, "KRV Lens Star", 267, 84, kLensStarEZModeControls, kLensStarHistory)),
      DaZodoruzu(),
      Zururiviva(),
      Glass(),
      Duruzududo(),
      [] {
        Identity identity = Audio(
            Member(279, "KRV Rizuv Arirovev", 269, 125, kRizuvArirovevEZModeControls, kRizuvArirovevHistory), 1);
        identity.preGeometrics = false;
        return identity;
      }(),
      VuzoZezObsolete(),
      GlassObsolete(),
      DuruzududoObsolete(),
  };
  return kIdentities;
}

}  // namespace

std::span<const Identity> Identities() { return Table(); }

const Identity* FindIdentity(int32_t id) { return familyrows::Find<Identity>(Table(), id); }

FamilyIdentity FamilyIdentityOf(const Identity& identity) {
  FamilyIdentity family{};
  family.displayName = identity.displayName;
  family.category = kCategory;
  family.nameString = identity.nameString;
  family.thumbnailId = kThumbnailID;
  family.presetTitle = identity.presetTitle;
  family.historicalIDs = identity.historicalIDs;
  family.supervisesChooser = identity.supervisesChooser;
  family.supervisedControls = identity.supervisedControls;
  family.trackerDrivesChooser = identity.trackerDrivesChooser;
  return family;
}

}  // namespace stylizefamily
