// The identities of the "KRV Perspective" family as data: every constant a filter answers the
// host with, the lists it names, the stored identifiers of earlier versions and the point its
// tracker drives.
#pragma once

#include <cstdint>
#include <span>

namespace threedfamily {

inline constexpr const char* kCategory = "KRV Perspective";
inline constexpr int kThumbnailID = 9000;
// The host's float-colour-aware flag.
inline constexpr int32_t kOutFlags2 = 0x1000;

inline constexpr int32_t kAdvanced3DID = 265;
inline constexpr int32_t kCylinderID = 266;
inline constexpr int32_t kSimpleShadowID = 267;
inline constexpr int32_t kSphereID = 268;
inline constexpr int32_t kSuperShadowID = 269;
inline constexpr int32_t kPageTurnID = 288;

struct Identity {
  int32_t id;
  const char* displayName;  // also the preset match name and the preset header's title
  int nameString;           // entry of the filter-name string list
  int paramCount;           // rows of the table, input layer included
  int32_t outFlags;
  int fieldRenderDefault;
  int fieldRenderPopupContent;
  bool transparentDest;
  int rtLayers;
  bool geometrics;   // the first geometrics answer; false clears both
  bool dropShadow;
  int legacySeqDataLength;  // -1: none
  bool canReadVersion1;
  // Over the chooser's base (with the tracker); otherwise over the plain shell.
  bool hasChooser;
  const char* trackerItem;  // the "Apply" item of the point the tracker drives; null: none
  uint32_t trackerTarget;
  std::span<const int32_t> ezModeControls;    // ends with -1
  std::span<const int32_t> checkOutControls;  // ends with -1
  // By control number, entry 0 unused, 0 the row's own identifier.
  std::span<const int32_t> historicalIDs;
};

// All six members, in identifier order.
std::span<const Identity> Identities();
// The identity of a member; null outside the family.
const Identity* FindIdentity(int32_t id);

}  // namespace threedfamily
