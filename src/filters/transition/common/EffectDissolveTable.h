// The static parameter table of an effect dissolve, put together in the order they all keep:
// the input layer and the preset header, "Show Overlay Controls", the animation head (with
// "Filter Acceleration" or without it), the filter's own rows, "Dissolve Apply Mode" and
// "Dissolve Apply Mix", the extras group with further own rows and the filter's apply and mix
// rows where it has them, and the pixel chooser's block.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chooser/PixelChooserDescriptors.h"
#include "shell/params/ShellParamTypes.h"

namespace effectdissolve {

// The 27 items of the dissolves' apply-mode popups.
extern const char* const kApplyModeItems;
// The items of "Filter Image" ("Blur Image").
inline constexpr const char* kFilterImageItems = "Dissolve|Source Layer|Reveal Layer|Source and Reveal|Off";

struct DissolveTableLayout {
  const char* displayName = nullptr;
  // "Filter Image" and "Filter Delay" after the layer to reveal; Super Dissolve's head has neither.
  bool filterRows = true;
  // The head's last row, "Filter Acceleration"; Blur Dissolve's head stops before it.
  bool accelerationRow = true;
  const char* filterImageName = "Filter Image";
  const char* filterDelayName = "Filter Delay";
  std::span<const AEParamInfo> ownRows;  // between the head and the dissolve rows
  const char* dissolveModeName = "Dissolve Apply Mode";
  const char* dissolveMixName = "Dissolve Apply Mix";
  std::span<const AEParamInfo> dissolveRowsAfter;  // right after the dissolve rows
  bool extrasGroup = true;
  const char* extrasName = "Filter Extras";
  std::span<const AEParamInfo> extrasRows;  // the extras group's own rows, first in it
  // "Filter Apply Mode" and "Filter Apply Mix" after the extras' own rows, under these names.
  bool applyRows = false;
  const char* applyModeName = "Filter Apply Mode";
  const char* applyMixName = "Filter Apply Mix";
  // The mix with the original (0x74) as the extras group's last row.
  bool mixRow = false;
  const char* mixName = "Mix with Original";
  std::optional<pixelchooser::PCVariant> chooser = pixelchooser::PCVariant::A;  // none: no chooser rows
};

std::vector<AEParamInfo> BuildDissolveTable(const DissolveTableLayout& layout);

// The table of a member's layout, built on first use and kept.
template <const DissolveTableLayout& kLayout>
std::span<const AEParamInfo> DissolveTable() {
  static const std::vector<AEParamInfo> sTable = BuildDissolveTable(kLayout);
  return sTable;
}

// A row with flags 32 (starts collapsed) unless given.
constexpr AEParamInfo DissolveRow(uint32_t id, const char* name, int64_t count, const char* text = nullptr,
                                  int64_t flags = 0x20) {
  AEParamInfo row;
  row.mParamID = id;
  row.mFlags = flags;
  row.mNumber = count;
  row.mName = name;
  row.mText = text;
  return row;
}
// The number of items of a "|"-separated popup string: the number of "|" plus one.
constexpr int64_t PopupItemCount(const char* items) {
  int64_t count = 1;
  for (const char* c = items; *c != '\0'; ++c) count += *c == '|';
  return count;
}
// A popup row whose count is the number of its items.
constexpr AEParamInfo DissolvePopupRow(uint32_t id, const char* name, const char* items, int64_t flags = 0x20) {
  return DissolveRow(id, name, PopupItemCount(items), items, flags);
}

}  // namespace effectdissolve
