/*
 * Keeps one optional path and answers questions about it, either from the text alone or by asking
 * the file system. Changes of path go through SetName, which stores the bytes and calls LookUp to
 * refresh the cached flags. Code that touches the disk first passes the path through
 * GetPreparedPath, which refuses unusable paths and sets errno.
 */
#include "platform/files/FileDescriptor.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "platform/files/MacRomanText.h"
#include "platform/files/PascalString.h"

namespace {

// Seconds from 1 January 1904 to 1 January 1970.
constexpr int64_t kSecondsFrom1904To1970 = 2082844800;

// Gives GetFullPath something that outlives the call to refer to when there is no path.
const std::string kNoPath;

}  // namespace

FileDescriptor::FileDescriptor(const char* text) {
  if (text != nullptr) SetFullPath(text);
}

FileDescriptor::FileDescriptor(const FileDescriptor& other) : mLegacy(other.mLegacy) {
  // Going through SetName asks the file system again, so the copy's flags describe the present
  // state and not the source's older lookup.
  if (other.mPath) SetName(*other.mPath);
}

FileDescriptor& FileDescriptor::operator=(const FileDescriptor& other) {
  if (this != &other) {
    mLegacy = other.mLegacy;
    if (other.mPath) SetName(*other.mPath);
  }
  return *this;
}

void FileDescriptor::SetName(std::string_view path) {
  // The temporary string is complete before the assignment, so the argument may be a view into
  // mPath itself.
  mPath = std::string(path);
  LookUp();
}

void FileDescriptor::SetFullPath(std::string_view text) { SetName(Utf8OrMacRomanToUtf8(text)); }

void FileDescriptor::Clear() {
  mPath.reset();
  mDataBlock.clear();
  mExists = false;
  mIsDirectory = false;
}

void FileDescriptor::LookUp() {
  // Both flags are cleared first, so a refused path or a failed stat leaves them false. They are a
  // snapshot: later changes on disk show only in Exists, which calls stat anew.
  mExists = false;
  mIsDirectory = false;
  std::string path;
  struct stat info;
  if (GetPreparedPath(path) && ::stat(path.c_str(), &info) == 0) {
    mExists = true;
    mIsDirectory = S_ISDIR(info.st_mode);
  }
}

const std::string& FileDescriptor::GetFullPath() const { return mPath ? *mPath : kNoPath; }

void FileDescriptor::GetFullPath(std::string& path) const {
  if (mPath) path = *mPath;
}

void FileDescriptor::GetFullPath(StringPtr pascalPath) const {
  SetPascal(pascalPath, GetFullPath(), 254);
}

bool FileDescriptor::GetPreparedPath(std::string& path) const {
  // A NUL inside the path would end it early at c_str() and name a different file.
  if (!mPath || mPath->empty() || mPath->find('\0') != std::string::npos) {
    errno = EINVAL;
    return false;
  }
  // Refuse what the system would refuse rather than open something else.
  bool tooLong = mPath->size() >= PATH_MAX;
  size_t componentStart = 0;
  // The bound is inclusive so that the last component, which has no slash after it, is measured
  // too. For "/ab/c" the lengths are 0, 2 and 1, and the start then moves to 6, past the size of
  // 5.
  while (!tooLong && componentStart <= mPath->size()) {
    size_t slash = mPath->find('/', componentStart);
    if (slash == std::string::npos) slash = mPath->size();
    tooLong = slash - componentStart > NAME_MAX;
    componentStart = slash + 1;
  }
  if (tooLong) {
    errno = ENAMETOOLONG;
    return false;
  }
  path = *mPath;
  return true;
}

std::string FileDescriptor::GetName() const {
  std::string_view name = GetFullPath();
  // Each separator is looked for in what the previous one left: "/a/b:c\d" becomes "b:c\d", then
  // "c\d", then "d". A path ending in a separator gives an empty name.
  for (char separator : {'/', ':', '\\'}) {
    const size_t last = name.rfind(separator);
    if (last != std::string_view::npos) name.remove_prefix(last + 1);
  }
  return std::string(name);
}

void FileDescriptor::GetName(StringPtr pascalName) const { SetPascal(pascalName, GetName()); }

std::string FileDescriptor::GetExtension() const {
  const std::string& path = GetFullPath();
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

void FileDescriptor::GetExtension(StringPtr pascalExtension) const {
  SetPascal(pascalExtension, GetExtension());
}

void FileDescriptor::GetPath(StringPtr pascalPath) const {
  SetPascal(pascalPath, HasDataBlock() ? std::string_view(GetFullPath()) : std::string_view());
}

bool FileDescriptor::Exists(bool) const {
  std::string path;
  struct stat info;
  return GetPreparedPath(path) && ::stat(path.c_str(), &info) == 0;
}

uint32_t FileDescriptor::GetModDate() const {
  std::string path;
  struct stat info;
  if (!GetPreparedPath(path) || ::stat(path.c_str(), &info) != 0) return 0xFFFFFFFFu;
  // The sum is made in 64 bits and then cut to 32: a Unix time of 0 gives 2082844800.
  return static_cast<uint32_t>(static_cast<int64_t>(info.st_mtime) + kSecondsFrom1904To1970);
}
