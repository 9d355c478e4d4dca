#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "params/KeyFrameStorage.h"

class CPathGroup;

// The snapshot of a filter's parameter values at one moment that renderers read. Values the
// filter never wrote answer the description defaults of the map it was built under. Records
// of a lock ring (linked by their descriptions' masters) move together while locked.
//
// Filled on the thread of the host call before rendering; renderers then only read it, and
// GetParamValue changes neither the records nor any description map.
class KeyFrame : public KeyFrameStorage {
 public:
  explicit KeyFrame(Host* host);
  KeyFrame(Host* host, ParamDescriptionRef map);
  ~KeyFrame() override;

  // The record's value; without one, the description default (exact identifier first).
  ParameterValue GetParamValue(uint32_t id) override;
  // Without a record, first sets the host's default interpolation (which makes one unless
  // that default is 0); a locked record passes the value to the ring members that have one.
  void SetParamValue(uint32_t id, ParameterValue value) override;
  // The record's lock; without one, that of the first ring member with a record; else the
  // description's lock default.
  bool GetParamLock(uint32_t id) override;
  // Drops every record, then SetTime(time).
  void ResetParameters(float time) override;
  // Clamps to [0, 1] (NaN to 0) and quantises to the host's step count.
  virtual void SetTime(float time);
  virtual void AddToLazyParamCheckoutMap(int /*id*/, int /*control*/) {}

  // Quantises the stored time to the host's step count without clamping.
  void ConvertTime();
  float GetTime() const { return mTime; }

  // Code 0 drops the record (and, when it is locked, the records of its ring); a non-zero
  // code makes the record when missing and sets its interpolation, also on the ring's records
  // while it is locked.
  void SetParameterInterpolation(uint32_t id, unsigned short code);
  // Sets the record's lock and hands lock, interpolation and value to the ring members that
  // have records. Without a record nothing happens.
  void FlipParamLock(uint32_t id, unsigned short lock);
  // Moves the value toward `target` by `weight`; without a record stores `target`.
  void MixFloatParamValue(uint32_t id, float target, float weight);

  // The lock ring of `id` under this key frame's descriptions (bounded walk).
  std::vector<uint32_t> GetLockRing(uint32_t id) const;

  // The mask path the pixel chooser's frame settings attach beside the values. It goes with
  // copies of the key frame and nowhere else: never streamed, stored, mixed or compared.
  // Shared, because the filter replaces its own group each time it fills a key frame.
  void SetMaskPathGroup(std::shared_ptr<CPathGroup> group) { mMaskPathGroup = std::move(group); }
  const std::shared_ptr<CPathGroup>& GetMaskPathGroup() const { return mMaskPathGroup; }

 protected:
  unsigned short HostDefaultInterpolation() const;
  float QuantiseTime(float time) const;

  float mTime = 0.5f;
  bool mFlag = false;  // carried, read by nothing here
  std::shared_ptr<CPathGroup> mMaskPathGroup;
};
