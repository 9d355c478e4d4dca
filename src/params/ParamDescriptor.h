#pragma once

#include <cstdint>

#include "platform/pixels/PixelTypes.h"
#include "params/ParameterValue.h"

struct Vector2;

// Parameter type bytes that shared code names; the full list is in the control kinds.
enum : uint8_t {
  kParamTypeSlider = 0,
  kParamTypeAngle = 1,
  kParamTypePoint = 2,
  kParamTypePointVertical = 3,
  kParamTypeColour = 12,
  kParamTypeUndescribed = 14,
  kParamTypeCheckbox = 17,
  kParamTypePopup = 18,
  kParamTypePointPair = 20,
  kParamTypeSliderWithUIFlag = 52,
};

// One parameter's description, a plain record copied by value. The reserved fields have no
// reader; they carry the values the standard table gives them.
struct ParamDescriptor {
  float mMinFloat = 0.0f;
  float mMaxFloat = 0.0f;
  float mMinSliderFloat = 0.0f;
  float mMaxSliderFloat = 0.0f;
  uint32_t mMasterParamNo = 0;  // next member of the lock ring; 0 (or itself) for none
  int16_t mReservedShort = 2;
  uint8_t mParameterType = kParamTypeUndescribed;
  uint8_t mLockDefault = 0;
  uint8_t mReservedByte = 0;
  uint8_t mReservedFlag = 1;
  uint32_t mReservedWord = 4;
  uint32_t mParamUIFlags = 0;
  int32_t mDownResourceID = -1;
  int32_t mDisabledResourceID = -1;
  uint8_t mRequiresHostAudio = 0;
  uint32_t mParamHostFlags = 0;
  ParameterValue mDefaultValue;
  uint8_t mHasAltDefault = 0;
  ParameterValue mAltDefault;

  ParamDescriptor() = default;
  ParamDescriptor(unsigned int defaultWord, unsigned char type, bool reservedFlag);
  ParamDescriptor(float min, float max, float defaultValue, unsigned char type,
                  unsigned char reservedByte);
  ParamDescriptor(float min, float max, float sliderMin, float sliderMax, float defaultValue,
                  unsigned char type, unsigned char reservedByte);
  ParamDescriptor(float min, float max, float sliderMin, float sliderMax, float defaultValue,
                  unsigned char type, unsigned int master, unsigned int unused,
                  unsigned char reservedByte);
  ParamDescriptor(Pix32 colour, unsigned char type, unsigned char reservedByte);
  ParamDescriptor(PixFloat colour, unsigned char type, unsigned char reservedByte);
  // A point whose coordinates live under two other identifiers; the vector is not used.
  ParamDescriptor(unsigned int horizontalID, unsigned int verticalID, const Vector2& unused);

  friend bool operator==(const ParamDescriptor&, const ParamDescriptor&) = default;
};

// A float colour packed as four bytes: each channel × 255 truncated toward zero, low byte kept.
ParameterValue PackFloatColour(PixFloat colour);
