// The suite's well-known folders on Linux. Application Support becomes the user's XDG data
// folder and the Preferences folder the XDG configuration folder, each with the maker's
// folder "Tavrin"; the presets live in the data folder's Tavrin/KRV Presets 7. Read-only
// resources installed system-wide (language pack, interface pictures, help documents) are
// also looked for in the XDG data folders of the system.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/DataFolders.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/MacRomanText.h"

namespace {

// An XDG variable counts only when it is set and absolute; otherwise HOME plus the default.
std::optional<std::string> XdgFolder(const char* variable, const char* defaultUnderHome) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return std::string(value);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return std::string(home) + "/" + defaultUnderHome;
}

// The folders appended to the base for each kind.
const char* FoldersOfKind(int kind) {
  switch (kind) {
    case FileDescriptor::kMakerFolder:
    case FileDescriptor::kLanguagePackFolder: return "/Tavrin";
    case FileDescriptor::kLibFolder: return "/Tavrin/Lib";
    case FileDescriptor::kBitDepthSupportFolder: return "/Tavrin/Lib/KRV7BitDepthSupport";
    case FileDescriptor::kDocumentationFolder: return "/Tavrin/KRV AE 7/Documentation";
    case FileDescriptor::kPreferencesFolder: return "/Tavrin";
    case FileDescriptor::kPresetsFolder: return "/Tavrin/KRV Presets 7";
    case FileDescriptor::kFxPlugFolder: return "/Plug-Ins/FxPlug";
    default: return "";
  }
}

bool IsInstalledResource(int kind) {
  return kind == FileDescriptor::kLanguagePackFolder ||
         kind == FileDescriptor::kBitDepthSupportFolder ||
         kind == FileDescriptor::kDocumentationFolder;
}

}  // namespace

std::vector<std::string> SystemDataFolders() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  const std::string list = (value != nullptr && value[0] != '\0') ? value : "/usr/local/share:/usr/share";
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= list.size()) {
    size_t colon = list.find(':', start);
    if (colon == std::string::npos) colon = list.size();
    const std::string folder = list.substr(start, colon - start);
    if (!folder.empty() && folder[0] == '/') folders.push_back(folder);
    start = colon + 1;
  }
  return folders;
}

bool FileDescriptor::FindImportantFile(TVQFolderType kind, const char* subfolder, const char* name,
                                       bool) {
  const std::optional<std::string> base =
      kind == kPreferencesFolder ? XdgFolder("XDG_CONFIG_HOME", ".config")
                                 : XdgFolder("XDG_DATA_HOME", ".local/share");
  if (!base) return false;

  std::string tail = FoldersOfKind(kind);
  if (subfolder != nullptr) tail += std::string("/") + subfolder;
  if (name != nullptr) tail += std::string("/") + name;

  SetFullPath(*base + tail);
  if (Exists() || !IsInstalledResource(kind)) return Exists();
  // The user's own copy wins; else the first system-wide installation.
  for (const std::string& folder : SystemDataFolders()) {
    FileDescriptor installed;
    installed.SetFullPath(folder + tail);
    if (installed.Exists()) {
      SetName(installed.GetFullPath());
      return true;
    }
  }
  return false;
}
