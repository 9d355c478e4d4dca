/*
 * Walks a folder tree depth first and points the result at the first entry whose name matches byte
 * for byte. Each level lists its folder in sorted order and calls itself for subfolders; a listing
 * failure at any level reached ends the whole search with an exception.
 */
#include "platform/files/FileDescriptor.h"
#include "platform/files/FolderListing.h"
#include "platform/files/PascalString.h"

namespace {

const char kSearchException[] = "Exception: SearchForFileRecursive";

}  // namespace

bool FileDescriptor::SearchForFileRecursive(FileDescriptor& result, const FileDescriptor& base,
                                            const std::string&, ConstStringPtr name, int depth,
                                            int maxDepth) {
  if (depth > maxDepth) return false;
  if (!base.IsValid()) throw FileSystemException(kSearchException, "basePath is null, parameter error?");
  const std::string& basePath = base.GetFullPath();
  const auto entries = ListFolderSorted(basePath);
  if (!entries) {
    throw FileSystemException(kSearchException,
                              "NSFileManager::contentsOfDirectoryAtPath returned an error");
  }
  const std::string_view wanted = PascalView(name);
  for (const std::string& entry : *entries) {
    const std::string path = basePath + "/" + entry;
    // The name is tested before descending, and a subfolder is finished before its next sibling:
    // looking for "b", "a/b" is found ahead of a "b" beside "a".
    if (entry == wanted) {
      result.SetName(path);
      return true;
    }
    // Folders at maxDepth are listed but not entered.
    if (depth < maxDepth && GetPathKind(path).isFolder) {
      FileDescriptor folder;
      folder.SetName(path);
      if (SearchForFileRecursive(result, folder, std::string(), name, depth + 1, maxDepth)) return true;
    }
  }
  return false;
}
