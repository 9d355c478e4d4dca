/*
 * Keeps parameter records in a map by identifier: reads look up without inserting, and a write
 * creates the missing record first.
 */
#include "params/KeyFrameStorage.h"

#include <utility>

namespace {
constexpr unsigned short kPlainStorageInterpolation = 5;
}

KeyFrameStorage::KeyFrameStorage(Host* host) : HostDependent(host), BaseKeyFrame(false) {}

KeyFrameStorage::KeyFrameStorage(Host* host, ParamDescriptionRef map)
    : HostDependent(host), BaseKeyFrame(std::move(map)) {}

KeyFrameStorage::~KeyFrameStorage() = default;

ParameterValue KeyFrameStorage::GetParamValue(uint32_t id) {
  const ParameterRecord* record = FindRecord(id);
  return record ? record->mValue : ParameterValue();
}

void KeyFrameStorage::SetParamValue(uint32_t id, ParameterValue value) {
  auto it = mRecords.find(id);
  if (it == mRecords.end()) {
    // Passing *this binds the record to this key frame's map rather than the thread's slot in use.
    // The lock default it reads stays; the default value is overwritten below.
    it = mRecords.try_emplace(id, *this, id, kPlainStorageInterpolation).first;
  }
  it->second.mValue = value;
}

const ParameterRecord* KeyFrameStorage::FindRecord(uint32_t id) const {
  const auto it = mRecords.find(id);
  return it == mRecords.end() ? nullptr : &it->second;
}
