/*
 * Builds the Compare group's parameter rows at compile time and hands them out as a read-only
 * view, with Row filling the fields each entry needs.
 */
#include "ui/CompareParamInfo.h"

#include "shell/params/ShellParamTypes.h"
#include "shell/render/SplitScreenFilter.h"

namespace compare {

namespace {

constexpr AEParamInfo Row(uint32_t id, const char* name, int64_t flags, int64_t number, const char* text = nullptr,
                          bool layerDefault = false) {
  AEParamInfo entry;
  entry.mParamID = id;
  entry.mFlags = flags;
  entry.mNumber = number;
  entry.mName = name;
  entry.mText = text;
  entry.mHasDefault = layerDefault ? 1 : 0;
  return entry;
}

// Row order is the table order, with the group's start first and its end last. The mode row's 5
// equals the number of choices in its text.
constexpr AEParamInfo kRows[kParamInfoCount] = {
    Row(kGroupStartID, "Compare", 0x20, 0),
    Row(kModeID, "Compare Mode", 0x02, 5, "Off|Side By Side|Compare|Compare with Below|Compare with Layer"),
    Row(kWipeID, "Wipe/Slide", 0x02, 1),
    Row(kRightOffsetID, "Right Offset", 0x02, 1),
    // The layer defaults to none (layer 0).
    Row(kHostLayerID, "Host Layer", 0x20, 0, nullptr, true),
    Row(kGroupEndID, "", 0x20, 0),
};

}  // namespace

// The span refers to static storage, so it stays valid and nothing is copied.
std::span<const AEParamInfo> CompareParamInfo() { return kRows; }

}  // namespace compare
