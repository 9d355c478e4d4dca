// Arbitrary bytes as the flat sequence data a project hands to resetup. The first byte
// chooses the filter (own data, Beat Reactor, legacy handling, version-1 reading, a tracker
// filter whose tracker record follows the header, a legacy record of its own); the rest is
// the handle's bytes. Whatever they hold, the rebuilt record must flatten, what could not be
// read must come back byte for byte, a readable form must flatten the same twice, and every
// handle and record must be gone after setdown.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "compat/MemoryHandles.h"
#include "platform/streams/Stream.h"
#include "shell/FilterShell.h"
#include "reactor/SupportsAudioReactor.h"
#include "shell/sequence/SequenceCommands.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "shell/sequence/SequenceRegistry.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

struct Config {
  bool ownData, reactor, discardLegacy, canReadVersion1, tracker, legacyRecord;
};
// The size of a legacy record the filter reads itself, when it has one.
constexpr int kLegacyLength = 1044;
Config gConfig{};

// Own data: a length-prefixed text, at most 64 KiB. Beat Reactor: the same form.
bool ReadText(Stream& stream, std::string& text) {
  int32_t length = 0;
  stream >> length;
  if (stream.GetError() != 0) return false;
  if (length < 0 || length > 65536) {
    stream.SetError(kIOErr);
    return false;
  }
  text.assign(static_cast<size_t>(length), '\0');
  const int32_t result = stream.Read(text.data(), length);
  if (result != 0) stream.SetError(result);
  return result == 0;
}

void WriteText(Stream& stream, const std::string& text) {
  stream << static_cast<int32_t>(text.size());
  stream.Write(text.data(), static_cast<int64_t>(text.size()));
}

