/*
 * Keeps the live sequence records in one process-wide map from host handle to record, behind one
 * mutex. Add moves ownership in, Remove moves it back out, and Find lends a raw pointer that stays
 * good only until its entry is removed or replaced. The lock covers the map, not what a caller
 * does with a record after Find returns.
 */
#include "shell/sequence/SequenceRegistry.h"

#include <map>
#include <mutex>

namespace SequenceRegistry {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<PF_Handle, std::unique_ptr<LiveSequenceRecord>> records;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // outlives every static that might set down
  return *registry;
}

}  // namespace

LiveSequenceRecord* Add(PF_Handle handle, std::unique_ptr<LiveSequenceRecord> record) {
  if (handle == nullptr || !record) return nullptr;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  LiveSequenceRecord* raw = record.get();
  // Adding under a handle already present destroys the earlier record, and pointers lent for it
  // with it.
  r.records[handle] = std::move(record);
  return raw;
}

LiveSequenceRecord* Find(PF_Handle handle) {
  if (handle == nullptr) return nullptr;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  const auto it = r.records.find(handle);
  return it != r.records.end() ? it->second.get() : nullptr;
}

std::unique_ptr<LiveSequenceRecord> Remove(PF_Handle handle) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  const auto it = r.records.find(handle);
  if (it == r.records.end()) return nullptr;
  std::unique_ptr<LiveSequenceRecord> record = std::move(it->second);
  r.records.erase(it);
  return record;
}

bool StampInUse(uint32_t stamp, const LiveSequenceRecord* except) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (const auto& [handle, record] : r.records) {
    // Skipping one record lets a caller test that record's stamp without matching itself.
    if (record.get() != except && record->shellData && record->shellData->Stamp() == stamp) return true;
  }
  return false;
}

std::size_t LiveCount() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.records.size();
}

}  // namespace SequenceRegistry
