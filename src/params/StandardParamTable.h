#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "params/ParamDescriptor.h"

// The descriptions every filter slot starts from unless the filter's own identifiers collide
// with them: 3D transform, picture-in-picture border and shadow, crop and edge sets, camera,
// lights, the older pixel chooser, mix and alpha, options and a few group values. Shared
// code reads these identifiers from key frames whether or not the filter declares them.
struct StandardParamRow {
  uint32_t mID;
  uint8_t mType;
  float mMin, mMax, mSliderMin, mSliderMax;
  uint32_t mDefaultBits;
  uint32_t mMaster;
  uint8_t mReservedByte;
  uint8_t mReservedFlag;
  uint32_t mReservedWord;
};

inline constexpr std::size_t kStandardParamCount = 367;

std::span<const StandardParamRow> StandardParamRows();
ParamDescriptor MakeStandardDescriptor(const StandardParamRow& row);
