/*
 * Lists a folder once, then hands out matching entries one per call to Next. Subfolders are walked
 * by a nested iterator with one level less of depth, which is drained before the parent moves on.
 * Entry kinds are looked up during the walk, not at listing time.
 */
#include "platform/files/DirectoryIterator.h"

#include "platform/files/FolderListing.h"

CDirectoryIterator::CDirectoryIterator(const FileDescriptor& folder, IteratorType type,
                                       const char* extension, uint32_t fileType, int32_t depth,
                                       uint8_t flag)
    : mType(type), mFolder(folder), mFlag(flag), mDepth(depth) {
  // Must come before the extension and type are added, because it clears both lists.
  Initialize();
  if (extension != nullptr) AddFileExtension(extension);
  AddFileType(fileType);
}

CDirectoryIterator::~CDirectoryIterator() = default;

void CDirectoryIterator::Initialize() {
  mExtensions.clear();
  mFileTypeCount = 0;
  mSubIterator.reset();
  mEntries.clear();
  mNextEntry = 0;
  if (!mFolder.IsValid()) return;
  if (auto names = ListFolderSorted(mFolder.GetFullPath())) mEntries = std::move(*names);
}

bool CDirectoryIterator::AddFileExtension(const char* extension) {
  mExtensions.emplace_back(extension != nullptr ? extension : "");
  return true;
}

bool CDirectoryIterator::AddFileType(uint32_t fileType) {
  if (mFileTypeCount >= kMaxFileTypes) return false;
  mFileTypes[mFileTypeCount++] = fileType;
  return true;
}

bool CDirectoryIterator::CheckFile(const FileDescriptor* file) const {
  if (file == nullptr) return false;
  // The cut means ".kvpx" matches a listed ".kvp", while a listed extension longer than four
  // characters never matches.
  const std::string extension = file->GetExtension().substr(0, 4);
  for (const std::string& listed : mExtensions) {
    if (extension == listed) return true;
  }
  return false;
}

std::unique_ptr<CDirectoryIterator> CDirectoryIterator::MakeSubIterator(const std::string& path) const {
  FileDescriptor folder;
  folder.SetName(path);
  auto sub = std::make_unique<CDirectoryIterator>(folder, mType, nullptr, 0, mDepth - 1, mFlag);
  sub->mExtensions = mExtensions;
  std::copy(mFileTypes, mFileTypes + mFileTypeCount, sub->mFileTypes);
  // Overwrites the count, because the constructor has already added the type code 0 passed above.
  sub->mFileTypeCount = mFileTypeCount;
  return sub;
}

bool CDirectoryIterator::Next(FileDescriptor& out) {
  if (mSubIterator) {
    if (mSubIterator->Next(out)) return true;
    mSubIterator.reset();
  }
  while (mNextEntry < mEntries.size()) {
    // The index moves on before any test, so a skipped entry is not visited again.
    const std::string path = mFolder.GetFullPath() + "/" + mEntries[mNextEntry++];
    const PathKind kind = GetPathKind(path);
    // An entry gone by now, or a link to nothing, is passed over; the walk goes on.
    if (!kind.exists) continue;
    FileDescriptor entry;
    entry.SetName(path);
    bool matches;
    switch (mType) {
      case kFilesWithExtensionDeep: matches = !kind.isFolder && CheckFile(&entry); break;
      case kFolders: matches = kind.isFolder; break;
      case kFoldersAndFilesWithExtension: matches = kind.isFolder || CheckFile(&entry); break;
      case kAllFiles: matches = !kind.isFolder; break;
      default: matches = false; break;
    }
    if (!matches) {
      // This type searches folders without delivering them. With depth 1, files in a direct
      // subfolder are found, but folders inside it are not entered.
      if (mType == kFilesWithExtensionDeep && kind.isFolder && mDepth >= 1) {
        mSubIterator = MakeSubIterator(path);
        if (mSubIterator->Next(out)) return true;
        mSubIterator.reset();
      }
      continue;
    }
    out.SetName(path);
    // The folder itself is delivered first; its contents follow on the next calls.
    if (kind.isFolder && mDepth > 0) mSubIterator = MakeSubIterator(path);
    return true;
  }
  out.Clear();
  return false;
}
