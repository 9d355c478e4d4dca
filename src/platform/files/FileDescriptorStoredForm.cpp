// The stored form of a file location inside sequence data, presets and other records. These
// bytes come from project files: every length is checked against the bytes that remain
// before anything is allocated or read.
#include <limits>
#include <optional>
#include <string>
#include <vector>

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

// What one record holds, read whole before the caller's descriptor changes.
struct StoredLocation {
  std::optional<std::string> path;  // none: the descriptor keeps its path
  std::vector<uint8_t> dataBlock;
  std::optional<FileDescriptor::LegacyLocation> legacy;
};

// False, with the stream's error set, for a damaged or cut-off record.
bool ReadStoredLocation(Stream& stream, StoredLocation& stored) {
  const auto fail = [&] {
    if (stream.GetError() == 0) stream.SetError(kIOErr);
    return false;
  };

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
    const int version = tag >> 12;
    kind = tag & 0x0FFF;
    if (version >= kFirstVersionWithPath) {
      int32_t length = 0;
      stream >> length;
      if (stream.GetError() != 0) return fail();
      // A negative length names no path: the old one stays.
      if (length < 0) return true;
      std::string bytes;
      if (!ReadCounted(stream, length, bytes)) return fail();
      stored.path = PathFromStoredBytes(bytes);
      return true;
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
      stored.dataBlock.assign(block.begin(), block.end());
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
    FileDescriptor::LegacyLocation& legacy = stored.legacy.emplace();
    legacy.volume = volume;
    legacy.folderId = folderId;
    SetPascal(legacy.name, name, 63);
    stored.path = "~/" + PathFromStoredBytes(name);
  } else if (kind == kKindFullPathInBlock && !stored.dataBlock.empty()) {
    const std::vector<uint8_t>& block = stored.dataBlock;
    const size_t pathLength = block[0];
    if (1 + pathLength > block.size()) return fail();
    stored.path =
        PathFromStoredBytes(std::string_view(reinterpret_cast<const char*>(block.data()) + 1, pathLength));
  }
  // Any other kind keeps only the data block; the path stays as it was.
  return true;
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

// Nothing of the descriptor changes unless the whole record reads.
Stream& operator>>(Stream& stream, FileDescriptor& descriptor) {
  StoredLocation stored;
  if (!ReadStoredLocation(stream, stored)) return stream;
  descriptor.mDataBlock = std::move(stored.dataBlock);
  if (stored.legacy) descriptor.mLegacy = *stored.legacy;
  if (stored.path) descriptor.SetName(*stored.path);
  return stream;
}
