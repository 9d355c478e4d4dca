// The filters of the "KRV Time" category as data: the constants each answers the host with,
// the lists it names and the identifiers under which earlier versions stored its controls.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/FamilyFrame.h"

namespace timefamily {

inline constexpr const char* kCategory = "KRV Time";
inline constexpr int kThumbnailID = 9000;
// The host's float-colour-aware flag.
inline constexpr int32_t kOutFlags2 = 0x1000;
// Wide time input and the host's shutter angle.
inline constexpr int32_t kTimeBlurOutFlags = 0x80002;
// The output changes without a parameter change.
inline constexpr int32_t kNonParamVaryOutFlags = 0x4;

inline constexpr int32_t kDedirOridizIzadID = 290;
inline constexpr int32_t kZavoZoderID = 291;
inline constexpr int32_t kZavoZoderFXID = 292;
inline constexpr int32_t kRuvoZizeID = 293;

// The time filters' own parameters.
inline constexpr uint32_t kForwardStepsID = 0x940005;
inline constexpr uint32_t kBackwardStepsID = 0x940006;
inline constexpr uint32_t kFrameRateID = 0x940007;
inline constexpr uint32_t kGeometricMotionBlurID = 0x940008;
inline constexpr uint32_t kMotionblurLevelsID = 0x940009;
inline constexpr uint32_t kOverrideHostShutterID = 0x94000A;
inline constexpr uint32_t kShutterAngleID = 0x7A0070;
inline constexpr uint32_t kBufferTransferID = 0x940001;
inline constexpr uint32_t kBufferOpacityID = 0x940002;
inline constexpr uint32_t kClearBufferID = 0x940003;
inline constexpr uint32_t kInstanceID = 0x940004;

// "Geometric Motion Blur" items as they reach the key frame.
enum GeometricMotionBlur : uint32_t { kCompensate = 0, kSwitchedOff = 1, kPreferenceSettings = 2 };

struct Identity {
  int32_t id;
  const char* displayName;  // also the preset match name and the preset header's title
  int nameString;           // entry of the filter-name string list
  int paramCount;           // rows of the table, input layer included
  int32_t outFlags;
  int32_t outFlags2;
  bool showOverlayRow;      // "Show Overlay Controls" before the own rows
  bool preGeometrics;       // false: both pre-geometrics answers false; true: the shell's
  std::span<const int32_t> ezModeControls;    // ends with -1; empty: none
  std::span<const int32_t> checkOutControls;  // ends with -1
  // By control number, entry 0 unused; an entry above 0 is stored instead of the identifier.
  std::span<const int32_t> historicalIDs;
  // The two sliders the composition-window handles edit: red at 15 degrees, blue at -15;
  // 0: no handles.
  uint32_t redHandleID = 0;
  uint32_t blueHandleID = 0;
  int fieldRenderDefault = 0;
  int fieldRenderPopupContent = 3;
  int rtLayers = 1;
};

// The identity of a time filter; null outside the family.
const Identity* FindIdentity(int32_t id);

// The frame's answers of an identity.
FamilyIdentity FamilyIdentityOf(const Identity& identity);

}  // namespace timefamily
