// Removes what an install manifest lists, from a descriptor of the prefix. Every path is
// resolved one component at a time (openat with O_DIRECTORY | O_NOFOLLOW), so a symbolic link
// anywhere on a listed path is never followed: a listed file that is now a link is removed as
// the link; a folder on the way that is now a link stops that entry, which is reported.
// Files go first in the order listed, the manifest itself last of them and only when nothing
// failed (a later run can then finish the job); then the listed folders that are empty by
// then, deepest first. Nothing is removed recursively.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "uninstaller/InstallManifest.h"

namespace uninstaller {

// kDryRun resolves every path for real and records what it would do; kRemove removes.
enum class RemovalMode { kDryRun, kRemove };

enum class Outcome {
  kRemoved,       // removed (kRemove)
  kWouldRemove,   // present and removable (kDryRun; a folder: when empty by then)
  kAlreadyGone,   // the entry, or a folder on its way, no longer exists
  kKeptNotEmpty,  // a listed folder that still holds something not listed
  kKept,          // the manifest itself, kept because another entry failed
  kFailed,        // could not be removed, or is no longer what was installed; see mWhy
};

struct EntryOutcome {
  std::string mEntry;
  bool mIsDirectory = false;
  Outcome mOutcome = Outcome::kFailed;
  std::string mWhy;
};

struct RemovalReport {
  std::vector<EntryOutcome> mOutcomes;  // files in the order handled, then folders
  size_t mFailures = 0;
  size_t Count(Outcome outcome, bool directories) const;
};

// `selfEntry` is the manifest's own entry (InstallManifest.h).
RemovalReport RunRemoval(int prefixFd, const InstallManifest& manifest, const std::string& selfEntry,
                         RemovalMode mode);

}  // namespace uninstaller
