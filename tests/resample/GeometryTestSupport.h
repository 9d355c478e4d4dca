/*
 * Supplies the geometry tests with a host whose frame size, pixel aspect and field flag are fixed
 * at construction, and a key frame that returns the same values whatever the time.
 */
#pragma once

#include <map>

#include "params/BaseKeyFrame.h"
#include "../params/ParamsTestHost.h"

namespace resampletest {

// A host with a chosen frame, pixel aspect and field rendering.
class GeometryHost : public ParamsTestHost {
 public:
  GeometryHost(int width, int height, float aspect = 1.0f, bool fields = false) : mAspect(aspect), mFields(fields) {
    // Height goes before width in the box, and both must fit in 16 bits.
    mDestinationBox = ShortRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
  }
  float GetPixelAspect() override { return mAspect; }
  bool GetFieldRendering() override { return mFields; }

 private:
  float mAspect;
  bool mFields;
};

// Values set by the test; everything else answers the description defaults.
class GeometryKeyFrame : public BaseKeyFrame {
 public:
  // An unset id falls through to its default, so a test sets just the parameters it is about.
  ParameterValue GetParamValue(uint32_t id) override {
    auto found = mValues.find(id);
    return found != mValues.end() ? found->second : GetDefaultValue(id);
  }
  void SetParamValue(uint32_t id, ParameterValue value) override { mValues[id] = value; }
  // The presence of the id decides, not the stored bool.
  bool GetParamLock(uint32_t id) override { return mLocks.count(id) != 0; }
  void Set(uint32_t id, float value) { SetParamValue(id, ParameterValue::FromFloat(value)); }
  void SetInt(uint32_t id, int32_t value) { SetParamValue(id, ParameterValue::FromInt(value)); }
  void Lock(uint32_t id) { mLocks[id] = true; }

 private:
  std::map<uint32_t, ParameterValue> mValues;
  std::map<uint32_t, bool> mLocks;
};

}  // namespace resampletest
