#include "platform/prefs/PreferencesFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace prefs {
namespace {

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

}  // namespace

std::filesystem::path PreferencesFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base = config && config[0] == '/' ? std::filesystem::path(config) : HomeFolder() / ".config";
  return base / "Tavrin";
}

}  // namespace prefs