class FuzzFilter : public FilterShell, public SupportsAudioReactor {
 public:
  const char* GetFilterName() const override { return "KRV Sequence Fuzz"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  bool HasSequenceData() override { return gConfig.ownData; }
  bool HasAudioReactor() override { return gConfig.reactor; }
  bool DiscardLegacySequenceData() override { return gConfig.discardLegacy; }
  bool CanReadVersion1SequenceData() override { return gConfig.canReadVersion1; }
  int GetLegacySeqDataLength() override { return gConfig.legacyRecord ? kLegacyLength : -1; }

  std::string* Text() { return reinterpret_cast<std::string*>(GetSequenceData(*this)); }
  PF_Err SequenceSetup() override {
    SetSequenceData(*this, reinterpret_cast<char*>(new std::string("fresh")));
    return 0;
  }
  PF_Err SequenceSetdown() override {
    FreeFilterSequenceData();
    return 0;
  }
  bool FreeFilterSequenceData() override {
    delete Text();
    SetSequenceData(*this, nullptr);
    return true;
  }
  PF_Err Write(Stream& stream) override {
    WriteText(stream, Text() != nullptr ? *Text() : std::string());
    return 0;
  }
  PF_Err Read(Stream& stream) override {
    std::string text;
    if (ReadText(stream, text)) SetSequenceData(*this, reinterpret_cast<char*>(new std::string(std::move(text))));
    return 0;
  }

  // The reactor's data lives in the audio slot of the record.
  std::string* ReactorText() { return reinterpret_cast<std::string*>(GetAudioReactorSequenceData(*this)); }
  PF_Err AudioSequenceSetup(FilterShell&) override { return 0; }
  PF_Err AudioSequenceSetdown(FilterShell&) override {
    AudioFreeSequenceData(*this);
    return 0;
  }
  PF_Err AudioWrite(FilterShell&, Stream& stream) override {
    WriteText(stream, ReactorText() != nullptr ? *ReactorText() : std::string());
    return 0;
  }
  PF_Err AudioRead(FilterShell&, Stream& stream) override {
    std::string text;
    if (!ReadText(stream, text)) return 0;
    AudioFreeSequenceData(*this);
    SetAudioReactorSequenceData(*this, reinterpret_cast<AudioReactorSeqData*>(new std::string(std::move(text))));
    return 0;
  }
  void AudioFreeSequenceData(FilterShell&) override {
    delete ReactorText();
    SetAudioReactorSequenceData(*this, nullptr);
  }
};

class FuzzTrackerFilter : public AEMotionTrackerFilter {
 public:
  const char* GetFilterName() const override { return "KRV Sequence Tracker Fuzz"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  bool HasMotionTracker() const override { return true; }
  bool DiscardLegacySequenceData() override { return gConfig.discardLegacy; }
  bool CanReadVersion1SequenceData() override { return gConfig.canReadVersion1; }
  int GetLegacySeqDataLength() override { return gConfig.legacyRecord ? kLegacyLength : -1; }
};

std::unique_ptr<FilterShell> MakeFilter() {
  if (gConfig.tracker) return std::make_unique<FuzzTrackerFilter>();
  return std::make_unique<FuzzFilter>();
}

// One command on a fresh filter object, as the entry point runs it; answers the handle the
// host keeps afterwards.
PF_Handle Command(PF_Cmd cmd, PF_Handle data, PF_Err* result = nullptr) {
  PF_InData in{};
  in.version = {13, 2};
  in.time_step = 1;
  in.total_time = 100;
  in.sequence_data = data;
  PF_OutData out{};
  out.sequence_data = data;
  const std::unique_ptr<FilterShell> filter = MakeFilter();
  filter->Initialize(cmd, &in, &out, nullptr, nullptr, nullptr);
  const PF_Err err = SequenceDataCommand(*filter, cmd);
  if (result != nullptr) *result = err;
  return cmd == PF_Cmd_SEQUENCE_SETDOWN ? nullptr : out.sequence_data;
}

std::vector<uint8_t> Bytes(PF_Handle handle) {
  Check(handle != nullptr && MemoryHandles::IsLive(handle));
  const Size size = GetHandleSize(handle);
  return std::vector<uint8_t>(reinterpret_cast<uint8_t*>(*handle), reinterpret_cast<uint8_t*>(*handle) + size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  gConfig = {(data[0] & 1) != 0,  (data[0] & 2) != 0,  (data[0] & 4) == 0,
             (data[0] & 8) == 0,  (data[0] & 16) != 0, (data[0] & 32) != 0};
  const std::vector<uint8_t> input(data + 1, data + size);
  const std::size_t handlesBefore = MemoryHandles::LiveCount();
  const std::size_t recordsBefore = SequenceRegistry::LiveCount();

  Handle loaded = NewHandle(static_cast<Size>(input.size()));
  Check(loaded != nullptr);
  if (!input.empty()) std::memcpy(*loaded, input.data(), input.size());

  PF_Err err = 0;
  PF_Handle current = Command(PF_Cmd_SEQUENCE_RESETUP, loaded, &err);
  Check(err == 0);
  const bool kept = current == loaded;  // the handle stays: legacy data the filter converts
  const bool live = SequenceRegistry::Find(current) != nullptr;
  Check(kept != live);
  const LiveSequenceRecord* record = SequenceRegistry::Find(current);
  const bool keptBytes = record != nullptr && record->keepsUnreadable;

  current = Command(PF_Cmd_SEQUENCE_FLATTEN, current, &err);
  Check(err == 0);
  const std::vector<uint8_t> first = Bytes(current);
  if (kept || keptBytes) Check(first == input);

  if (!kept) {
    // What this build wrote reads back whole and flattens to the same bytes.
    current = Command(PF_Cmd_SEQUENCE_RESETUP, current, &err);
    Check(err == 0);
    const LiveSequenceRecord* again = SequenceRegistry::Find(current);
    Check(again != nullptr && again->keepsUnreadable == keptBytes);
    current = Command(PF_Cmd_SEQUENCE_FLATTEN, current, &err);
    Check(err == 0);
    Check(Bytes(current) == first);
  }

  Command(PF_Cmd_SEQUENCE_SETDOWN, current);
  Check(MemoryHandles::LiveCount() == handlesBefore);
  Check(SequenceRegistry::LiveCount() == recordsBefore);
  return 0;
}
