#pragma once

#include <cstdint>
#include <map>

#include "params/BaseKeyFrame.h"
#include "params/ParameterRecord.h"
#include "host/HostDependent.h"

// A host-bound set of parameter records keyed by identifier. Reading never changes the
// records, so a filled key frame can be read from several threads at once.
class KeyFrameStorage : public HostDependent, public BaseKeyFrame {
 public:
  explicit KeyFrameStorage(Host* host);
  KeyFrameStorage(Host* host, ParamDescriptionRef map);
  ~KeyFrameStorage() override;

  // The record's value; 0 when there is none (no record is made).
  ParameterValue GetParamValue(uint32_t id) override;
  // Makes the record with interpolation 5 when there is none, then stores the value.
  void SetParamValue(uint32_t id, ParameterValue value) override;

  // Whether a record with exactly this identifier exists.
  bool GetParameterUsed(uint32_t id) const { return mRecords.find(id) != mRecords.end(); }
  const ParameterRecord* FindRecord(uint32_t id) const;
  const std::map<uint32_t, ParameterRecord>& GetRecords() const { return mRecords; }

 protected:
  std::map<uint32_t, ParameterRecord> mRecords;
};
