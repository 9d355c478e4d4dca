/*
 * Moves a filter's sequence data between a live form, a host handle paired with a
 * LiveSequenceRecord in SequenceRegistry, and a flat big-endian stream. SequenceDataCommand routes
 * the host's commands: setup makes a live record, flatten turns it into bytes, resetup reads bytes
 * back, and setdown disposes of either form. Being in the registry is what marks a handle as live.
 * The filter and reactor hooks find their record through the shell, so it must be made current
 * around them. Both conversions complete the new handle before the old one is disposed of, so
 * running out of memory leaves the host's handle in place.
 */
#include "shell/sequence/SequenceCommands.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "compat/MemoryHandles.h"
#include "platform/math/Clock.h"
#include "platform/streams/AFXStreamOutHandle.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"
#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"
#include "shell/host/AEHost.h"
#include "shell/host/StCallHost.h"
#include "shell/sequence/AudioReactorSequence.h"
#include "shell/sequence/FirstErrorStream.h"
#include "shell/sequence/SequenceFlatForm.h"
#include "shell/sequence/SequenceHandles.h"
#include "shell/sequence/SequenceRegistry.h"
#include "shell/sequence/SequenceSeams.h"

using namespace seqdata;

namespace {

constexpr short kIncompatibleSettingsMessage = 5;
constexpr int64_t kAudioScratchIncrement = 8192;

RunningVersions Running(FilterShell& shell) {
  RunningVersions running;
  running.headerVersion = static_cast<int16_t>(shell.GetMainSeqDataVersion());
  running.signature = shell.GetMainSeqDataSignature();
  running.filterVersion = shell.GetFilterVersion();
  running.canReadVersion1 = shell.CanReadVersion1SequenceData();
  running.host = HostVersionText(shell.GetInData());
  return running;
}

// Null either when the filter reports no reactor or when AudioReactorOf finds none, so callers
// test the pointer before use.
AudioReactorSequence* Reactor(FilterShell& shell) { return shell.HasAudioReactor() ? AudioReactorOf(shell) : nullptr; }

// Drops whatever lock the filter object holds: the handle it names is being superseded.
void ReleaseShellLock(FilterShell& shell) {
  while (shell.SequenceLockCount() > 0) shell.UnlockSequenceDataHandle();
}

// Makes a record the filter object's current one for a scope, so that the filter's hooks
// reach it through the accessors.
class StCurrentRecord {
 public:
  StCurrentRecord(FilterShell& shell, PF_Handle handle) : mShell(shell) {
    // Locks on a different handle are all dropped first. A lock already held on this same handle
    // stays, and the one taken below adds to it, so scopes on one record can nest.
    if (shell.SequenceLockCount() > 0 && shell.GetCurrentSequenceHandle() != handle) ReleaseShellLock(shell);
    shell.LockSequenceDataHandle(handle);
  }
  ~StCurrentRecord() { mShell.UnlockSequenceDataHandle(); }
  StCurrentRecord(const StCurrentRecord&) = delete;
  StCurrentRecord& operator=(const StCurrentRecord&) = delete;

