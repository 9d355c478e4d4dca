/*
 * Builds a popup menu from a folder's files and finds the file again from an item's tag. Tags come
 * from a running command number, and mFiles grows by one entry for each file or group title, so
 * position and tag stay in step. BuildMenu must therefore run before groups are added.
 */
#include "shell/presets/DirectoryListMenuHandler.h"

#include "platform/strings/StringLists.h"
#include "shell/common/HostIdentification.h"

namespace {
constexpr std::size_t kDoubleClickToSelectMessage = 103;
}  // namespace

CDirectoryListMenuHandler::CDirectoryListMenuHandler(const FileDescriptor& folder, const char* extension,
                                                     uint32_t fileType, CDirectoryIterator::IteratorType type)
    : mFolder(folder), mIteratorType(type), mHeaderItems(IsRunningFCP()) {
  // Guarantees at least one extension, which BuildMenuHandle takes with front().
  mExtensions.emplace_back(extension != nullptr ? extension : "");
  mFileTypes[mFileTypeCount++] = fileType;
}

bool CDirectoryListMenuHandler::AddFileExtension(const char* extension) {
  mExtensions.emplace_back(extension != nullptr ? extension : "");
  return true;
}

void CDirectoryListMenuHandler::BuildMenu() {
  InsertAtBeginning();
  BuildMenuHandle();
  InsertAtEnd();
}

void CDirectoryListMenuHandler::AddFilesOf(CDirectoryIterator& iterator, const std::string* title) {
  // Without a title there is nothing to wait for. Otherwise the title is added just before the
  // first accepted file, so an empty group leaves no trace.
  bool titled = title == nullptr;
  for (FileDescriptor entry; iterator.Next(entry);) {
    if (!entry.Exists() || !IsGoodFile(entry)) continue;
    if (!titled) {
      AddToMenu(*title, GenerateMenuCommand());
      // The title used up a tag, so it needs an entry too, or later tags would lead to the wrong
      // files.
      mFiles.push_back(nullptr);
      titled = true;
    }
    AddToMenu(entry.GetName(), GenerateMenuCommand());
    mFiles.push_back(std::make_unique<FileDescriptor>(entry));
  }
}

void CDirectoryListMenuHandler::BuildMenuHandle() {
  CDirectoryIterator iterator(mFolder, mIteratorType, mExtensions.front().c_str(), mFileTypes[0], 0, 0);
  for (size_t i = 1; i < mExtensions.size(); ++i) iterator.AddFileExtension(mExtensions[i].c_str());
  for (int i = 1; i < mFileTypeCount; ++i) iterator.AddFileType(mFileTypes[i]);
  // These two items take tags 1 and 2 but get no entry in mFiles, which GetFileForIndex makes up
  // for.
  if (mHeaderItems) {
    AddToMenu(std::string(ErrorStringRow(kDoubleClickToSelectMessage)), GenerateMenuCommand());
    AddToMenu("----------", GenerateMenuCommand());
  }
  AddFilesOf(iterator, nullptr);
}

void CDirectoryListMenuHandler::BuildMenuAddGroup(const char* extension, uint32_t fileType, const std::string& title) {
  CDirectoryIterator iterator(mFolder, mIteratorType, extension, fileType, 0, 0);
  AddFilesOf(iterator, &title);
}

void CDirectoryListMenuHandler::AddToMenu(const std::string& name, int32_t command) {
  mMenu.addItem(name, "").mTag = command;
}

const FileDescriptor* CDirectoryListMenuHandler::GetFileForIndex(int tag) const {
  // With header items the first file has tag 3, which becomes 1 and selects mFiles[0]; tags 1 and
  // 2 become -1 and 0 and give null.
  if (mHeaderItems) tag -= 2;
  if (tag <= 0 || static_cast<size_t>(tag) > mFiles.size()) return nullptr;
  return mFiles[static_cast<size_t>(tag) - 1].get();
}
