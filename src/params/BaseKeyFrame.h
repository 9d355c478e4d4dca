#pragma once

#include <cstdint>
#include <utility>

#include "params/ParamDescriptionOwner.h"

class Matrix4;

// What renderers read parameter values through. Bound to the description map of the filter
// that built it, so values it does not hold answer that filter's defaults. The last five
// operations exist for key frames that carry several objects; no key frame here uses them.
class BaseKeyFrame : public ParamDescriptionOwner {
 public:
  explicit BaseKeyFrame(bool unused = false) : ParamDescriptionOwner(unused) {}
  explicit BaseKeyFrame(ParamDescriptionRef map) : ParamDescriptionOwner(std::move(map)) {}
  virtual ~BaseKeyFrame() = default;

  virtual ParameterValue GetParamValue(uint32_t id) = 0;
  virtual void SetParamValue(uint32_t id, ParameterValue value) = 0;
  virtual bool GetParamLock(uint32_t /*id*/) { return false; }
  virtual void ResetMatrix(Matrix4& /*matrix*/) {}
  virtual void ResetParameters(float /*time*/) {}
  // True when ResetParameters re-reads every value at another time and ResetMatrix rebuilds a
  // matrix from them. A key frame that only holds what was written into it (ResetParameters
  // then drops it all) answers false, and renderers do not sample other times through it.
  virtual bool ReadsOtherTimes() const { return false; }
  virtual void ResetFrame() {}
  virtual void SetCurrentObject(unsigned int /*object*/) {}
  virtual unsigned int GetCurrentObject() const { return 0; }
  virtual void* GetObjectList() { return nullptr; }
};
