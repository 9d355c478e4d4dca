/*
 * Reads folder names and path kinds straight from the system, keeping no state between calls.
 */
#include "platform/files/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

std::optional<std::vector<std::string>> ListFolderSorted(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    // The name is copied at once, since the next readdir may overwrite the entry.
    names.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

PathKind GetPathKind(const std::string& path) {
  struct stat info;
  // A link whose target is missing fails here too and counts as not existing.
  if (::stat(path.c_str(), &info) != 0) return {};
  return {true, S_ISDIR(info.st_mode)};
}
