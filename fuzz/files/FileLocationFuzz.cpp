// Arbitrary bytes read as the stored form of a file location, as sequence data and presets
// carry it. The first byte chooses the stream's format version (most inputs read the tagged
// form); the rest is the record. A record either reads into a location that fits the data, or
// leaves the location it was read into as it was and a nonzero error word. A location that
// reads is written again and must read back the same.
#include <cstdint>
#include <string>
#include <vector>

#include "compat/MemoryHandles.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/PascalString.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int16_t formatVersion = static_cast<int16_t>(data[0] & 0x03);
  std::vector<uint8_t> record(data + 1, data + size);
  const auto recordSize = static_cast<int64_t>(record.size());

  StreamInPointer<BigEndian> in(record.data(), recordSize);
  in.SetFormatVersion(formatVersion);
  constexpr const char* kPrior = "/prior/location";
  FileDescriptor location(kPrior);
  in >> location;
  int64_t position = -1;
  in.GetPosition(&position);
  Check(position >= 0 && position <= recordSize);

  if (in.GetError() != 0) {
    Check(location.GetFullPath() == kPrior && !location.HasDataBlock());
    return 0;
  }
  Check(static_cast<int64_t>(location.GetDataBlock().size()) <= recordSize);
  if (!location.IsValid()) return 0;

  Handle stored = nullptr;
  {
    StreamOutHandle<BigEndian> out(&stored, 64);
    out << location;
    Check(out.GetError() == 0);
  }
  {
    StreamInPointer<BigEndian> again(*stored, GetHandleSize(stored));
    FileDescriptor reread;
    again >> reread;
    Check(again.GetError() == 0 && reread.GetFullPath() == location.GetFullPath());
  }
  DisposeHandle(stored);

  // Whatever the path, the name services stay inside their buffers.
  Str255 pascal;
  location.GetName(pascal);
  location.GetExtension(pascal);
  location.GetFullPath(pascal);
  Check(pascal[0] <= 254);
  location.GetPath(pascal);
  std::string prepared;
  if (location.GetPreparedPath(prepared)) Check(prepared.find('\0') == std::string::npos);

  SetPascal(pascal, location.GetName());
  FileDescriptor::MakeFilenameXPlatformFriendly(pascal, '_');
  const std::string_view cleaned = PascalView(pascal);
  Check(cleaned.find('/') == std::string_view::npos && cleaned.find('\0') == std::string_view::npos);
  Check(cleaned != "." && cleaned != "..");
  return 0;
}
