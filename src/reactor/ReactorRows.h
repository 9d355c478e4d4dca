// The Beat Reactor group's rows of a filter's static parameter table. They end the table,
// after the pixel chooser's rows, and are the same in every filter except the items of the
// "Apply Parameter" popups (the filter's reactive parameters) and the number of apply slots.
#pragma once

#include <initializer_list>
#include <vector>

#include "shell/params/ShellParamTypes.h"

namespace GEN2 {

// Rows of a three-slot group and of a one-slot group.
inline constexpr int kReactorRowsThreeSlots = 68;
inline constexpr int kReactorRowsOneSlot = 42;

// The "Apply Parameter" item list: "Unused", then the names of the filter's reactive
// parameters in the order of its s_ReactiveParamArray (entry k names item k). The text lives
// as long as the process.
const char* ReactorApplyItems(std::initializer_list<const char*> reactiveNames);

// The group's rows for 1 or 3 apply slots (any other count is taken as 3). A one-slot group
// names its slot's two rows without a letter and with a trailing blank.
std::vector<AEParamInfo> MakeAudioReactorRows(int slots, const char* applyItems);

}  // namespace GEN2
