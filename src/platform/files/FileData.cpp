/*
 * Binds a FileData object to one path and moves the file's content as a single block. The
 * constructor passes the object to FileDescriptor::Open, which stores a copy of the descriptor in
 * it through Refer. ReadContent and WriteContent take the path from that copy on every call, so no
 * file stays open between calls.
 */
#include "platform/files/FileData.h"

#include <cerrno>

#include "platform/files/FolderListing.h"
#include "platform/files/RegularFile.h"
#include "platform/streams/StreamErrors.h"

namespace {

int32_t ResultOfErrno(int error) {
  switch (error) {
    case 0: return 0;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFullErr;
    case EACCES:
    case EPERM:
    case EROFS: return kWritePermissionErr;
    default: return kIOErr;
  }
}

}  // namespace

bool FileDescriptor::Open(FileOpen& file) const {
  if (GetPathKind(GetFullPath()).isFolder) return false;
  // A missing file is still referred to although the result is then false, so WriteContent has a
  // path to write to.
  file.Refer(*this);
  return Exists();
}

FileData::FileData(FileDescriptor& descriptor, OpenType openType, uint32_t creator, uint32_t fileType)
    : mOpenType(openType), mCreator(creator), mFileType(fileType) {
  descriptor.Open(*this);
}

bool FileData::Open(FileDescriptor&) {
  if (mOpenType != 0) Close();
  return IsOpen();
}

std::optional<std::vector<uint8_t>> FileData::ReadContent(uint64_t maxBytes) const {
  std::string path;
  std::vector<uint8_t> bytes;
  if (!IsOpen() || !GetDescriptor()->GetPreparedPath(path) || !ReadRegularFile(path, maxBytes, bytes)) {
    return std::nullopt;
  }
  return bytes;
}

int32_t FileData::WriteContent(const void* data, size_t size) const {
  // A null pointer is accepted only together with size 0, which stands for empty content.
  if (!IsOpen() || (data == nullptr && size > 0)) return kParamErr;
  std::string path;
  if (!GetDescriptor()->GetPreparedPath(path)) return kBadNameErr;
  return ResultOfErrno(ReplaceFileAtomically(path, data, size));
}
