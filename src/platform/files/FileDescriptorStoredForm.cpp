// The stored form of a file location inside sequence data, presets and other records. These
// bytes come from project files: every length is checked against the bytes that remain
// before anything is allocated or read.
#include <limits>

#include "platform/files/FileDescriptor.h"
#include "platform/files/MacRomanText.h"
#include "platform/files/PascalString.h"
#include "platform/streams/Stream.h"

namespace {

constexpr uint16_t kCurrentTag = 0x5001;  // record version 5, kind 1
constexpr int kFirstVersionWithPath = 5;
constexpr int kKindLocalName = 1;
constexpr int kKindFullPathInBlock = 2;

// Reads count bytes once the stream shows that it holds them, so a length from the data never
// sizes an allocation larger than the data itself.
bool ReadCounted(Stream& stream, int64_t count, std::string& bytes) {
  if (count < 0) {
    stream.SetError(kIOErr);
    return false;
  }
  int64_t start = 0;
  stream.GetPosition(&start);
  int32_t result = stream.Read(nullptr, 0);  // output streams refuse to read at all
  if (result == 0) result = stream.Skip(count);
  if (result == 0) result = stream.SetPosition(start);
  if (result == 0) {
    bytes.resize(static_cast<size_t>(count));
    result = stream.Read(bytes.data(), count);
  }
  stream.SetError(result);
  return result == 0;
}

// Paths are zero-terminated in the record's own reading; bytes after a NUL are not a path.
std::string PathFromStoredBytes(std::string_view bytes) {
  return Utf8OrMacRomanToUtf8(bytes.substr(0, bytes.find('\0')));
}

}  // namespace

Stream& operator<<(Stream& stream, const FileDescriptor& descriptor) {
  const std::string& path = descriptor.GetFullPath();
  if (path.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    stream.SetError(kParamErr);
    return stream;
  }
  stream << kCurrentTag;
  if (stream.GetError() != 0) return stream;
  stream << static_cast<int32_t>(path.size());
  if (stream.GetError() != 0 || path.empty()) return stream;
  stream.SetError(stream.Write(path.data(), static_cast<int64_t>(path.size())));
  return stream;
}

Stream& operator>>(Stream& stream, FileDescriptor& descriptor) {
  descriptor.mDataBlock.clear();
  const auto fail = [&]() -> Stream& {
    if (stream.GetError() == 0) stream.SetError(kIOErr);
    descriptor.Clear();
    return stream;
  };

  int version;
  int kind;
  bool hasDataBlock;
  const int16_t formatVersion = stream.GetFormatVersion();
  if (formatVersion >= 1 && formatVersion <= 3) {
    // Layouts older than the tag: always a local name, with a data block from version 3 on.
    kind = kKindLocalName;
    hasDataBlock = formatVersion == 3;
  } else {
    uint16_t tag = 0;
    stream >> tag;
    if (stream.GetError() != 0) return fail();
    version = tag >> 12;
    kind = tag & 0x0FFF;
    if (version >= kFirstVersionWithPath) {
      int32_t length = 0;
      std::string bytes;
      stream >> length;
      if (stream.GetError() != 0 || !ReadCounted(stream, length, bytes)) return fail();
      descriptor.SetName(PathFromStoredBytes(bytes));
      return stream;
    }
    hasDataBlock = version == 0 || version == 3 || version == 4;
  }

  if (hasDataBlock) {
    int32_t length = 0;
    stream >> length;
    if (stream.GetError() != 0) return fail();
    if (length > 0) {
      std::string block;
      if (!ReadCounted(stream, length, block)) return fail();
      descriptor.mDataBlock.assign(block.begin(), block.end());
    }
  }

  if (kind == kKindLocalName) {
    int16_t volume = 0;
    int32_t folderId = 0;
    uint8_t nameLength = 0;
    std::string name;
    stream >> volume;
    if (stream.GetError() == 0) stream >> folderId;
    if (stream.GetError() == 0) stream.SetError(stream.Read(&nameLength, 1));
    if (stream.GetError() != 0 || !ReadCounted(stream, nameLength, name)) return fail();
    descriptor.mLegacy.volume = volume;
    descriptor.mLegacy.folderId = folderId;
    SetPascal(descriptor.mLegacy.name, name, 63);
    descriptor.SetName("~/" + PathFromStoredBytes(name));
  } else if (kind == kKindFullPathInBlock && descriptor.HasDataBlock()) {
    const std::vector<uint8_t>& block = descriptor.mDataBlock;
    const size_t pathLength = block[0];
    if (1 + pathLength > block.size()) return fail();
    descriptor.SetName(PathFromStoredBytes(
        std::string_view(reinterpret_cast<const char*>(block.data()) + 1, pathLength)));
  }
  // Any other kind keeps only the data block; the path stays as it was.
  return stream;
}
