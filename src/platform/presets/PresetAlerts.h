// Where the preset formats' alerts go. The shell installs its alert sink; until it does they
// go to standard error, so no failure passes unseen.
#pragma once

#include <string>

namespace krv::presets {

using PresetAlertShower = void (*)(const std::string& text);
// Null goes back to standard error.
void SetPresetAlertShower(PresetAlertShower shower);
void ShowPresetAlertText(const std::string& text);

}  // namespace krv::presets
