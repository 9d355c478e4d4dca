// The menu of a preset header's popup: the preset files of one folder, one item per file in
// the folder's listing order, each item's tag leading back to its file; further groups of
// files follow under a title item.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/TVQMenu.h"
#include "platform/files/DirectoryIterator.h"
#include "platform/files/FileDescriptor.h"

class CMenuHandler {
 public:
  virtual ~CMenuHandler() = default;
  virtual void BuildMenu() = 0;
  virtual void InsertAtBeginning() {}
  virtual void InsertAtEnd() {}
  // The next command number, used as the next item's tag.
  virtual int32_t GenerateMenuCommand() { return mCommand++; }

 protected:
  int32_t mCommand = 1;
};

class CDirectoryListMenuHandler : public CMenuHandler {
 public:
  static constexpr int kMaxFileTypes = 10;

  CDirectoryListMenuHandler(const FileDescriptor& folder, const char* extension, uint32_t fileType,
                            CDirectoryIterator::IteratorType type);

  // Under Final Cut Pro two fixed items first, then the folder's files.
  void BuildMenu() override;
  // The files of one more extension after a title item; a group without files adds nothing.
  virtual void BuildMenuAddGroup(const char* extension, uint32_t fileType, const std::string& title);
  virtual int32_t GetCommandCount() const { return static_cast<int32_t>(mFiles.size()); }
  virtual void BuildMenuHandle();
  virtual bool IsGoodFile(const FileDescriptor&) { return true; }
  virtual void AddToMenu(const std::string& name, int32_t command);

  bool AddFileExtension(const char* extension);
  // The file of an item's tag; null for a header item, a group title or a tag outside.
  const FileDescriptor* GetFileForIndex(int tag) const;
  TVQMenu* GetMenu() { return &mMenu; }

 private:
  void AddFilesOf(CDirectoryIterator& iterator, const std::string* title);

  TVQMenu mMenu{"PresetMenu"};
  FileDescriptor mFolder;
  std::vector<std::unique_ptr<FileDescriptor>> mFiles;  // null entries for group titles
  std::vector<std::string> mExtensions;
  uint32_t mFileTypes[kMaxFileTypes] = {};
  int mFileTypeCount = 0;
  CDirectoryIterator::IteratorType mIteratorType;
  bool mHeaderItems;
};
