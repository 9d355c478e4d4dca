/*
 * Builds the family's constant table at compile time and hands it out whole or by identifier. A
 * row starts as the common defaults from Member and passes through small modifiers, each of which
 * changes a few fields of its own copy and returns it. The modifiers nested around one row touch
 * different fields, so their nesting order does not matter. The control lists and histories are
 * static arrays because the rows hold only spans over them.
 */
#include "filters/threed/common/ThreeDFamily.h"

#include "filters/common/FamilyRows.h"

namespace threedfamily {

namespace {

// An empty list still needs its terminator: a reader that walks to -1 stops at the first entry.
constexpr int32_t kNoControls[] = {-1};

// Identifiers have a meaning only within one member. 0x8E0081, for instance, is "Position X" in
// the Cylinder's rows but the tracked "Offset" of the Sphere.
constexpr int32_t kAdvanced3DEZModeControls[] = {0x8E00A6, 0x8E00A8, 0x8E0081, 0x8E0082, 0x8E008C, 0x8E008D,
                                                 0x8E007E, 0x8E007F, 0x8E0080, 0x8E006E, 0x8E006F, 0x8E00A9,
                                                 0x8E0070, 0x8E0071, 0x84000C, 0x84000D, 0x84000E, 0x8E0072,
                                                 0x7B001E, 0x7A0070, 0x8E0074, -1};
constexpr int32_t kCylinderEZModeControls[] = {0x8E008B, 0x8E0081, 0x8E0082, 0x8E008C, 0x8E008D, 0x8E007E,
                                               0x8E007F, 0x8E0080, 0x8E006E, 0x8E006F, 0x8E0070, 0x8E0071,
                                               0x84000C, 0x84000D, 0x84000E, 0x8E0072, -1};
constexpr int32_t kSimpleShadowEZModeControls[] = {0x8E008F, 0x8E0090, 0x8E0091, 0x8E0092,
                                                   0x8E0093, 0x8E0094, 0x8E0095, 0x8E0096, -1};
constexpr int32_t kSphereEZModeControls[] = {0x8E007E, 0x8E007F, 0x8E0080, 0x8E0079, 0x8E0081,
                                             0x8E006F, 0x8E0070, 0x8E0071, 0x84000C, 0x84000D,
                                             0x84000E, 0x8E0072, 0x8E007A, 0x8E007B, -1};
constexpr int32_t kSuperShadowEZModeControls[] = {0x8E008F, 0x8E0097, 0x8E0098, 0x8E0099, 0x8E009B,
                                                  0x8E009D, 0x8E009F, 0x8E0090, 0x8E0091, 0x8E0092,
                                                  0x8E0093, 0x8E0094, 0x8E0095, 0x8E00A0, 0x8E0096, -1};
constexpr int32_t kPageTurnEZModeControls[] = {0x8E0083, 0x8E0085, 0x8E0086, 0x8E0087, 0x8E0088,
                                               0x8E0089, 0x8E006F, 0x8E008A, -1};

// Entry 0 stands for the input layer and is never used; entry 1 is the preset header.
constexpr int32_t kAdvanced3DHistory[] = {0, 0x840013, 0, 2,  3,  4,  5,  6,  0,  7,  8, 9,
                                          10, 11,      12, 0, 13, 14, 15, 16, 17, 18};
// The index is the current control number and the value the identifier stored by earlier versions.
// "Radius" is control 3 and was stored as 2; "Offset" is control 7 and has 0, so it goes by its
// own identifier; "Rotation X" is control 8 and was stored as 6. A row inserted among the filter's
// own rows shifts every later index, so this list has to change with it.
constexpr int32_t kCylinderHistory[] = {0, 0x840013, 0, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr int32_t kSimpleShadowHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int32_t kSphereHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr int32_t kSuperShadowHistory[] = {0,  0x840013, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                           10, 11,       12, 13, 14, 0,  15, 16, 17, 18, 0,  19};
constexpr int32_t kPageTurnHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6, 7};

// The fields every member starts from; each row below names only what it changes.
constexpr Identity Member(int32_t id, const char* name, int nameString, int params, int32_t outFlags,
                          std::span<const int32_t> ez, std::span<const int32_t> history) {
  // Value-initialised, so a field added to Identity without a line here reads as zero, false or an
  // empty span in all rows.
  Identity identity{};
  identity.id = id;
  identity.displayName = name;
  identity.nameString = nameString;
  identity.paramCount = params;
  identity.outFlags = outFlags;
  identity.fieldRenderDefault = 0;
  identity.fieldRenderPopupContent = 3;
  identity.transparentDest = true;
  identity.rtLayers = 1;
  identity.geometrics = true;
  identity.dropShadow = true;
  // -1 means there is no legacy sequence data; a length of 0 would be a different answer.
  identity.legacySeqDataLength = -1;
  identity.canReadVersion1 = true;
  identity.hasChooser = false;
  identity.trackerItem = nullptr;
  identity.trackerTarget = 0;
  identity.ezModeControls = ez;
  identity.checkOutControls = kNoControls;
  identity.historicalIDs = history;
  return identity;
}

// On the chooser's base with a tracker that drives `target`.
constexpr Identity Tracked(Identity identity, const char* item, uint32_t target) {
  // The three fields belong together: hasChooser also decides whether BuildTable adds the
  // tracker's rows and which base class the frame's assertion accepts, while a null item would
  // leave the tracker without a target.
  identity.hasChooser = true;
  identity.trackerItem = item;
  identity.trackerTarget = target;
  return identity;
}

// Used for Advanced 3D, Cylinder and Sphere; a false here clears both of the geometrics answers,
// not just the first.
constexpr Identity NoGeometrics(Identity identity) {
  identity.geometrics = false;
  return identity;
}

constexpr Identity Advanced3D() {
  Identity identity = NoGeometrics(
      Member(kAdvanced3DID, "KRV Advanced 3D", 256, 25, 0x80002, kAdvanced3DEZModeControls, kAdvanced3DHistory));
  identity.rtLayers = 2;
  // The one member with a legacy length, and the one that refuses version 1 data.
  identity.legacySeqDataLength = 36;
  identity.canReadVersion1 = false;
  return identity;
}

// The shadows enlarge their output and lay the layer over its shadow themselves.
constexpr Identity Shadow(Identity identity) {
  identity.fieldRenderDefault = 1;
  identity.fieldRenderPopupContent = 2;
  identity.transparentDest = false;
  identity.dropShadow = false;
  return identity;
}

constexpr Identity PageTurn() {
  // The target 0x8E0083 is the member's own point and also heads its control list above. The item
  // text and the identifier are separate literals, so they have to be kept in step by hand.
  Identity identity = Tracked(
      Member(kPageTurnID, "KRV Page Turn", 279, 48, 0, kPageTurnEZModeControls, kPageTurnHistory),
      "Fold Edge Position", 0x8E0083);
  identity.rtLayers = 3;
  return identity;
}

// The parameter counts are written by hand and include the input layer. The Cylinder's 56 is 19
// rows up to its first tracker row plus 37 from there on; Page Turn's 48 is 11 plus the same 37.
// Adding or removing an own row therefore means changing the count here, the history and the first
// tracker row in ThreeDTrackerRows.h. The rows stay in ascending identifier order, as the header
// promises.
constexpr Identity kIdentities[] = {
    Advanced3D(),
    NoGeometrics(Tracked(Member(kCylinderID, "KRV Cylinder", 257, 56, 0, kCylinderEZModeControls, kCylinderHistory),
                         "Offset", 0x8E008D)),
    Shadow(Member(kSimpleShadowID, "KRV Simple Shadow", 258, 11, 0x200, kSimpleShadowEZModeControls,
                  kSimpleShadowHistory)),
    NoGeometrics(Tracked(Member(kSphereID, "KRV Sphere", 259, 56, 0x40, kSphereEZModeControls, kSphereHistory),
                         "Offset", 0x8E0081)),
    Shadow(Member(kSuperShadowID, "KRV Super Shadow", 260, 24, 0x204, kSuperShadowEZModeControls,
                  kSuperShadowHistory)),
    PageTurn(),
};

}  // namespace

std::span<const Identity> Identities() { return kIdentities; }

// An identifier between the members' own, such as 270, gives null, so callers need to handle that
// before reading a field.
const Identity* FindIdentity(int32_t id) { return familyrows::Find<Identity>(kIdentities, id); }

}  // namespace threedfamily
