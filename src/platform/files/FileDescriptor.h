#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "aesdk/mac_types.h"

class FileOpen;
class Stream;

// Raised by folder searches that cannot list a folder: name is the operation, reason says why.
class FileSystemException : public std::runtime_error {
 public:
  FileSystemException(std::string name, const std::string& reason)
      : std::runtime_error(reason), mName(std::move(name)) {}
  const std::string& GetName() const { return mName; }

 private:
  std::string mName;
};

// One file or folder of the local file system, named by its full path (UTF-8 bytes), with a
// stored form for records. Paths are kept whole: nothing opens a file by a shortened path.
class FileDescriptor {
 public:
  // The suite's well-known folders (FindImportantFile).
  enum TVQFolderType : int32_t {
    kMakerFolder = 0,
    kLanguagePackFolder = 1,
    kLibFolder = 2,
    kBitDepthSupportFolder = 3,
    kDocumentationFolder = 4,
    kPreferencesFolder = 5,
    kPresetsFolder = 6,
    kFxPlugFolder = 7,
  };

  // The classic location of older records; copied along, read by nothing.
  struct LegacyLocation {
    int16_t volume = 0;
    int32_t folderId = 0;
    Str63 name = {};
  };

  FileDescriptor() = default;
  // The text is taken as UTF-8, or as Mac OS Roman when it is not valid UTF-8.
  explicit FileDescriptor(const char* text);
  // Copies keep the legacy location and take the source's path when it has one (a source
  // without a path leaves the target's path as it was); the data block is never copied.
  FileDescriptor(const FileDescriptor& other);
  FileDescriptor& operator=(const FileDescriptor& other);
  ~FileDescriptor() = default;

  // Sets the path exactly as given (file-system bytes) and looks it up.
  void SetName(std::string_view path);
  // Sets the path from text taken as UTF-8, else Mac OS Roman.
  void SetFullPath(std::string_view text);
  // Back to an empty descriptor: no path, no data block.
  void Clear();

  bool IsValid() const { return mPath.has_value(); }
  // The path, or an empty string when there is none.
  const std::string& GetFullPath() const;
  // The path into the string; leaves it untouched when there is none.
  void GetFullPath(std::string& path) const;
  // The path as a Pascal string for display, cut to 254 bytes. Never open a file by it.
  void GetFullPath(StringPtr pascalPath) const;
  // The path a file is opened by; false (errno ENAMETOOLONG or EINVAL) when there is none,
  // when it holds a NUL or when it is too long for the system.
  bool GetPreparedPath(std::string& path) const;

  // The last component: after the last "/", then the last ":", then the last "\".
  std::string GetName() const;
  void GetName(StringPtr pascalName) const;
  // From the last "." of the whole path, dot included ("" without a dot).
  std::string GetExtension() const;
  void GetExtension(StringPtr pascalExtension) const;
  // The full path when the descriptor carries an older record's data block, else "".
  void GetPath(StringPtr pascalPath) const;

  bool Exists(bool = false) const;
  bool ExistsExplicitLocalPath(bool = false) const { return Exists(); }
  // Whether the path named a folder when it was set.
  bool IsDirectory() const { return mIsDirectory; }
  // Seconds since 1 January 1904 UTC, low 32 bits; 0xFFFFFFFF when it cannot be read.
  uint32_t GetModDate() const;
  uint32_t GetCreator() const { return 0; }
  uint32_t GetType() const { return 0; }

  bool HasDataBlock() const { return !mDataBlock.empty(); }
  const std::vector<uint8_t>& GetDataBlock() const { return mDataBlock; }
  const LegacyLocation& GetLegacyLocation() const { return mLegacy; }

  // Makes the file object refer to this file; false for a folder (nothing changes) or when
  // the file does not exist.
  bool Open(FileOpen& file) const;

  // Points the descriptor at a well-known place; returns whether something exists there.
  // Leaves the descriptor unchanged and returns false when the base folder cannot be found.
  bool FindImportantFile(TVQFolderType kind, const char* subfolder, const char* name,
                         bool flag = false);

  // Searches the tree under base for an entry named name (Pascal), entries before
  // subfolders, to maxDepth levels. Throws FileSystemException when a folder cannot be listed.
  static bool SearchForFileRecursive(FileDescriptor& result, const FileDescriptor& base,
                                     const std::string& unused, ConstStringPtr name, int depth,
                                     int maxDepth);

  // Cleans a Pascal file name in place for other file systems; returns whether anything was
  // replaced. "/" and NUL are always replaced and "." and ".." never survive, so a cleaned
  // name stays one component inside its folder.
  static bool MakeFilenameXPlatformFriendly(StringPtr name, char replacement);

  bool operator==(const FileDescriptor& other) const {
    return mPath.has_value() && other.mPath.has_value() && *mPath == *other.mPath;
  }

 private:
  friend Stream& operator>>(Stream& stream, FileDescriptor& descriptor);

  void LookUp();

  std::vector<uint8_t> mDataBlock;
  LegacyLocation mLegacy;
  std::optional<std::string> mPath;
  bool mExists = false;
  bool mIsDirectory = false;
};

// Stored form: 16-bit tag 0x5001, 32-bit length, the path's bytes (big-endian).
Stream& operator<<(Stream& stream, const FileDescriptor& descriptor);
// Reads the stored form and its older versions. Lengths are checked against the bytes that
// remain; a record that cannot be read leaves the descriptor as it was and a nonzero error
// word. Records that name no path (a negative length, kinds without one) keep the old path.
Stream& operator>>(Stream& stream, FileDescriptor& descriptor);
