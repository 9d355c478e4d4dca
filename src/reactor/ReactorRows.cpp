/*
 * Builds the parameter rows that the Beat Reactor adds to a filter's table, and the item text of
 * the popups that choose which parameter a slot drives. MakeAudioReactorRows pushes the rows in a
 * fixed order: the source and display controls, AddSlot's block for each slot, then the spectrum
 * and graph groups. Row fills one record, while Popup and Plain supply the number or flags their
 * kind shares. The apply popups' text arrives as an argument that ReactorApplyItems can build; its
 * mutex-guarded list store is the only state kept between calls.
 */
#include "reactor/ReactorRows.h"

#include <deque>
#include <mutex>
#include <string>

#include "reactor/ReactorParamIds.h"
#include "shell/controls/AEControl.h"

namespace GEN2 {

namespace {

constexpr int64_t kCannotVary = 0x02;
constexpr int64_t kCollapsed = 0x20;
constexpr int64_t kSupervise = 0x40;
constexpr int64_t kOldProjectValue = 0x80;

// Item order carries meaning: a popup reads as the zero-based position in its text, so "External
// File" is 1, matching kAudioSourceExternalFile. Reordering items has to go together with the
// constants in ReactorParamIds.h.
constexpr const char* kAudioSourceItems = "Host Layer|External File";
constexpr const char* kChannelItems = "Mixed|Left Only|Right Only";
constexpr const char* kShowGraphItems = "Yes|No|Only in Draft Mode|With Black Background";
constexpr const char* kEffectItems = "Replace Value|Add to Value|Subtract from Value";
// "Custom" has to stay first: the enabling code opens Output Min and Output Max when this popup
// reads 0.
constexpr const char* kOutputRangeItems =
    "Custom|0 to Current Value|Current Value to 0|0 to Max|Max to 0|Min to Max|Max to Min|Current Value to "
    "Max|Max to Current Value|Current Value to Min|Min to Current Value";
constexpr const char* kFalloffItems =
    "Unused (Immediate)|Linear|Quadratic Hard|Quadradic Soft|Sustain|Build Up to Max|Build Up Indefinitely";
constexpr const char* kSamplerItemsA = "Box Percentage|Max Frequency|Toggle ON/OFF";
// Repeats slot A's three items so that positions 0 to 2 mean the same in every slot; the added
// fourth item is position 3, kSamplerLinkToA.
constexpr const char* kSamplerItemsLinked =
    "Box Percentage|Max Frequency|Toggle ON/OFF|Link to Sampler from Apply Options A";
constexpr const char* kResolutionItems = "32|64|128|256|512|1028";

// Indexed by slot, so both arrays need an entry for every slot below kReactorMaxSlots.
constexpr const char* kApplyNames[] = {"Apply Parameter A", "Apply Parameter B", "Apply Parameter C"};
constexpr const char* kOptionsNames[] = {"Audio Apply Options A", "Audio Apply Options B", "Audio Apply Options C"};

AEParamInfo Row(uint32_t id, const char* name, int64_t flags, int64_t number, const char* items = nullptr) {
  AEParamInfo row;
  row.mParamID = id;
  row.mFlags = flags;
  row.mNumber = number;
  row.mName = name;
  row.mText = items;
  return row;
}

// Derives the row's number from the item text, so a longer list needs no second edit.
AEParamInfo Popup(uint32_t id, const char* name, int64_t flags, const char* items) {
  return Row(id, name, flags, NumMenuItems(items), items);
}

AEParamInfo Plain(uint32_t id, const char* name = "") { return Row(id, name, kCollapsed, 2); }

// Appends 13 rows for slot s, each identifier being its base plus s: slot B's falloff popup is
// 3091 + 1 = 3092. With lettered names s must be below 3, the length of the name arrays. The apply
// popup stands before the group start, outside the options it governs.
void AddSlot(std::vector<AEParamInfo>& rows, uint32_t s, bool oneSlot, const char* applyItems) {
  rows.push_back(Popup(kBRApplyParameter + s, oneSlot ? "Apply Parameter " : kApplyNames[s], kCannotVary | kSupervise,
                       applyItems));
  rows.push_back(Plain(kBRSlotGroupStart + s, oneSlot ? "Audio Apply Options " : kOptionsNames[s]));
  rows.push_back(Popup(kBREffectOnParameter + s, "Effect on Parameter", kCannotVary, kEffectItems));
  rows.push_back(Popup(kBROutputRange + s, "Output Range", kCannotVary, kOutputRangeItems));
  rows.push_back(Plain(kBROutputMin + s, "Output Min"));
  rows.push_back(Plain(kBROutputMax + s, "Output Max"));
  rows.push_back(Plain(kBRApplyStrength + s, "Apply Strength (%)"));
  rows.push_back(Popup(kBRFalloff + s, "Falloff", kCannotVary | kSupervise, kFalloffItems));
  rows.push_back(Plain(kBRFalloffTime + s, "Falloff Time (sec)"));
  rows.push_back(Popup(kBRSampler + s, "Sampler", kCannotVary, s == 0 ? kSamplerItemsA : kSamplerItemsLinked));
  rows.push_back(Plain(kBRSamplerCorner1 + s, "Sampler Corner 1"));
  rows.push_back(Plain(kBRSamplerCorner2 + s, "Sampler Corner 2"));
  rows.push_back(Plain(kBRSlotGroupEnd + s));
}

}  // namespace

// Names "Blur" and "Glow" give "Unused|Blur|Glow", so item 0 means no parameter and the first name
// is item 1. An equal list returns the text already stored, so repeated calls do not grow the
// store.
const char* ReactorApplyItems(std::initializer_list<const char*> reactiveNames) {
  std::string items = "Unused";
  for (const char* name : reactiveNames) items.append("|").append(name);
  static std::mutex sLock;
  static std::deque<std::string> sLists;  // a deque keeps every text in place
  // Covers both the search and the insertion; otherwise two threads could add the same list twice
  // or read the deque while it grows.
  const std::lock_guard<std::mutex> hold(sLock);
  for (const std::string& kept : sLists) {
    if (kept == items) return kept.c_str();
  }
  // The pointer leads into the stored string, so entries must not be changed or removed later.
  // Short texts can sit inside the string object itself, which is why the objects must not move
  // either.
  return sLists.emplace_back(std::move(items)).c_str();
}

// Eleven rows precede the slots and 18 follow them: 11 + 13 + 18 = 42 for one slot and 11 + 3 x 13
// + 18 = 68 for three. Adding a row here or in AddSlot means updating the header's totals.
std::vector<AEParamInfo> MakeAudioReactorRows(int slots, const char* applyItems) {
  const bool oneSlot = slots == 1;
  std::vector<AEParamInfo> rows;
  rows.reserve(oneSlot ? kReactorRowsOneSlot : kReactorRowsThreeSlots);
  rows.push_back(Row(kBREnable, "Enable Beat Reactor", kOldProjectValue, 0));
  rows.push_back(Plain(kBRGroupStart, "Beat Reactor"));
  rows.push_back(Plain(kBRPresetHeader, "Beat Reactor Preset"));
  rows.push_back(Popup(kBRAudioSource, "Audio Source", kCollapsed, kAudioSourceItems));
  rows.push_back(Row(kBRHostSoundLayer, "Host Sound Layer", kCollapsed | kSupervise, 0));
  rows.push_back(Row(kBRExternalFile, "External File", kCannotVary | kSupervise, 0));
  rows.push_back(Row(kBRWatchFolder, "Watch Folder", kCannotVary | kSupervise, 0));
  rows.push_back(Plain(kBRRerenderTrigger, "Hidden"));
  rows.push_back(Popup(kBRChannel, "Channel", kCannotVary, kChannelItems));
  rows.push_back(Plain(kBRDelay, "Delay (sec)"));
  rows.push_back(Popup(kBRShowGraph, "Show Graph", kCannotVary, kShowGraphItems));
  for (uint32_t s = 0; s < uint32_t(oneSlot ? 1 : kReactorMaxSlots); ++s) AddSlot(rows, s, oneSlot, applyItems);
  rows.push_back(Plain(kBRSpectrumGroupStart, "Audio Spectrum Options"));
  rows.push_back(Popup(kBRFrequencyResolution, "Freq Resolution", kCannotVary, kResolutionItems));
  rows.push_back(Plain(kBRScale, "Scale (%)"));
  rows.push_back(Plain(kBRSubBassGain, "Sub-Bass (%)"));
  rows.push_back(Plain(kBRBassGain, "Bass (%)"));
  rows.push_back(Plain(kBRMidRangeGain, "Mid-Range (%)"));
  rows.push_back(Plain(kBRTrebleGain, "Treble (%)"));
  rows.push_back(Plain(kBRLowCutoff, "Low Cutoff dB"));
  rows.push_back(Plain(kBRMinFrequency, "Min Freq (Hz)"));
  rows.push_back(Plain(kBRMaxFrequency, "Max Freq (Hz)"));
  // Uses Row directly because it combines kCannotVary with the flag and number that Plain gives.
  rows.push_back(Row(kBRSmoothness, "Smoothness (%)", kCannotVary | kCollapsed, 2));
  rows.push_back(Plain(kBRSpectrumGroupEnd));
  rows.push_back(Plain(kBRGraphGroupStart, "Audio Graph Options"));
  rows.push_back(Plain(kBRGraphOpacity, "Graph Opacity"));
  rows.push_back(Plain(kBRGraphTopLeft, "Graph Top Left Corner"));
  rows.push_back(Plain(kBRGraphBottomRight, "Graph Bottom Right Corner"));
  rows.push_back(Plain(kBRGraphGroupEnd));
  rows.push_back(Plain(kBRGroupEnd));
  return rows;
}

}  // namespace GEN2
