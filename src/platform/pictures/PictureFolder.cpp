/*
 * Finds the folder pictures are read from by listing candidates in order of preference and
 * returning the first that holds the name map file. A candidate without the map just passes the
 * search on to the next. Nothing is remembered between calls, so each one reads the environment
 * and checks the disk again.
 */
#include "platform/pictures/PictureFolder.h"

#include <dlfcn.h>

#include <cstdlib>
#include <vector>

#include "platform/files/FileDescriptor.h"
#include "platform/files/RegularFile.h"
#include "platform/pictures/PictureNameMap.h"

namespace {

// The folder of the shared object (or program) this function was linked into.
std::optional<std::string> FolderOfThisModule() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FolderOfThisModule), &info) == 0 || info.dli_fname == nullptr) {
    return std::nullopt;
  }
  const std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  // A relative path would depend on the current directory, so it is refused; /a/b/mod.so gives
  // /a/b.
  if (slash == std::string::npos || path[0] != '/') return std::nullopt;
  return path.substr(0, slash);
}

bool HoldsNameMap(const std::string& folder) {
  FileDescriptor map;
  map.SetName(folder + "/" + kPictureNameMapFile);
  return map.Exists() && !map.IsDirectory();
}

}  // namespace

std::string PictureResourcesIn(const std::string& folder) {
  return folder + "/" + kPictureBundleName + "/Contents/Resources";
}

std::optional<std::string> FindPictureResources() {
  std::vector<std::string> candidates;
  const char* overridden = std::getenv("KRV_RESOURCE_DIR");
  // The override names the resources folder itself, so no bundle path is appended to it.
  if (overridden != nullptr && overridden[0] == '/') candidates.emplace_back(overridden);
  if (const std::optional<std::string> module = FolderOfThisModule()) candidates.push_back(PictureResourcesIn(*module));
  FileDescriptor bundle;
  if (bundle.FindImportantFile(FileDescriptor::kBitDepthSupportFolder, nullptr, kPictureBundleName)) {
    candidates.push_back(bundle.GetFullPath() + "/Contents/Resources");
  }
  for (const std::string& folder : candidates) {
    if (HoldsNameMap(folder)) return folder;
  }
  return std::nullopt;
}
