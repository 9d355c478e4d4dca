#include "platform/prefs/PreferencesFolder.h"

#include <pwd.h>
#include <unistd.h>

#include "platform/files/FileDescriptor.h"

namespace prefs {

std::filesystem::path PreferencesFolder() {
  FileDescriptor folder;
  folder.FindImportantFile(FileDescriptor::kPreferencesFolder, nullptr, nullptr);
  if (folder.IsValid()) return folder.GetFullPath();
  // Neither XDG_CONFIG_HOME nor HOME is usable: the account's home folder from the system.
  const passwd* entry = getpwuid(getuid());
  const std::filesystem::path home = entry && entry->pw_dir ? entry->pw_dir : "/";
  return home / ".config" / "Tavrin";
}

}  // namespace prefs