 private:
  FilterShell& mShell;
};

uint32_t NewStamp(const LiveSequenceRecord* except) {
  // Two records made in the same millisecond would get equal clock values, so the value counts up
  // until it is free. With 5000 and 5001 taken, a clock of 5000 gives 5002. Zero is skipped, also
  // after wrapping round.
  uint32_t stamp = GetMilliSeconds();
  while (stamp == 0 || SequenceRegistry::StampInUse(stamp, except)) ++stamp;
  return stamp;
}

// The handle holds a copy of the record, so its size, marker and stamp are those of a record.
void WriteImage(const PF_InData* in, PF_Handle handle, const LiveSequenceRecord& live) {
  StLockedHandle locked(in, handle);
  // A handle that cannot be locked or is smaller than a record is left unwritten, so the copy
  // stays within its bounds.
  if (locked.Data() != nullptr && SequenceHandleSize(in, handle) >= kSequenceRecordSize) {
    std::memcpy(locked.Data(), &live.record, sizeof live.record);
  }
}

// A new handle with a registered record, or null when either cannot be had.
LiveSequenceRecord* NewRecord(const PF_InData* in, PF_Handle* handle) {
  *handle = NewSequenceHandle(in, kSequenceRecordSize);
  if (*handle == nullptr) return nullptr;
  std::unique_ptr<LiveSequenceRecord> record(new (std::nothrow) LiveSequenceRecord);
  if (!record) {
    // The host handle is given back here, so a caller sees either a handle with its record or
    // neither.
    DisposeSequenceHandle(in, *handle);
    *handle = nullptr;
    return nullptr;
  }
  // The registry owns the record from here on; the raw pointer returned is good until the handle
  // is removed from the registry.
  return SequenceRegistry::Add(*handle, std::move(record));
}

// Frees the in-memory objects of a record: the filter's data, the shell data and the Beat
// Reactor's data.
void FreeRecordObjects(FilterShell& shell, LiveSequenceRecord& live) {
  // The record must be current, since the hooks receive only the shell. Each pointer is cleared
  // after its owner has freed the data, so a later WriteImage does not copy a dangling one.
  if (shell.HasSequenceData()) shell.FreeFilterSequenceData();
  live.record.filterData = nullptr;
  live.SetShellData(nullptr);
  if (AudioReactorSequence* reactor = Reactor(shell)) reactor->AudioFreeSequenceData(shell);
  live.record.audioData = nullptr;
}

void DisposeRecord(const PF_InData* in, PF_Handle handle) {
  // Unregistered before disposal, so that a new handle at the same address cannot be mistaken for
  // this live record.
  SequenceRegistry::Remove(handle);
  DisposeSequenceHandle(in, handle);
}

// ---- flatten ----

int32_t WriteAudio(FilterShell& shell, Stream& out) {
  AudioReactorSequence* reactor = Reactor(shell);
  if (!shell.HasAudioReactor()) return WriteAudioSection(out, nullptr, 0);
  Handle scratch = nullptr;
  int32_t result = 0;
  {
    // The reactor writes into a scratch handle because WriteAudioSection wants the finished bytes
    // and their length. The braces end both streams before the handle is measured, locked and
    // disposed of.
    StreamOutHandle<BigEndian> raw(&scratch, kAudioScratchIncrement);
    FirstErrorStream stream(raw);
    if (reactor != nullptr) {
      const PF_Err err = reactor->AudioWrite(shell, stream);
      // A reactor error becomes a memory error while a stream failure keeps its own code.
      // DoSequenceFlatten reports any nonzero result as out of memory.
      result = err != 0 ? kMemFullErr : stream.FirstError();
    }
  }
  if (result == 0) {
    const Size length = scratch != nullptr ? GetHandleSize(scratch) : 0;
    if (length > 0) HLock(scratch);
    result = WriteAudioSection(out, length > 0 ? *scratch : nullptr, length);
    if (length > 0) HUnlock(scratch);
  }
  if (scratch != nullptr) DisposeHandle(scratch);
  return result;
}

// Writes the flat form of a live record into a new handle; the record is left untouched.
int32_t WriteFlat(FilterShell& shell, LiveSequenceRecord& live, PF_Handle* flat) {
  const PF_InData* in = shell.GetInData();
  const RunningVersions running = Running(shell);
  int32_t result = 0;
  int64_t written = 0;
  {
    AFXStreamOutHandle<BigEndian> raw(in, flat, FlattenReserve(shell));
    if (raw.GetError() != 0) return raw.GetError();
    FirstErrorStream stream(raw);
    // The order must match what Rebuild and ReadBody expect: marker, header, filter data, shell
    // data, then, for header versions above 2, the audio section and the trailer. Each step runs
    // only if those before it succeeded.
    stream << kFlatMarker;
    result = WriteHeader(stream, live.record, running);
    if (result == 0 && shell.HasSequenceData() && shell.Write(stream) != 0) result = kMemFullErr;
    live.record.stamp = kRecordStamp;
    if (result == 0 && live.shellData) result = live.shellData->Write(stream);
    if (result == 0 && running.headerVersion > 2) {
      result = WriteAudio(shell, stream);
      if (result == 0) stream << kTrailer;
    }
    if (result == 0) result = stream.FirstError();
    raw.GetPosition(&written);
  }
  // Compares the final stream position, taken while the stream was still open, with the real
  // handle size. A handle shorter than the bytes written counts as a failure, so truncated data is
  // not handed to the host.
  if (result == 0 && (*flat == nullptr || SequenceHandleSize(in, *flat) < static_cast<uint64_t>(written))) {
    result = kMemFullErr;
  }
  return result;
}

// Unreadable data goes back exactly as it came.
int32_t WriteKeptBytes(const PF_InData* in, const std::vector<uint8_t>& bytes, PF_Handle* flat) {
  *flat = NewSequenceHandle(in, bytes.size());
  if (*flat == nullptr) return kMemFullErr;
  if (bytes.empty()) return 0;
  StLockedHandle locked(in, *flat);
  if (locked.Data() == nullptr || SequenceHandleSize(in, *flat) < bytes.size()) return kMemFullErr;
  std::memcpy(locked.Data(), bytes.data(), bytes.size());
  return 0;
}

// ---- resetup ----

enum class RebuildOutcome { kRebuilt, kHeaderUnreadable, kBodyUnreadable, kNoMemory };

// Reads the sections after the header. Any failure leaves the record partly read.
bool ReadBody(FilterShell& shell, LiveSequenceRecord& live, StreamInPointer<BigEndian>& stream, const uint8_t* data,
              int64_t size, int16_t version) {
  if (shell.HasSequenceData()) {
    StCallHost host(shell);
    FirstErrorStream filterStream(stream);
    // Both results count: the filter's reader may return 0 although one of its reads failed.
    if (shell.Read(filterStream) != 0 || filterStream.FirstError() != 0) return false;
  }

  int64_t position = 0;
  stream.GetPosition(&position);
  uint32_t word = 0;
  // Reads the next word only if four bytes remain; the comma operator makes the read happen before
  // the error test. The word then decides which section follows.
  const bool haveWord = size - position >= 4 && (stream >> word, stream.GetError() == 0);
  if (haveWord && word == ShellData::kMagic) {
    std::unique_ptr<ShellData> shellData(new (std::nothrow) ShellData(0));
    // The third argument's remainder excludes the magic just read: with 500 bytes in all and the
    // magic at 300, 196 are left for the shell data.
    if (!shellData || shellData->ReadAfterMagic(stream, size - position - 4) != 0) {
      SequenceClearPresetNames(shell);
      return false;
    }
    live.SetShellData(std::move(shellData));
  } else if (version == 1 || (version == 2 && !haveWord)) {
    return true;  // older data carries shell data only when its magic follows
  } else if (version > 2 && haveWord && word == kAudioMarker) {
    // Goes back over the marker so that ReadAudioSection meets the section from its beginning.
    stream.SetPosition(position);  // a record flattened without shell data
  } else {
    SequenceClearPresetNames(shell);
    return false;
  }

  if (version <= 2) return true;
  int64_t offset = 0, length = 0;
  if (ReadAudioSection(stream, size, &offset, &length) != 0) return false;
  if (AudioReactorSequence* reactor = Reactor(shell)) {
    // Offset counts from the start of the whole data. The reactor gets a stream of its own over
    // the section, so it cannot run on into the trailer. Without a reactor the section is passed
    // over and is no error.
    StreamInPointer<BigEndian> section(data + offset, length);
    FirstErrorStream reactorStream(section);
    if (reactor->AudioRead(shell, reactorStream) != 0 || reactorStream.FirstError() != 0) return false;
  }
  uint32_t trailer = 0;
  stream >> trailer;  // its value is not checked
  return true;
}

// Except when memory runs out, a registered record is handed back even on failure. Its objects
// have then been freed, and the caller either drops it or uses it to hold the unreadable bytes.
RebuildOutcome Rebuild(FilterShell& shell, const uint8_t* data, int64_t size, PF_Handle* rebuilt) {
  const PF_InData* in = shell.GetInData();
  LiveSequenceRecord* live = NewRecord(in, rebuilt);
  if (live == nullptr) return RebuildOutcome::kNoMemory;
  FillRebuildRecord(live->record);

  RebuildOutcome outcome = RebuildOutcome::kRebuilt;
  {
    StCurrentRecord current(shell, *rebuilt);
    StreamInPointer<BigEndian> stream(data, size);
    int16_t version = 0;
    // Steps over the marker, which DoSequenceReSetup has already examined.
    if (stream.Skip(4) != 0 || ReadHeader(stream, live->record, Running(shell), &version) != 0) {
      outcome = RebuildOutcome::kHeaderUnreadable;
    } else if (!ReadBody(shell, *live, stream, data, size, version)) {
      outcome = RebuildOutcome::kBodyUnreadable;
    }
    // Done inside the scope, while the partly read record is still current for the hooks that free
    // its data.
    if (outcome != RebuildOutcome::kRebuilt) FreeRecordObjects(shell, *live);
  }
  // Two copies of one flat record carry the same stamp. The first to be rebuilt keeps it; the
  // second finds it in use and takes a new one.
  if (outcome == RebuildOutcome::kRebuilt && live->shellData && SequenceRegistry::StampInUse(live->shellData->Stamp(), live)) {
    live->shellData->SetStamp(NewStamp(live));  // a duplicated effect gets its own identity
  }
  WriteImage(in, *rebuilt, *live);
  return outcome;
}

// The handle stays as it is and no record is made of it.
void DropRebuilt(const PF_InData* in, PF_Handle* rebuilt) {
  if (*rebuilt != nullptr) DisposeRecord(in, *rebuilt);
  *rebuilt = nullptr;
}

}  // namespace

