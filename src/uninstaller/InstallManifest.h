// The install manifest that `cmake --install` writes to <prefix>/lib/krv7/install-manifest.txt:
//
//   KRV7 install manifest 1
//   prefix /absolute/prefix
//   lib/krv7/libKRV7_Common_64_AE.so        one line per installed file and per directory the
//   ...                                     install created, relative to the prefix, in the
//   lib/krv7/install-manifest.txt           order installed; the manifest itself last
//
// The reader trusts nothing in it: any line out of shape refuses the whole manifest.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace uninstaller {

inline constexpr std::string_view kManifestFirstLine = "KRV7 install manifest 1";
inline constexpr std::string_view kManifestPrefixKey = "prefix ";
// Where the manifest lies below the prefix, and so the entry it lists for itself.
inline constexpr std::string_view kManifestEntry = "lib/krv7/install-manifest.txt";
inline constexpr size_t kMaxManifestBytes = size_t{1} << 20;
inline constexpr size_t kMaxManifestEntries = 65536;
inline constexpr size_t kMaxEntryBytes = 4095;

struct InstallManifest {
  std::string mPrefix;                // absolute, as the install wrote it
  std::vector<std::string> mEntries;  // relative paths, in the order installed
  std::vector<bool> mIsDirectory;     // per entry: another entry lies below it
};

// Reads a manifest from its bytes. `selfEntry` is the path the manifest must list for itself,
// as its last entry (a manifest cut short at a line end lacks it). On failure returns false
// and says why in `error`; `out` is then empty.
bool ReadInstallManifest(std::string_view bytes, std::string_view selfEntry, InstallManifest& out,
                         std::string& error);

// True for a relative path the uninstaller may act on: 1 to kMaxEntryBytes bytes, no leading
// '/', no empty, "." or ".." component, no control character.
bool IsSafeRelativePath(std::string_view path);

}  // namespace uninstaller
