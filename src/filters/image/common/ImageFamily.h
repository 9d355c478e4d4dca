// The seventeen filters of the "KRV Image" and "KRV Edges" categories (the image, edge and
// spot filters) as data: every constant a member answers the host with, the lists it names,
// the identifiers under which earlier versions stored its parameters and how its table is put
// together ("Compare", "Show Overlay Controls", the chooser's variant, the Beat Reactor).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "chooser/PixelChooserDescriptors.h"
#include "filters/common/FamilyFrame.h"

namespace imagefamily {

inline constexpr const char* kImageCategory = "KRV Image";
inline constexpr const char* kEdgesCategory = "KRV Edges";
inline constexpr int kThumbnailID = 9000;
// The host's float-colour-aware flag, in every member and build.
inline constexpr int32_t kOutFlags2 = 0x1000;
// The output changes over time without a parameter change.
inline constexpr int32_t kVariesOverTime = 4;
// Uses audio (dropped for Premiere Pro) and varies over time.
inline constexpr int32_t kAudioOutFlags = 0x100004;
// "Apply PixelChooser": how the chooser acts, in the members that offer the choice.
inline constexpr uint32_t kApplyPixelChooserID = 0x840026;

inline constexpr int32_t kVaviDededidezoID = 181;
inline constexpr int32_t kMinMaxID = 182;
inline constexpr int32_t kAlphaMapID = 250;
inline constexpr int32_t kChannelNoiseID = 251;
inline constexpr int32_t kCompositeID = 252;
inline constexpr int32_t kMedianID = 253;
inline constexpr int32_t kNoiseID = 254;
inline constexpr int32_t kSimpleWireRemovalID = 255;
inline constexpr int32_t kBurnEdgesID = 256;
inline constexpr int32_t kRazidiriRuzeID = 257;
inline constexpr int32_t kVeruzOrizID = 258;
inline constexpr int32_t kSparkleEdgesID = 259;
inline constexpr int32_t kVovaZizaID = 260;
inline constexpr int32_t kRuveVovudirID = 261;
inline constexpr int32_t kRivuDozidID = 262;
inline constexpr int32_t kRodeZadodoID = 263;
inline constexpr int32_t kWiggleEdgesID = 264;

struct Identity {
  int32_t id;
  const char* displayName;  // also the preset match name and the preset header's title
  const char* category;
  int nameString;   // entry of the filter-name string list
  int paramCount;   // rows of the table, input layer included
  int32_t outFlags;  // GetMyOutFlags, before the Beat Reactor's host rule where `audioOutFlags`
  bool audioOutFlags;
  bool compare;  // the "Compare" rows and HasSplitScreenAuto
  // Host flags of the "Show Overlay Controls" row before the own rows; none: no such row.
  std::optional<int64_t> showOverlayFlags;
  pixelchooser::PCVariant chooser;  // the chooser's rows
  uint32_t chooserOptions;          // the options word of the chooser's descriptions
  int reactorSlots;                 // apply slots of the Beat Reactor's rows; 0: none
  std::span<const int32_t> ezModeControls;    // ends with -1
  std::span<const int32_t> checkOutControls;  // ends with -1
  // By control number, entry 0 unused, entry 1 the preset header; 0: the row's own
  // identifier. Its length is the range of controls earlier versions stored.
  std::span<const int32_t> historicalIDs;
  std::span<const FamilyTrackerTarget> trackerTargets;  // the member's own "Apply" targets
  int fieldRenderDefault = 0;
  int fieldRenderPopupContent = 3;
  int rtLayers = 1;
  bool preGeometrics = true;  // false: both pre-geometrics answers false
  bool dropShadow = true;     // HasAVXDropShadow
  bool titleMatte = true;     // CanHaveTitleMatteControls
  bool renders16Bit = true;   // CanRenderIn16Bit
  bool smallNumberParams = false;  // ConvertsKRVSmallNumberParams
  bool supervisesAll = false;      // ReallySuperviseAllControls
  bool supervisesChooser = true;   // InitParamObjects has the chooser supervise its controls
};

// The seventeen members, in identifier order.
std::span<const Identity> Identities();
// The identity of a member; null outside the three categories.
const Identity* FindIdentity(int32_t id);

// The frame's answers of an identity.
FamilyIdentity FamilyIdentityOf(const Identity& identity);

}  // namespace imagefamily
