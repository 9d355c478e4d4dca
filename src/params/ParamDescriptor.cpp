/*
 * Builds parameter descriptors from the different shapes of default: a raw word, a float with
 * ranges, a colour, or a pair of identifiers. Each constructor reduces its default to one 32-bit
 * value and leaves the fields it doesn't set at the defaults of the struct. Float colours are
 * first packed to bytes, channel by channel.
 */
#include "params/ParamDescriptor.h"

#include <cmath>
#include <limits>

namespace {

uint8_t ColourByte(float channel) {
  // 0.5 gives 127.5 and so 127. Channels outside 0 to 1 wrap rather than saturate while they fit
  // an int32: 2.0 gives 510 (0x1FE), kept as 254.
  const float scaled = std::trunc(channel * 255.0f);
  // Out-of-range and NaN channels are clamped before the conversion, which would otherwise be
  // undefined; in range this is the plain truncation with the low byte kept.
  if (!(scaled == scaled)) return 0;
  if (scaled <= float(std::numeric_limits<int32_t>::min())) return 0;
  // The largest int32 rounds up to 2^31 as a float, which no longer fits, so equality must be
  // caught here too.
  if (scaled >= float(std::numeric_limits<int32_t>::max())) return 0xFF;
  return static_cast<uint8_t>(static_cast<int32_t>(scaled) & 0xFF);
}

}  // namespace

ParameterValue PackFloatColour(PixFloat colour) {
  return ParameterValue::FromColour(ColourByte(colour.alpha), ColourByte(colour.red),
                                    ColourByte(colour.green), ColourByte(colour.blue));
}

ParamDescriptor::ParamDescriptor(unsigned int defaultWord, unsigned char type, bool reservedFlag)
    : mParameterType(type),
      mReservedFlag(reservedFlag ? 1 : 0),
      mDefaultValue(ParameterValue::FromBits(defaultWord)) {}

// Without a separate slider range, the slider spans the full range.
ParamDescriptor::ParamDescriptor(float min, float max, float defaultValue, unsigned char type,
                                 unsigned char reservedByte)
    : mMinFloat(min),
      mMaxFloat(max),
      mMinSliderFloat(min),
      mMaxSliderFloat(max),
      mParameterType(type),
      mReservedByte(reservedByte),
      mDefaultValue(ParameterValue::FromFloat(defaultValue)) {}

// Type 52 alone gets UI flag 8 here; other types start with no UI flags.
ParamDescriptor::ParamDescriptor(float min, float max, float sliderMin, float sliderMax,
                                 float defaultValue, unsigned char type,
                                 unsigned char reservedByte)
    : mMinFloat(min),
      mMaxFloat(max),
      mMinSliderFloat(sliderMin),
      mMaxSliderFloat(sliderMax),
      mParameterType(type),
      mReservedByte(reservedByte),
      mParamUIFlags(type == kParamTypeSliderWithUIFlag ? 8u : 0u),
      mDefaultValue(ParameterValue::FromFloat(defaultValue)) {}

ParamDescriptor::ParamDescriptor(float min, float max, float sliderMin, float sliderMax,
                                 float defaultValue, unsigned char type, unsigned int master,
                                 unsigned int /*unused*/, unsigned char reservedByte)
    : ParamDescriptor(min, max, sliderMin, sliderMax, defaultValue, type, reservedByte) {
  // A delegating constructor can't also initialise members, so the master is set in the body,
  // after the delegated constructor has left it at 0.
  mMasterParamNo = master;
}

ParamDescriptor::ParamDescriptor(Pix32 colour, unsigned char type, unsigned char reservedByte)
    : mParameterType(type),
      mReservedByte(reservedByte),
      mDefaultValue(ParameterValue::FromColour(colour)) {}

ParamDescriptor::ParamDescriptor(PixFloat colour, unsigned char type, unsigned char reservedByte)
    : mParameterType(type), mReservedByte(reservedByte), mDefaultValue(PackFloatColour(colour)) {}

// The default word carries the horizontal identifier, not a coordinate, and the master field
// carries the vertical one, so a lock ring walk from this entry goes on to the vertical
// identifier.
ParamDescriptor::ParamDescriptor(unsigned int horizontalID, unsigned int verticalID,
                                 const Vector2& /*unused*/)
    : mMasterParamNo(verticalID),
      mReservedShort(0),
      mParameterType(kParamTypePointPair),
      mReservedFlag(0),
      mDefaultValue(ParameterValue::FromBits(horizontalID)) {}