int64_t FlattenReserve(FilterShell& shell) {
  constexpr int64_t kBase = 16384, kPerFrame = 64, kMinFrames = 7200;
  // Rounded down, so that base plus frames cannot exceed kMaxFlattenReserve.
  constexpr int64_t kMaxFrames = (kMaxFlattenReserve - kBase) / kPerFrame;
  if (!shell.HasSequenceData()) return kBase;
  const PF_InData* in = shell.GetInData();
  const int64_t step = SequenceTimeStep(shell);
  const int64_t total = in != nullptr ? in->total_time : 0;
  // A step of 0 cannot be divided by and gives the minimum; a step of -1 is handled by negation. A
  // total of 100000 with step 50 is 2000 frames, raised to 7200, which reserves 16384 + 64 * 7200
  // = 477184 bytes.
  int64_t frames = step != 0 && step != -1 ? total / step : (step == -1 ? -total : kMinFrames);
  frames = std::clamp(frames, kMinFrames, kMaxFrames);
  return kBase + kPerFrame * frames;
}

PF_Err DoSequenceSetup(FilterShell& shell) {
  PF_InData* in = shell.GetInData();
  PF_OutData* out = shell.GetOutData();
  // Data still attached is set down first, because its handle is about to be replaced.
  if (in != nullptr && in->sequence_data != nullptr) DoSequenceSetDown(shell);
  PF_Handle handle = nullptr;
  LiveSequenceRecord* live = out != nullptr ? NewRecord(in, &handle) : nullptr;
  if (live != nullptr) {
    out->sequence_data = handle;
    FillSetupRecord(live->record, shell.GetFilterVersion(), HostVersionText(in));
    live->SetShellData(std::unique_ptr<ShellData>(new (std::nothrow) ShellData(NewStamp(live))));
    {
      StCurrentRecord current(shell, handle);
      if (shell.HasSequenceData()) {
        StCallHost host(shell);
        if (GetShellHooks().prepareParams != nullptr) GetShellHooks().prepareParams(shell);
        shell.SequenceSetup();
      }
      if (AudioReactorSequence* reactor = Reactor(shell)) reactor->AudioSequenceSetup(shell);
    }
    // Copied to the handle after the hooks, so that what they changed in live->record is included.
    WriteImage(in, handle, *live);
  }
  if (out != nullptr && shell.HasSetupDialog()) out->out_flags |= PF_OutFlag_SEND_DO_DIALOG;
  return 0;
}

