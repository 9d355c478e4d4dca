#pragma once
// Where the suite keeps its preferences: $XDG_CONFIG_HOME/Tavrin, or ~/.config/Tavrin when
// the variable is unset or not absolute. Looked up on every call, never cached, so that tests
// can point it elsewhere.
#include <filesystem>

namespace prefs {

std::filesystem::path PreferencesFolder();

}  // namespace prefs
