/*
 * Stores descriptions by identifier behind a reader-writer lock: look-ups share it, changes hold
 * it alone. Results are copied out while the lock is held, so callers keep values that later
 * writes cannot alter. The writing methods differ in what they do with an entry that is already
 * there.
 */
#include "params/ParamDescription.h"

#include <mutex>

#include "params/ParamIdentifier.h"
#include "params/StandardParamTable.h"

ParamDescription::ParamDescription(bool withStandardTable) {
  if (!withStandardTable) return;
  for (const StandardParamRow& row : StandardParamRows()) {
    // No lock is taken because no other thread can reach the map during construction. If two rows
    // share an identifier, the later one wins.
    mEntries.insert_or_assign(row.mID, MakeStandardDescriptor(row));
  }
}

bool ParamDescription::exists(uint32_t id) const {
  std::shared_lock lock(mLock);
  return mEntries.find(id) != mEntries.end();
}

bool ParamDescription::Declare(uint32_t id, const ParamDescriptor& descriptor) {
  std::unique_lock lock(mLock);
  return mEntries.try_emplace(id, descriptor).second;
}

void ParamDescription::Override(uint32_t id, const ParamDescriptor& descriptor) {
  std::unique_lock lock(mLock);
  mEntries.insert_or_assign(id, descriptor);
}

bool ParamDescription::Replace(uint32_t id, const ParamDescriptor& descriptor) {
  {
    // Comparing under the shared lock first lets an unchanged descriptor pass without holding up
    // readers.
    std::shared_lock lock(mLock);
    const auto it = mEntries.find(id);
    if (it != mEntries.end() && it->second == descriptor) return false;
  }
  std::unique_lock lock(mLock);
  // The lock was released in between, so the earlier iterator and comparison no longer count and
  // the entry is looked up again.
  auto [it, added] = mEntries.try_emplace(id, descriptor);
  if (added) return true;
  if (it->second == descriptor) return false;  // another thread wrote it meanwhile
  it->second = descriptor;
  return true;
}

void ParamDescription::AddHostFlags(uint32_t id, uint32_t flags) {
  std::unique_lock lock(mLock);
  // operator[] inserts a default descriptor (type 14) for a missing identifier, and the flags are
  // then added to it.
  mEntries[id].mParamHostFlags |= flags;
}

std::optional<ParamDescriptor> ParamDescription::Find(uint32_t id) const {
  std::shared_lock lock(mLock);
  const auto it = mEntries.find(id);
  if (it == mEntries.end()) return std::nullopt;
  return it->second;
}

ParameterValue ParamDescription::DefaultValue(uint32_t id) const {
  std::shared_lock lock(mLock);
  auto it = mEntries.find(id);
  // For example, 0x00033005 without its own entry falls back to 0x00030005.
  if (it == mEntries.end()) it = mEntries.find(MaskParamInstance(id));
  return it == mEntries.end() ? ParameterValue() : it->second.mDefaultValue;
}

std::size_t ParamDescription::size() const {
  std::shared_lock lock(mLock);
  return mEntries.size();
}

std::vector<uint32_t> ParamDescription::Identifiers() const {
  std::shared_lock lock(mLock);
  std::vector<uint32_t> ids;
  ids.reserve(mEntries.size());
  for (const auto& entry : mEntries) ids.push_back(entry.first);
  return ids;
}
