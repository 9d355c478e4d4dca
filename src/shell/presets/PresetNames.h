// The name of the preset last loaded or saved, per header control of an effect instance
// (keyed by the header's host index), kept in the shell's part of the sequence data so it is
// saved with the project.
#pragma once

#include <cstdint>
#include <string>

class FilterShell;

namespace krv::presets {

inline constexpr const char* kDefaultPresetName = "Current";

// Key 0: the parameter the event being handled is about. An unknown key, or no instance
// data, gives "" (or "Current" with useDefault).
std::string GetCurrentPresetName(FilterShell& shell, uint32_t key, bool useDefault);
// Key 0: the event's parameter; nothing is stored without one or without instance data. An
// empty name stores "Current".
void SetCurrentPresetName(FilterShell& shell, uint32_t key, const std::string& name);
// Key 0 forgets every name, another key empties its name.
void ClearCurrentPresetName(FilterShell& shell, uint32_t key);

}  // namespace krv::presets
