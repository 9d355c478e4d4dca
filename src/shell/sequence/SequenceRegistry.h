// The process-local registry of the sequence records this process made. A handle is taken
// for a live record only when it is registered here; the record's objects are reached through
// the entry, so bytes that look like a record (a copied handle, a crafted project) are never
// followed as pointers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "aesdk/pf_types.h"
#include "shell/sequence/SequenceRecord.h"
#include "shell/sequence/ShellData.h"

struct LiveSequenceRecord {
  SequenceRecord record{};               // the authoritative record; the handle holds a copy
  std::unique_ptr<ShellData> shellData;  // record.shellData mirrors it
  // Flat data that could not be read, written back unchanged on flatten.
  bool keepsUnreadable = false;
  std::vector<uint8_t> unreadableBytes;

  void SetShellData(std::unique_ptr<ShellData> data) {
    shellData = std::move(data);
    record.shellData = shellData.get();
  }
};

namespace SequenceRegistry {

// Registers a record for a handle this process made; the registry owns it from then on.
LiveSequenceRecord* Add(PF_Handle handle, std::unique_ptr<LiveSequenceRecord> record);
// The live record of a handle, or null.
LiveSequenceRecord* Find(PF_Handle handle);
// Takes a record out of the registry (its handle is being disposed of or flattened).
std::unique_ptr<LiveSequenceRecord> Remove(PF_Handle handle);
// Whether a live record other than `except` has shell data with this stamp.
bool StampInUse(uint32_t stamp, const LiveSequenceRecord* except);
std::size_t LiveCount();

}  // namespace SequenceRegistry
