#pragma once

#include <optional>
#include <string>
#include <vector>

// The names in a folder ("." and ".." left out), sorted by their bytes so that every walk of
// the same folder gives the same order; nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> ListFolderSorted(const std::string& folder);

// Whether something exists at the path and, following links, whether it is a folder.
struct PathKind {
  bool exists = false;
  bool isFolder = false;
};
PathKind GetPathKind(const std::string& path);