PF_Err DoSequenceSetDown(FilterShell& shell) {
  PF_InData* in = shell.GetInData();
  PF_OutData* out = shell.GetOutData();
  PF_Handle handle = in != nullptr ? in->sequence_data : nullptr;
  if (handle != nullptr) {
    // Only a registered record has objects to free, so the filter and reactor hooks are skipped
    // for flat data.
    if (LiveSequenceRecord* live = SequenceRegistry::Find(handle)) {
      StCurrentRecord current(shell, handle);
      if (shell.HasSequenceData()) {
        shell.SequenceSetdown();
        live->record.filterData = nullptr;
      }
      live->SetShellData(nullptr);
      if (AudioReactorSequence* reactor = Reactor(shell)) reactor->AudioSequenceSetdown(shell);
    }
    // The scope above has released its own lock; this drops any others before the handle they
    // refer to is disposed of.
    ReleaseShellLock(shell);
    DisposeRecord(in, handle);  // anything else this process did not make is only disposed of
  }
  ReleaseShellLock(shell);
  // Both fields are cleared so that neither goes on naming the disposed handle.
  if (in != nullptr) in->sequence_data = nullptr;
  if (out != nullptr) out->sequence_data = nullptr;
  return 0;
}

PF_Err DoSequenceFlatten(FilterShell& shell) {
  PF_InData* in = shell.GetInData();
  PF_OutData* out = shell.GetOutData();
  // The flat size is reported only up to interface major version 11.
  const bool reportsFlatSize = in != nullptr && in->version.major <= 11;
  PF_Handle handle = in != nullptr ? in->sequence_data : nullptr;
  if (handle == nullptr) {
    if (reportsFlatSize && out != nullptr) out->flat_sdata_size = 0;
    return 0;
  }
  LiveSequenceRecord* live = SequenceRegistry::Find(handle);
  if (live == nullptr || out == nullptr) return 0;  // flat already, or not this process's record

  PF_Handle flat = nullptr;
  int32_t result = 0;
  // Such a record holds bytes that resetup could not read, so they are returned instead of a flat
  // form of its empty contents.
  if (live->keepsUnreadable) {
    result = WriteKeptBytes(in, live->unreadableBytes, &flat);
  } else {
    StCallHost host(shell);
    StCurrentRecord current(shell, handle);
    result = WriteFlat(shell, *live, &flat);
  }
  if (result != 0) {
    // The record stays, whole, for the host to ask again.
    DisposeSequenceHandle(in, flat);
    return PF_Err_OUT_OF_MEMORY;
  }
  {
    // The live objects are freed only now that the flat handle is complete. The earlier scope has
    // ended, so the record has to be made current again for the hooks.
    StCurrentRecord current(shell, handle);
    FreeRecordObjects(shell, *live);
  }
  ReleaseShellLock(shell);
  DisposeRecord(in, handle);
  in->sequence_data = nullptr;
  out->sequence_data = flat;
  if (reportsFlatSize) {
    const uint64_t size = SequenceHandleSize(in, flat);
    // The field has 32 bits, so a larger size is reported as UINT32_MAX instead of wrapping to a
    // small number.
    out->flat_sdata_size = static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
  }
  return 0;
}

