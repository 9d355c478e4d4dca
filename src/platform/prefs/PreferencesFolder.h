#pragma once
// Where the suite keeps its preferences: the well-known preferences folder
// ($XDG_CONFIG_HOME/Tavrin, or ~/.config/Tavrin). Looked up on every call, never cached, so
// that tests can point it elsewhere.
#include <filesystem>

namespace prefs {

std::filesystem::path PreferencesFolder();

}  // namespace prefs
