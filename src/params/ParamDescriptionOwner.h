#pragma once

#include <cstdint>

#include "params/ParamDescriptionSlots.h"

// The base through which filters, key frames and parameter records read descriptions. It
// binds at construction to the map of the calling thread's slot in use and keeps that map
// alive.
//
// Every getter clears the instance bits of the identifier and reads the description without
// changing the map: an undescribed identifier answers the ParamDescriptor() values (type 14,
// ranges 0, master 0, lock 0, resources -1), so a later declaration of it still takes effect.
// GetDefaultValue alone tries the exact identifier first.
class ParamDescriptionOwner {
 public:
  explicit ParamDescriptionOwner(bool unused = false);
  explicit ParamDescriptionOwner(ParamDescriptionRef map);

  ParamDescription& GetParamDescription() const { return *mParamDescription; }
  const ParamDescriptionRef& GetParamDescriptionRef() const { return mParamDescription; }

  // The description of the masked identifier, or ParamDescriptor() when undescribed.
  ParamDescriptor GetDescriptor(uint32_t id) const;

  float GetMinFloat(uint32_t id) const { return GetDescriptor(id).mMinFloat; }
  float GetMaxFloat(uint32_t id) const { return GetDescriptor(id).mMaxFloat; }
  float GetMinSliderFloat(uint32_t id) const { return GetDescriptor(id).mMinSliderFloat; }
  float GetMaxSliderFloat(uint32_t id) const { return GetDescriptor(id).mMaxSliderFloat; }
  uint32_t GetMasterParamNo(uint32_t id) const { return GetDescriptor(id).mMasterParamNo; }
  uint8_t GetParameterType(uint32_t id) const { return GetDescriptor(id).mParameterType; }
  uint8_t GetLockDefault(uint32_t id) const { return GetDescriptor(id).mLockDefault; }
  uint32_t GetParamUIFlags(uint32_t id) const { return GetDescriptor(id).mParamUIFlags; }
  int32_t GetDownResourceID(uint32_t id) const { return GetDescriptor(id).mDownResourceID; }
  int32_t GetDisabledResourceID(uint32_t id) const {
    return GetDescriptor(id).mDisabledResourceID;
  }
  uint8_t GetRequiresHostAudio(uint32_t id) const { return GetDescriptor(id).mRequiresHostAudio; }
  uint32_t GetParamHostFlags(uint32_t id) const { return GetDescriptor(id).mParamHostFlags; }

  // Stores the alternative default into `value` and answers whether one exists.
  bool GetAltDefault(uint32_t id, ParameterValue& value) const;

  // The default of the exact identifier, else of the masked one, else 0.
  ParameterValue GetDefaultValue(uint32_t id) const;
  float GetDefFloat(uint32_t id) const { return GetDefaultValue(id).Float(); }

 protected:
  ParamDescriptionRef mParamDescription;  // never null
};
