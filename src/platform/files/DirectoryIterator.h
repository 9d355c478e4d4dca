#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FileDescriptor.h"

// Walks the entries of one folder in name order, optionally descending into subfolders,
// delivering those that match the iterator type and the listed extensions.
class CDirectoryIterator {
 public:
  enum IteratorType : int32_t {
    kFilesWithExtensionDeep = 0,  // files with a listed extension; subfolders searched
    kFolders = 1,
    kFoldersAndFilesWithExtension = 2,
    kAllFiles = 3,
  };
  static constexpr int kMaxFileTypes = 10;

  CDirectoryIterator(const FileDescriptor& folder, IteratorType type, const char* extension,
                     uint32_t fileType, int32_t depth, uint8_t flag);
  ~CDirectoryIterator();
  CDirectoryIterator(const CDirectoryIterator&) = delete;
  CDirectoryIterator& operator=(const CDirectoryIterator&) = delete;

  // Empties the extensions and type codes and lists the folder again. A folder without a
  // path, or one that cannot be listed, gives no entries.
  void Initialize();
  // Appends an extension, dot included (".kvp"); returns true.
  bool AddFileExtension(const char* extension);
  // Keeps a type code when fewer than kMaxFileTypes are kept; returns whether it did.
  bool AddFileType(uint32_t fileType);
  // Whether the first four characters of the file's extension equal a listed extension.
  bool CheckFile(const FileDescriptor* file) const;
  // The next matching entry into out and true; at the end an empty out and false.
  bool Next(FileDescriptor& out);

 private:
  std::unique_ptr<CDirectoryIterator> MakeSubIterator(const std::string& path) const;

  IteratorType mType;
  FileDescriptor mFolder;
  std::vector<std::string> mExtensions;
  uint32_t mFileTypes[kMaxFileTypes] = {};
  int mFileTypeCount = 0;
  uint8_t mFlag;
  int32_t mDepth;
  std::unique_ptr<CDirectoryIterator> mSubIterator;
  std::vector<std::string> mEntries;
  size_t mNextEntry = 0;
};
