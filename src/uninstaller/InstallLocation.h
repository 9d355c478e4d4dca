// Finds and opens an install: the manifest at ../lib/krv7/install-manifest.txt from the running
// program (or the file given), read through the bounds-checked reader, and the prefix two
// levels above it, which must be the very folder the manifest's prefix line names.
#pragma once

#include <string>

#include "uninstaller/InstallManifest.h"

namespace uninstaller {

struct InstallLocation {
  std::string mManifestPath;  // absolute
  std::string mPrefixPath;    // two levels above the manifest
  std::string mSelfEntry;     // the manifest's path below the prefix
  int mPrefixFd = -1;         // owned; CloseInstall closes it
  InstallManifest mManifest;
};

// The manifest beside the running program's install: ../lib/krv7/install-manifest.txt from
// its own executable. Empty when /proc/self/exe cannot be read.
std::string DefaultManifestPath();

// Reads `manifestPath` and opens its prefix. False with the reason when the manifest is
// missing, damaged or belongs to another place; nothing is opened then.
bool OpenInstall(const std::string& manifestPath, InstallLocation& out, std::string& error);
void CloseInstall(InstallLocation& install);

}  // namespace uninstaller
