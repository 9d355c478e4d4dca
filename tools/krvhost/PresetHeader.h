// Presets load and save through the suite's own commands, as a person uses them: krvhost
// clicks a button of the whole-filter preset header and answers the panels the click opens.
#pragma once

#include <string>

#include "src/shell/presets/PresetHeaderLayout.h"
#include "tools/krvhost/ConsoleUi.h"
#include "tools/krvhost/Session.h"

namespace krvhost {

// The whole-filter header's host index: the filters register it right after the input.
inline constexpr PF_ParamIndex kPresetHeaderIndex = 1;

// The out flags the press and release answered; Failure (filter) when an event failed.
PF_OutFlags ClickPresetHeader(Session& session, const presetheader::ButtonPlace& button);

// Clicks Load with the open panel answered by file (and a load-options panel by its
// defaults). Failure: input when the file is unreadable or the suite refused it (its alerts
// shown), filter when the header never asked for a file.
void LoadPreset(Session& session, ConsoleUi& ui, const std::string& file);

// Clicks Save with the kind panel answered animated or static and the save panel by file.
// Failure: output for the suite's alerts (a write that failed) or no file after the click,
// filter when the header never asked for a file.
void SavePreset(Session& session, ConsoleUi& ui, const std::string& file, bool animated);

} // namespace krvhost
