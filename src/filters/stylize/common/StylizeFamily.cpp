#include "filters/stylize/common/StylizeFamily.h"

namespace stylizefamily {

namespace {

using pixelchooser::PCVariant;

constexpr int32_t kNoControls[] = {-1};

constexpr int32_t kGlowEZModeControls[] = {0x7A0092, 0x7A0093, 0x7A00AB, 0x7A0094, 0x84002C, 0x7A0095,
                                           0x7A0096, 0x7A0097, 0x840028, 0x7A0098, 0x7A0099, 0x7A009A,
                                           0x7A009B, 0x7A009C, 0x7A009D, 0x7A009E, 0x74,     -1};

// Entry 0 stands for the input layer and is never used; entry 1 is the preset header.
constexpr int32_t kGlowHistory[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 3,
                                    0, 4,        5, 6, 0, 7, 8, 9, 10, 11, 12, 13};

// "Glow Colors" and "Glow Operation".
constexpr uint32_t kGlowSupervised[] = {0x7A0098, 0x7A0097};

// The fields every member starts from; each row below names only what it changes.
constexpr Identity Member(int32_t id, const char* name, int nameString, int params, std::span<const int32_t> ez) {
  Identity identity{};
  identity.id = id;
  identity.displayName = name;
  identity.nameString = nameString;
  identity.paramCount = params;
  identity.outFlags = 0;
  identity.audioOutFlags = false;
  identity.compare = false;
  identity.showOverlayFlags = 0x02;
  identity.chooser = PCVariant::A;
  identity.chooserOptions = 0x40;
  identity.trackerRows = true;
  identity.reactorSlots = 0;
  identity.rtLayers = 1;
  identity.preGeometrics = true;
  identity.fieldRenderDefault = 0;
  identity.fieldRenderPopupContent = 3;
  identity.ezModeControls = ez;
  identity.checkOutControls = kNoControls;
  identity.historicalIDs = {};
  identity.supervisesChooser = true;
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

constexpr Identity Glow() {
  Identity identity = WithCompare(Audio(Member(274, "KRV Glow", 265, 162, kGlowEZModeControls), 3));
  identity.historicalIDs = kGlowHistory;
  // Only its own two popups are supervised.
  identity.supervisesChooser = false;
  identity.supervisedControls = kGlowSupervised;
  return identity;
}

constexpr Identity kIdentities[] = {
    Glow(),
};

}  // namespace

std::span<const Identity> Identities() { return kIdentities; }

const Identity* FindIdentity(int32_t id) {
  for (const Identity& identity : kIdentities)
    if (identity.id == id) return &identity;
  return nullptr;
}

FamilyIdentity FamilyIdentityOf(const Identity& identity) {
  FamilyIdentity family{};
  family.displayName = identity.displayName;
  family.category = kCategory;
  family.nameString = identity.nameString;
  family.thumbnailId = kThumbnailID;
  family.presetTitle = identity.displayName;
  family.historicalIDs = identity.historicalIDs;
  family.supervisesChooser = identity.supervisesChooser;
  family.supervisedControls = identity.supervisedControls;
  family.trackerDrivesChooser = identity.trackerDrivesChooser;
  return family;
}

}  // namespace stylizefamily
