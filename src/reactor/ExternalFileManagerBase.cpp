#include "reactor/ExternalFileManagerBase.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/FolderListing.h"
#include "platform/files/PascalString.h"
#include "platform/prefs/AEUserPrefsXML.h"

namespace {

std::string sGlobalSessionPrefWatchFolderPath;
bool sGlobalSessionPrefWatchFolderPathInit = false;

// Depth-first search for an entry named exactly `name`, entries of a folder before its
// sub-folders, `depth` counting the base as 1. Unlike the shared search, a folder that cannot
// be listed is passed over: one unreadable sub-folder must not fail the render.
bool SearchSkippingUnreadable(const std::string& folder, const std::string& name, int depth,
                              std::string& found) {
  const auto entries = ListFolderSorted(folder);
  if (!entries) return false;
  for (const std::string& entry : *entries) {
    if (entry == name) {
      found = folder + "/" + entry;
      return true;
    }
  }
  if (depth >= ExternalFileManagerBase::kRelinkDepthLimit) return false;
  for (const std::string& entry : *entries) {
    const std::string path = folder + "/" + entry;
    if (GetPathKind(path).isFolder && SearchSkippingUnreadable(path, name, depth + 1, found)) return true;
  }
  return false;
}

}  // namespace

void ExternalFileManagerBase::GetWatchFolderPath(std::string& path) {
  if (!sGlobalSessionPrefWatchFolderPathInit) {
    try {
      std::string value;
      bool found = false;
      AEUserPrefsXML().ReadPreference(kWatchFolderPreference, value, found);
      sGlobalSessionPrefWatchFolderPath = found ? value : std::string();
      sGlobalSessionPrefWatchFolderPathInit = true;
    } catch (...) {
      // Unreadable preferences: no watch folder now, try again next time.
      path.clear();
      return;
    }
  }
  path = sGlobalSessionPrefWatchFolderPath;
}

void ExternalFileManagerBase::SetWatchFolderPath(const std::string& path) {
  sGlobalSessionPrefWatchFolderPath = path;
  sGlobalSessionPrefWatchFolderPathInit = true;
  try {
    AEUserPrefsXML().WritePreference(kWatchFolderPreference, path.c_str());
  } catch (...) {
    // The folder still holds for this session; only its memory across restarts is lost.
  }
}

void ExternalFileManagerBase::ForgetWatchFolderForTesting() {
  sGlobalSessionPrefWatchFolderPath.clear();
  sGlobalSessionPrefWatchFolderPathInit = false;
}

int32_t ExternalFileManagerBase::SanityCheckAndReLinkFilePath(FileDescriptor& file, bool relinkAllowed) {
  if (!file.IsValid() || file.GetFullPath().empty()) return kQTWarningNoFile;
  if (file.Exists()) return kQTWarningNone;
  if (relinkAllowed) {
    std::string folder;
    GetWatchFolderPath(folder);
    if (!folder.empty() && GetPathKind(folder).isFolder) {
      std::string found;
      if (SearchSkippingUnreadable(folder, file.GetName(), 1, found)) file.SetName(found);
    }
  }
  return file.Exists() ? kQTWarningNone : kQTWarningNotFound;
}

std::string ExternalFileManagerBase::WrapPathText(std::string text) {
  constexpr size_t kLine = 65;
  const size_t breaks = text.size() / kLine;
  for (size_t k = 0; k < breaks; ++k) text.insert(kLine + (kLine + 1) * k, 1, '\n');
  return text;
}

void ExternalFileManagerBase::GetExternalFilePathPreppedForCustomUIDisplay(const FileDescriptor* file,
                                                                           StringPtr text) {
  if (file == nullptr || !file->IsValid() || file->GetFullPath().empty()) {
    SetPascal(text, "Select File...");
    return;
  }
  // No file-manager display names here: the path's last component stands for the file.
  SetPascal(text, file->GetName());
}

void ExternalFileManagerBase::GetWatchFolderPathPreppedForCustomUIDisplay(StringPtr text) {
  std::string folder;
  GetWatchFolderPath(folder);
  SetPascal(text, folder.empty() ? std::string("Select Folder...") : folder);
}
