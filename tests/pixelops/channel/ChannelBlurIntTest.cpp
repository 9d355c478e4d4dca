#include <gtest/gtest.h>

#include "ChannelTestSupport.h"
#include "pixelops/channel/ChannelBlur.h"

// The integer channel blurs: 2.30 fixed-point passes pinned on small rows, the choice
// between the fixed-point and the float pass, the range limits, and the sub-unit tent that
// moves each sample toward the radius-1 tent by r.
namespace {

using namespace ChannelTest;

template <typename T>
std::vector<T> BlurRow(const std::vector<T>& row, float radius, bool tent, int32_t maximum = ChannelLimits<T>::kMaximum,
                       int32_t minimum = 0) {
  ChannelBuffer<T> source(int(row.size()), 1), destination(int(row.size()), 1);
  FillRows(source, row);
  destination.SetLimits(maximum, minimum);
  if (tent) {
    ChannelTriangleBlur<T> blur(nullptr, destination, source, nullptr);
    blur.blur(radius, 0.0f);
  } else {
    ChannelBoxBlur<T> blur(nullptr, destination, source, nullptr);
    blur.blur(radius, 0.0f);
  }
  return Values(destination);
}

TEST(ChannelBlurInt, FixedPointPassesOnAnImpulse) {
  using V8 = std::vector<uint8_t>;
  using V16 = std::vector<uint16_t>;
  // Box r = 1: thirds; r = 0.3: weights 0.3, 1, 0.3 over 1.6 (not over 1): 255 gives 47.8 and 159.4.
  EXPECT_EQ(BlurRow<uint8_t>({0, 0, 255, 0, 0}, 1.0f, false), (V8{0, 85, 85, 85, 0}));
  EXPECT_EQ(BlurRow<uint8_t>({0, 0, 255, 0, 0}, 0.3f, false), (V8{0, 48, 159, 48, 0}));
  EXPECT_EQ(BlurRow<uint16_t>({0, 0, 32768, 0, 0}, 0.3f, false), (V16{0, 6144, 20480, 6144, 0}));
  EXPECT_EQ(BlurRow<uint16_t>({0, 0, 32768, 0, 0}, 0.5f, false), (V16{0, 8192, 16384, 8192, 0}));
  // Tent r = 1: 1, 2, 1 over 4, rounded.
  EXPECT_EQ(BlurRow<uint8_t>({0, 0, 255, 0, 0}, 1.0f, true), (V8{0, 64, 128, 64, 0}));
  EXPECT_EQ(BlurRow<uint16_t>({0, 0, 32768, 0, 0}, 1.0f, true), (V16{0, 8192, 16384, 8192, 0}));
  // Tent r = 2: 1, 2, 3, 2, 1 over 9.
  EXPECT_EQ(BlurRow<int32_t>({0, 0, 0, 900, 0, 0, 0}, 2.0f, true, 1024), (std::vector<int32_t>{0, 100, 200, 300, 200, 100, 0}));
}

// Below radius 1 the tent is the radius-1 tent with each sample moved toward it by r
// (16.16, arithmetic shift): 255 toward 128 by a half gives 191, 0 toward 64 gives 32.
TEST(ChannelBlurInt, SubUnitTentMovesEachSampleTowardTheRadiusOneTent) {
  EXPECT_EQ(BlurRow<uint8_t>({0, 0, 255, 0, 0}, 0.5f, true), (std::vector<uint8_t>{0, 32, 191, 32, 0}));
  // A constant row stays itself (it is not mixed with the zeroed destination).
  EXPECT_EQ(BlurRow<uint8_t>(std::vector<uint8_t>(6, 200), 0.5f, true), std::vector<uint8_t>(6, 200));
  EXPECT_EQ(BlurRow<uint16_t>(std::vector<uint16_t>(6, 30000), 0.25f, true), std::vector<uint16_t>(6, 30000));
}

TEST(ChannelBlurInt, ResultsStayWithinTheDestinationsRange) {
  const std::vector<int32_t> bright(8, 2000), low(8, -50);
  for (bool tent : {false, true}) {
    for (int32_t v : BlurRow<int32_t>(bright, 2.5f, tent, 1024, 0)) EXPECT_EQ(v, 1024);
    for (int32_t v : BlurRow<int32_t>(low, 2.5f, tent, 1024, 0)) EXPECT_EQ(v, 0);
  }
}

TEST(ChannelBlurInt, ChoiceOfTheFloatPass) {
  ChannelBuffer<uint8_t> bytes(4, 4);
  ChannelBuffer<int32_t> matte(4, 4);
  ChannelBuffer<float> floats(4, 4);
  ChannelTriangleBlur<uint8_t> tent8(nullptr, bytes, bytes, nullptr);
  ChannelBoxBlur<uint8_t> box8(nullptr, bytes, bytes, nullptr);
  ChannelTriangleBlur<int32_t> tentInt(nullptr, matte, matte, nullptr);
  ChannelBoxBlur<float> boxFloat(nullptr, floats, floats, nullptr);
  ChannelTriangleBlur<float> tentFloat(nullptr, floats, floats, nullptr);
  EXPECT_FALSE(tent8.NeedsFloat(bytes, 179.9f));
  EXPECT_TRUE(tent8.NeedsFloat(bytes, 180.0f));
  EXPECT_FALSE(box8.NeedsFloat(bytes, 5000.0f));
  matte.SetLimits(1024, 0);
  EXPECT_FALSE(tentInt.NeedsFloat(matte, 100.0f));
  matte.SetLimits(1 << 20, 0);
  EXPECT_TRUE(tentInt.NeedsFloat(matte, 50.0f));  // 2^20 × 2500 > 2^31
  EXPECT_TRUE(boxFloat.NeedsFloat(floats, 0.1f));
  EXPECT_TRUE(tentFloat.NeedsFloat(floats, 0.1f));
}

// The float pass of integer samples rounds (value + 0.5, truncated) into the range.
TEST(ChannelBlurInt, FloatPassOfIntegerSamples) {
  EXPECT_EQ(BlurRow<uint8_t>(std::vector<uint8_t>(5, 100), 200.0f, true), std::vector<uint8_t>(5, 100));
  ChannelBuffer<uint8_t> source(5, 1), destination(5, 1);
  FillRows<uint8_t>(source, {0, 0, 255, 0, 0});
  ChannelTriangleBlur<uint8_t> blur(nullptr, destination, source, nullptr);
  blur.Work().SetLimits(255, 0);
  blur.blurPassFloat(blur.Work(), source, 1.0f, 0, 1);
  EXPECT_EQ(blur.Work().Row(1)[0], 64);  // 63.75 + 0.5
  EXPECT_EQ(blur.Work().Row(2)[0], 128);  // 127.5 + 0.5
}

// On the calling thread every pass reports its rows except the float box; the integer box
// reports too.
TEST(ChannelBlurInt, ProgressPerRowOnTheCallingThread) {
  ChannelBuffer<uint8_t> bytes(5, 3), bytesOut(5, 3);
  ChannelBuffer<float> floats(5, 3), floatsOut(5, 3);
  RecordingProgress box8, tentFloat, boxFloat;
  ChannelBoxBlur<uint8_t>(&box8, bytesOut, bytes, nullptr).blur(1.0f, 1.0f);
  ChannelTriangleBlur<float>(&tentFloat, floatsOut, floats, nullptr).blur(1.0f, 1.0f);
  ChannelBoxBlur<float>(&boxFloat, floatsOut, floats, nullptr).blur(1.0f, 1.0f);
  EXPECT_EQ(box8.rows, (std::vector<long>{0, 1, 2, 0, 1, 2, 3, 4}));
  EXPECT_EQ(tentFloat.rows, box8.rows);
  EXPECT_TRUE(boxFloat.rows.empty());
}

}  // namespace

namespace {

// Asked for directly, the integer tent pass of a huge radius runs in float rather than
// overflowing its sums; the full range of int samples converts back without overflow.
TEST(ChannelBlurInt, ExtremeRadiiAndRangesStayDefined) {
  ChannelBuffer<int32_t> source(6, 1), work(1, 6);
  FillRows<int32_t>(source, std::vector<int32_t>(6, INT32_MAX));
  work.SetLimits(INT32_MAX, INT32_MIN);
  ChannelTriangleBlur<int32_t> blur(nullptr, work, source, nullptr);
  blur.blurPassInt(work, source, 5000.0f, 0, 1);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(work.Row(x)[0], INT32_MAX);
  ChannelBoxBlur<int32_t> box(nullptr, work, source, nullptr);
  box.blurPassFloat(work, source, 3.0f, 0, 1);
  EXPECT_EQ(work.Row(0)[0], INT32_MAX);
}

}  // namespace
