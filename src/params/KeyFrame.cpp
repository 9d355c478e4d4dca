/*
 * Keeps parameter values in records keyed by identifier and answers reads from them, falling back
 * to defaults where no record exists. Writes go through SetParameterInterpolation when the
 * parameter is not in use yet, because that is where a record is made; the value is stored
 * afterwards. A non-zero lock makes an interpolation or value change spread to the ring that
 * GetLockRing returns. Time is held as a fraction, rounded to the host's steps by QuantiseTime.
 */
#include "params/KeyFrame.h"

#include <cmath>
#include <utility>

#include "params/LockRing.h"
#include "host/Host.h"

namespace {
// What every host answers; used when a key frame has no host.
constexpr unsigned short kFallbackInterpolation = 4;
constexpr long kFallbackTotal = 30;
}  // namespace

KeyFrame::KeyFrame(Host* host) : KeyFrameStorage(host) {}

KeyFrame::KeyFrame(Host* host, ParamDescriptionRef map) : KeyFrameStorage(host, std::move(map)) {}

KeyFrame::~KeyFrame() = default;

ParameterValue KeyFrame::GetParamValue(uint32_t id) {
  const ParameterRecord* record = FindRecord(id);
  return record ? record->mValue : GetDefaultValue(id);
}

void KeyFrame::SetParamValue(uint32_t id, ParameterValue value) {
  if (!GetParameterUsed(id)) SetParameterInterpolation(id, HostDefaultInterpolation());
  const auto it = mRecords.find(id);
  // With a host default interpolation of 0 the call above makes no record, so the value is dropped
  // and reads keep answering the default.
  if (it == mRecords.end()) return;
  it->second.mValue = value;
  if (it->second.mLock == 0) return;
  for (const uint32_t member : GetLockRing(id)) {
    if (const auto m = mRecords.find(member); m != mRecords.end()) m->second.mValue = value;
  }
}

bool KeyFrame::GetParamLock(uint32_t id) {
  if (const ParameterRecord* record = FindRecord(id)) return record->mLock != 0;
  for (const uint32_t member : GetLockRing(id)) {
    if (const ParameterRecord* record = FindRecord(member)) return record->mLock != 0;
  }
  return GetLockDefault(id) != 0;
}

void KeyFrame::ResetParameters(float time) {
  // Only the records go; the mask path group stays attached.
  mRecords.clear();
  SetTime(time);
}

void KeyFrame::SetTime(float time) {
  if (!(time >= 0.0f)) time = 0.0f;  // also NaN
  if (time > 1.0f) time = 1.0f;
  mTime = QuantiseTime(time);
}

void KeyFrame::ConvertTime() { mTime = QuantiseTime(mTime); }

void KeyFrame::SetParameterInterpolation(uint32_t id, unsigned short code) {
  auto it = mRecords.find(id);
  if (code == 0) {
    if (it == mRecords.end()) return;
    if (it->second.mLock != 0) {
      for (const uint32_t member : GetLockRing(id)) mRecords.erase(member);
    }
    // Erased by key, not through the iterator, which the loop above may already have invalidated
    // if the ring lists this identifier too.
    mRecords.erase(id);
    return;
  }
  if (it == mRecords.end()) {
    it = mRecords.try_emplace(id, *this, id, code).first;
    if (it->second.mLock != 0) {
      // A ring member already set free frees the new record too.
      for (const uint32_t member : GetLockRing(id)) {
        const ParameterRecord* record = FindRecord(member);
        if (record != nullptr && record->mLock == 0) {
          it->second.mLock = 0;
          break;
        }
      }
    }
  }
  it->second.mInterpolation = code;
  if (it->second.mLock == 0) return;
  for (const uint32_t member : GetLockRing(id)) {
    // An existing member record keeps its value and lock and takes only the code.
    mRecords.try_emplace(member, *this, member, code).first->second.mInterpolation = code;
  }
}

void KeyFrame::FlipParamLock(uint32_t id, unsigned short lock) {
  const auto it = mRecords.find(id);
  if (it == mRecords.end()) return;
  ParameterRecord& record = it->second;
  record.mLock = lock;
  // Runs for lock 0 as well, so members leave the ring with equal values and change separately
  // from then on.
  for (const uint32_t member : GetLockRing(id)) {
    const auto m = mRecords.find(member);
    if (m == mRecords.end()) continue;
    m->second.mLock = lock;
    m->second.mInterpolation = record.mInterpolation;
    m->second.mValue = record.mValue;
  }
}

void KeyFrame::MixFloatParamValue(uint32_t id, float target, float weight) {
  if (GetParameterUsed(id)) {
    const float current = GetParamValue(id).Float();
    // From 10 toward 20 with weight 0.25 this stores 12.5; the weight is not clamped, so one above
    // 1 overshoots the target.
    SetParamValue(id, ParameterValue::FromFloat(current + (target - current) * weight));
    return;
  }
  SetParameterInterpolation(id, HostDefaultInterpolation());
  SetParamValue(id, ParameterValue::FromFloat(target));
}

std::vector<uint32_t> KeyFrame::GetLockRing(uint32_t id) const {
  return LockRingMembers(GetParamDescription(), id);
}

unsigned short KeyFrame::HostDefaultInterpolation() const {
  if (mHost == nullptr) return kFallbackInterpolation;
  const int code = mHost->GetDefInterpolation();
  // The range test keeps the cast from wrapping: 65537 would otherwise become code 1.
  return code > 0 && code <= 0xFFFF ? static_cast<unsigned short>(code) : 0;
}

float KeyFrame::QuantiseTime(float time) const {
  const long total = mHost != nullptr ? mHost->GetTotalSteps() : kFallbackTotal;
  // Zero steps would divide by zero below, so the time passes through unrounded.
  if (total == 0) return time;
  const float steps = static_cast<float>(total);
  // With 30 steps, 0.51 gives 15.3, rounds to 15 and returns 0.5.
  return std::round(steps * time) / steps;
}
