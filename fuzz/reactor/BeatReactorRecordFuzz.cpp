// Arbitrary bytes read as the audio section of flattened sequence data and handed, as the
// shell does, to a filter's Beat Reactor. The section's framing either reads or is refused; a
// record that reads leaves the instance with a file or without one, and a file that reads is
// written again and must read back the same.
#include <cstdint>
#include <string>

#include "compat/MemoryHandles.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"
#include "reactor/SupportsAudioReactor.h"
#include "shell/FilterShell.h"
#include "shell/sequence/FirstErrorStream.h"
#include "shell/sequence/SequenceFlatForm.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// A filter with only the Beat Reactor's sequence data; outside a host call it holds no
// locked record, so the descriptor stays with the filter object.
class RecordFilter : public FilterShell, public SupportsAudioReactor {
 public:
  const char* GetFilterName() const override { return "record"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  bool HasAudioReactor() override { return true; }
};

std::string ReadPath(RecordFilter& filter, const uint8_t* data, int64_t size) {
  StreamInPointer<BigEndian> in(data, size);
  FirstErrorStream stream(in);
  filter.AudioRead(filter, stream);
  const FileDescriptor* file = filter.RestoreAudioSequenceData(filter);
  Check(file != nullptr);
  return file->IsValid() ? file->GetFullPath() : std::string("<none>");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StreamInPointer<BigEndian> whole(data, static_cast<int64_t>(size));
  int64_t offset = 0, length = 0;
  if (seqdata::ReadAudioSection(whole, static_cast<int64_t>(size), &offset, &length) != 0) return 0;
  Check(offset >= 0 && length >= 0 && offset + length <= static_cast<int64_t>(size));

  RecordFilter filter;
  const std::string path = ReadPath(filter, data + offset, length);
  if (path == "<none>") return 0;

  Handle handle = nullptr;
  {
    StreamOutHandle<BigEndian> out(&handle, 64);
    filter.AudioWrite(filter, out);
    Check(out.GetError() == 0);
  }
  Check(handle != nullptr);
  HLock(handle);
  RecordFilter again;
  Check(ReadPath(again, reinterpret_cast<const uint8_t*>(*handle), GetHandleSize(handle)) == path);
  HUnlock(handle);
  DisposeHandle(handle);
  return 0;
}
