/*
 * Checks which field values the ParamDescriptor constructors leave behind and how a colour default
 * is packed into the 32-bit default word. Descriptors are plain values here, so the tests need no
 * map, slot or host.
 */
#include <gtest/gtest.h>

#include <limits>

#include "params/ParamDescriptor.h"

// The plane's vector type, as the geometry header defines it; the point constructor only
// takes it by reference.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;
};

namespace {

TEST(ParamDescriptor, DefaultIsTheUndescribedKind) {
  const ParamDescriptor d;
  EXPECT_EQ(d.mParameterType, 14);
  EXPECT_EQ(d.mReservedShort, 2);
  EXPECT_EQ(d.mReservedFlag, 1);
  EXPECT_EQ(d.mReservedWord, 4u);
  EXPECT_EQ(d.mDownResourceID, -1);
  EXPECT_EQ(d.mDisabledResourceID, -1);
  EXPECT_EQ(d.mMasterParamNo, 0u);
  EXPECT_EQ(d.mDefaultValue.Bits(), 0u);
}

TEST(ParamDescriptor, ConstructorsSetTheirFields) {
  const ParamDescriptor word(7u, 18, false);
  EXPECT_EQ(word.mDefaultValue.Int(), 7);
  EXPECT_EQ(word.mParameterType, 18);
  EXPECT_EQ(word.mReservedFlag, 0);

  // This form takes a single range, and the slider limits come out as the same -1 and 5.
  const ParamDescriptor plain(-1.0f, 5.0f, 2.0f, 0, 1);
  EXPECT_EQ(plain.mMinSliderFloat, -1.0f);
  EXPECT_EQ(plain.mMaxSliderFloat, 5.0f);
  EXPECT_EQ(plain.mDefaultValue.Float(), 2.0f);
  EXPECT_EQ(plain.mReservedByte, 1);
  EXPECT_EQ(plain.mReservedFlag, 1);

  // The longer form takes the slider range apart from the value range, here up to 50 within 100,
  // and then the master number 0x42.
  const ParamDescriptor ringed(0, 100, 0, 50, 10, 0, 0x42u, 99u, 0);
  EXPECT_EQ(ringed.mMasterParamNo, 0x42u);
  EXPECT_EQ(ringed.mMaxSliderFloat, 50.0f);

  // The first word lands in the default value and the second in the master number.
  const ParamDescriptor point(0x10u, 0x11u, Vector2{});
  EXPECT_EQ(point.mParameterType, 20);
  EXPECT_EQ(point.mDefaultValue.Bits(), 0x10u);
  EXPECT_EQ(point.mMasterParamNo, 0x11u);
  EXPECT_EQ(point.mReservedShort, 0);
  EXPECT_EQ(point.mReservedFlag, 0);
}

TEST(ParamDescriptor, Type52AloneGetsUIFlag8) {
  EXPECT_EQ(ParamDescriptor(0, 1, 0, 1, 0.5f, 52, 0).mParamUIFlags, 8u);
  EXPECT_EQ(ParamDescriptor(0, 1, 0, 1, 0.5f, 0, 0).mParamUIFlags, 0u);
  // The constructor that also takes a master number applies the same flag rule.
  EXPECT_EQ(ParamDescriptor(0, 1, 0, 1, 0.5f, 52, 3u, 0u, 0).mParamUIFlags, 8u);
}

struct ColourCase {
  float channel;
  uint8_t byte;
};

TEST(ParamDescriptor, FloatColoursPackTruncatedBytes) {
  // Channels are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, and 0.999 gives
  // 254.745 and so 254. A slightly negative channel is not held at 0 but keeps its low byte. NaN
  // gives 0, and the huge values end as 0xFF and 0, the low bytes of the largest and smallest
  // 32-bit integers.
  const ColourCase cases[] = {
      {1.0f, 255}, {0.5f, 127}, {0.0f, 0}, {0.999f, 254}, {-0.5f, 0x81},  // low byte of -127
      {std::numeric_limits<float>::quiet_NaN(), 0}, {1e30f, 0xFF}, {-1e30f, 0},
  };
  for (const ColourCase& c : cases) {
    const ParamDescriptor d(PixFloat{c.channel, 0.0f, 1.0f, 0.5f}, 12, 0);
    const Pix32 packed = d.mDefaultValue.Colour();
    EXPECT_EQ(packed.alpha, c.byte) << c.channel;
    EXPECT_EQ(packed.red, 0);
    EXPECT_EQ(packed.green, 255);
    EXPECT_EQ(packed.blue, 127);
  }
  const ParamDescriptor bytes(Pix32{1, 2, 3, 4}, 12, 1);
  // Alpha takes the lowest byte and blue the highest, so 1, 2, 3, 4 reads as 0x04030201.
  EXPECT_EQ(bytes.mDefaultValue.Bits(), 0x04030201u);
  EXPECT_EQ(bytes.mReservedByte, 1);
}

}  // namespace
