// The identities of the "KRV Color Correction" family as data: the constants each filter
// answers the host with. The identifiers the frame places or reads are the shared ones
// (filters/common/SharedParamIds.h).
#pragma once

#include <cstdint>
#include <span>

namespace colorfamily {

inline constexpr const char* kCategory = "KRV Color Correction";
inline constexpr int kThumbnailID = 9000;

// The host's float-colour-aware flag, answered by the current filters.
inline constexpr int32_t kOutFlags2Current = 0x1000;
// The host's obsolete-effect flag of the twins.
inline constexpr int32_t kOutFlagObsolete = 0x200000;
// Description type of a slider shown as a percentage (the twins' mix parameters).
inline constexpr uint8_t kParamTypePercentSlider = 39;

struct Identity {
  int32_t id;
  const char* displayName;     // also the preset match name
  int nameString;              // entry of the filter-name string list
  const char* presetTitle;     // the preset header's title
  int paramCount;              // rows of the table, input layer included
  int32_t outFlags;
  std::span<const int32_t> ezModeControls;   // ends with -1
  std::span<const int32_t> checkOutControls; // ends with -1
  bool smallNumbers;           // stored small identifiers are looked up again
  bool obsolete;
  bool audio;
};

// The identity of a filter of the family; null outside it or for one not built yet.
const Identity* FindIdentity(int32_t id);

}  // namespace colorfamily
