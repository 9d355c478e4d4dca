// The members of the "KRV Stylize" family as data: every constant a filter answers the host
// with, the lists it names, the identifiers under which earlier versions stored its
// parameters and how its frame and table are put together (chooser variant and options
// word, "Compare", tracker targets, Beat Reactor slots). Nothing here needs the chooser's
// base, so a member on the plain shell answers from the same rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "chooser/PixelChooserDescriptors.h"
#include "filters/common/FamilyFrame.h"

namespace stylizefamily {

inline constexpr const char* kCategory = "KRV Stylize";
inline constexpr int kThumbnailID = 9000;
// The host's float-colour-aware flag, in every member and build.
inline constexpr int32_t kOutFlags2 = 0x1000;
// Uses audio (dropped for Premiere Pro) and output varies without a parameter change.
inline constexpr int32_t kAudioOutFlags = 0x100004;
// "Apply PixelChooser": how the chooser acts, in the members that offer the choice.
inline constexpr uint32_t kApplyPixelChooserID = 0x840026;

struct Identity {
  int32_t id;
  const char* displayName;  // also the preset match name and table row 1's name
  const char* presetTitle;  // the preset header control's title
  int nameString;           // entry of the filter-name string list
  int paramCount;           // rows of the table, input layer included
  int32_t outFlags;         // before the Beat Reactor's host rule for the members with `audioOutFlags`
  bool audioOutFlags;       // out flags through the Beat Reactor's host rule
  bool compare;             // the "Compare" group (HasSplitScreenAuto)
  // Host flags of the "Show Overlay Controls" row before the own rows; none: no such row.
  std::optional<int64_t> showOverlayFlags;
  // The chooser's rows and base; none for the member on the plain shell.
  std::optional<pixelchooser::PCVariant> chooser;
  uint32_t chooserOptions;  // the options word of the chooser's descriptions
  bool trackerRows;
  int reactorSlots;         // apply slots of the Beat Reactor's rows: 0 (none), 1 or 3
  int rtLayers;
  bool preGeometrics;       // false: both pre-geometrics answers false
  int fieldRenderDefault;
  int fieldRenderPopupContent;
  std::span<const int32_t> ezModeControls;    // ends with -1
  std::span<const int32_t> checkOutControls;  // ends with -1
  // By control number, entry 0 unused, entry 1 the preset header; empty: the rows' own
  // identifiers.
  std::span<const int32_t> historicalIDs;
  bool supervisesChooser;                       // the chooser supervises its own controls
  std::span<const uint32_t> supervisedControls;  // the member's own supervised controls
  bool trackerDrivesChooser;                    // the tracker's "Apply" offers "PixelChooser"
  std::span<const FamilyTrackerTarget> trackerTargets;  // the member's own "Apply" targets
  uint32_t chooserCenterID;  // the point the chooser's point-centred region uses; 0: the layer centre
};

// The members with their rows, in identifier order.
std::span<const Identity> Identities();
// The identity of a member; null outside the family or for a member without its row yet.
const Identity* FindIdentity(int32_t id);

// The frame's answers of an identity.
FamilyIdentity FamilyIdentityOf(const Identity& identity);

}  // namespace stylizefamily