PF_Err DoSequenceReSetup(FilterShell& shell, bool force) {
  PF_InData* in = shell.GetInData();
  PF_OutData* out = shell.GetOutData();
  PF_Handle handle = in != nullptr ? in->sequence_data : nullptr;
  if (handle == nullptr) return DoSequenceSetup(shell);
  if (SequenceRegistry::Find(handle) != nullptr || out == nullptr) return 0;  // a live record stays as it is
  ReleaseShellLock(shell);

  PF_Handle rebuilt = nullptr;
  bool keepBytes = false;
  {
    StLockedHandle locked(in, handle);
    if (locked.Data() == nullptr) return 0;
    const uint64_t handleSize = SequenceHandleSize(in, handle);
    const int64_t size = static_cast<int64_t>(std::min<uint64_t>(handleSize, INT64_MAX));
    const uint8_t* data = reinterpret_cast<const uint8_t*>(locked.Data());
    // Assembled big-endian, as the flat stream is written: bytes 1, 2, 3, 4 give 0x01020304. The
    // stamp word is copied in native order instead, as it lies in a record's memory. Data too
    // short for either leaves it 0.
    const uint32_t marker = size >= 4 ? (uint32_t{data[0]} << 24 | uint32_t{data[1]} << 16 | uint32_t{data[2]} << 8 | data[3]) : 0;
    uint32_t stampWord = 0;
    if (size >= 8) std::memcpy(&stampWord, data + 4, 4);
    // Data without the record stamp is stale only if the caller forces the resetup or the filter
    // discards legacy data; otherwise it may be left for the filter.
    const bool stale = stampWord != kRecordStamp && (force || shell.DiscardLegacySequenceData());
    const bool recordSized = static_cast<uint64_t>(size) == kSequenceRecordSize;
    // A record of the size the filter converts itself, in a resetup the host asked for: it
    // stays for the filter whatever its first word, unless it has a flat header.
    const bool filterLegacy = !force && !shell.DiscardLegacySequenceData() && handleSize <= UINT32_MAX &&
                              shell.HasLegacySeqData(static_cast<unsigned>(handleSize));

    if (marker == 0 && recordSized && stampWord == kRecordStamp) {
      keepBytes = true;  // looks like a record of some process, but not a live one of this
    } else if (marker == 0 && recordSized && !stale) {
      return 0;  // legacy data the filter converts itself
    } else {
      // Everything else is tried as flat data, and the header reader decides whether it is.
      const RebuildOutcome outcome = Rebuild(shell, data, size, &rebuilt);
      if (filterLegacy && outcome == RebuildOutcome::kHeaderUnreadable) {
        DropRebuilt(in, &rebuilt);
        return 0;
      }
      switch (outcome) {
        case RebuildOutcome::kNoMemory: return PF_Err_OUT_OF_MEMORY;  // the old handle is unlocked on the way out
        case RebuildOutcome::kRebuilt: break;
        case RebuildOutcome::kHeaderUnreadable:
          // A nonzero marker over an unreadable header, with nothing asking for a discard: the new
          // record is dropped and the host's handle stays untouched.
          if (marker != 0 && !stale) {
            DropRebuilt(in, &rebuilt);
            return 0;
          }
          // Zero-marker data of record size gets here only when stale; it is replaced by a fresh
          // record, without an alert. With any other size, or a nonzero marker, the bytes are
          // kept.
          keepBytes = !(marker == 0 && recordSized);  // discarded legacy data is not kept
          break;
        case RebuildOutcome::kBodyUnreadable: keepBytes = true; break;
      }
    }

    if (keepBytes) {
      // A failed Rebuild has left a record that is reused here. Data that looked like another
      // process's record never went through Rebuild, so one is made now.
      LiveSequenceRecord* live = rebuilt != nullptr ? SequenceRegistry::Find(rebuilt) : nullptr;
      if (live == nullptr) {
        live = NewRecord(in, &rebuilt);
        if (live == nullptr) return PF_Err_OUT_OF_MEMORY;
        FillRebuildRecord(live->record);
        WriteImage(in, rebuilt, *live);
      }
      try {
        // Copied while the old handle is still locked, since data points into it.
        // DoSequenceFlatten later writes these bytes back.
        live->unreadableBytes.assign(data, data + size);
      } catch (const std::bad_alloc&) {
        DropRebuilt(in, &rebuilt);
        return PF_Err_OUT_OF_MEMORY;
      }
      live->keepsUnreadable = true;
    }
  }
  // Runs after the block above has unlocked the handle, and only once its replacement is complete.
  DisposeSequenceHandle(in, handle);
  in->sequence_data = nullptr;
  out->sequence_data = rebuilt;
  if (keepBytes) shell.PostAlert(kIncompatibleSettingsMessage);
  return 0;
}

PF_Err SequenceDataCommand(FilterShell& shell, PF_Cmd cmd) {
  switch (cmd) {
    case PF_Cmd_SEQUENCE_SETUP: return DoSequenceSetup(shell);
    // The host's own resetup is not forced, so here only the filter's DiscardLegacySequenceData
    // can make data stale.
    case PF_Cmd_SEQUENCE_RESETUP: return DoSequenceReSetup(shell, false);
    case PF_Cmd_SEQUENCE_FLATTEN: return DoSequenceFlatten(shell);
    case PF_Cmd_SEQUENCE_SETDOWN: return DoSequenceSetDown(shell);
    default: return 0;
  }
}
