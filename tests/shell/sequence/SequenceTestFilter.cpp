/*
 * Keeps a heap-allocated string as the filter's sequence data and counts what the sequence code
 * does with it. Tests steer it through static knobs and look inside through a probe, both shared
 * by all instances, so settings last until something changes them. Setup or Read attaches the
 * string to the current record, Write saves it as a length and its characters, and setdown or
 * FreeFilterSequenceData deletes it.
 */
#include "shell/sequence/SequenceTestFilter.h"

#include <vector>

#include "platform/streams/Stream.h"
#include "shell/ShellHooks.h"
#include "shell/registry/AERegistry.h"
#include "shell/sequence/SequenceCommands.h"
#include "shell/sequence/SequenceDataAccess.h"

namespace seqtest {

SequenceFilter::Knobs& SequenceFilter::Knob() {
  static Knobs knobs;
  return knobs;
}

std::function<void(SequenceFilter&)>& SequenceFilter::Probe() {
  static std::function<void(SequenceFilter&)> probe;
  return probe;
}

int& SequenceFilter::LiveObjects() {
  static int live = 0;
  return live;
}

void SequenceFilter::Execute() {
  FilterShell::Execute();
  // The probe comes after the base class has handled the command, so it sees the result of that
  // work.
  if (GetCommand() == PF_Cmd_UPDATE_PARAMS_UI && Probe()) Probe()(*this);
}

std::string* SequenceFilter::Payload() { return reinterpret_cast<std::string*>(GetSequenceData(*this)); }

PF_Err SequenceFilter::SequenceSetup() {
  ++Knob().sequenceSetups;
  SetSequenceData(*this, reinterpret_cast<char*>(new std::string(Knob().setupPayload)));
  return 0;
}

PF_Err SequenceFilter::SequenceSetdown() {
  ++Knob().sequenceSetdowns;
  delete Payload();
  SetSequenceData(*this, nullptr);
  return 0;
}

// Only a real payload is counted, and clearing the pointer keeps a second call from deleting it
// again.
bool SequenceFilter::FreeFilterSequenceData() {
  if (Payload() != nullptr) ++Knob().frees;
  delete Payload();
  SetSequenceData(*this, nullptr);
  return true;
}

PF_Err SequenceFilter::Write(Stream& stream) {
  const std::string* payload = Payload();
  const std::string text = payload != nullptr ? *payload : std::string();
  if (Knob().failWrite) stream.Skip(-(int64_t{1} << 40));  // fails; the next write succeeds
  stream << static_cast<int32_t>(text.size());
  stream.Write(text.data(), static_cast<int64_t>(text.size()));
  return 0;
}

PF_Err SequenceFilter::Read(Stream& stream) {
  int32_t length = 0;
  stream >> length;
  if (stream.GetError() != 0) return 0;
  // The limit of 16777216 stops a damaged length before it becomes a huge allocation.
  if (length < 0 || length > (1 << 24)) {
    stream.SetError(kIOErr);
    return 0;
  }
  std::string text(static_cast<size_t>(length), '\0');
  if (const int32_t result = stream.Read(text.data(), length); result != 0) {
    stream.SetError(result);
    return 0;
  }
  // The payload is attached after the whole text has been read, so a failed read leaves no partial
  // string in the record. Failures are reported through the stream, not the return value.
  SetSequenceData(*this, reinterpret_cast<char*>(new std::string(std::move(text))));
  return 0;
}

PF_Err SequenceFilter::AudioWrite(FilterShell&, Stream& stream) {
  const std::string& text = Knob().reactorPayload;
  stream << static_cast<int32_t>(text.size());
  stream.Write(text.data(), static_cast<int64_t>(text.size()));
  return 0;
}

PF_Err SequenceFilter::AudioRead(FilterShell&, Stream& stream) {
  ++Knob().reactorReads;
  int32_t length = 0;
  stream >> length;
  if (stream.GetError() != 0 || length < 0 || length > 4096) return kIOErr;
  Knob().reactorRead.assign(static_cast<size_t>(length), '\0');
  return static_cast<PF_Err>(stream.Read(Knob().reactorRead.data(), length));
}

namespace {
FilterShell* CreateSequenceFilter() { return new SequenceFilter(); }
}  // namespace

void InstallSequenceFilter() {
  AERegistry::RegisterFilter(kSequenceFilterId, &CreateSequenceFilter, nullptr);
  ShellHooks hooks;
  hooks.sequenceCommand = &SequenceDataCommand;
  InstallShellHooks(hooks);
}

void RemoveSequenceHooks() { InstallShellHooks(ShellHooks{}); }

}  // namespace seqtest
