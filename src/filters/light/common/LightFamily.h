// The members of the "KRV Light" family as data: every constant a filter answers the host
// with, the identifiers under which earlier versions stored its parameters and how its table
// and chooser are put together (variant and options word, the points its tracker drives, the
// point the chooser's "Distance to Effect Center" measures from).
#pragma once

#include <cstdint>
#include <span>

#include "chooser/PixelChooserDescriptors.h"
#include "filters/common/FamilyFrame.h"

namespace lightfamily {

inline constexpr const char* kCategory = "KRV Light";
// The host's float-colour-aware flag, in every member and build.
inline constexpr int32_t kOutFlags2 = 0x1000;

inline constexpr int32_t kVidarAdedoID = 243;
inline constexpr int32_t kLightBurstID = 244;
inline constexpr int32_t kLightRaysID = 245;
inline constexpr int32_t kLightSweepID = 246;
inline constexpr int32_t kVivuvOzireroID = 247;
inline constexpr int32_t kVivirAdidiID = 248;
inline constexpr int32_t kSpotlightID = 249;

struct Identity {
  int32_t id;
  const char* displayName;  // also the preset match name and the preset header's title
  int nameString;           // entry of the filter-name string list
  int paramCount;           // rows of the table, input layer included
  int32_t outFlags;
  pixelchooser::PCVariant chooser;  // the chooser's rows
  uint32_t chooserOptions;          // the options word of the chooser's descriptions
  // By control number, entry 0 unused, entry 1 the preset header; 0: the row's own identifier.
  std::span<const int32_t> historicalIDs;
  std::span<const FamilyTrackerTarget> trackerTargets;  // the member's own "Apply" targets
  uint32_t chooserCenterID;  // the point the chooser's region centres on; 0: the layer centre
  // The answers the shell's defaults give (no lists, no field rendering, one layer).
  std::span<const int32_t> ezModeControls = {};
  std::span<const int32_t> checkOutControls = {};
  int fieldRenderDefault = 0;
  int fieldRenderPopupContent = 3;
  int rtLayers = 1;
};

// The seven members, in identifier order.
std::span<const Identity> Identities();
// The identity of a member; null outside the family.
const Identity* FindIdentity(int32_t id);

// The frame's answers of an identity.
FamilyIdentity FamilyIdentityOf(const Identity& identity);

}  // namespace lightfamily
