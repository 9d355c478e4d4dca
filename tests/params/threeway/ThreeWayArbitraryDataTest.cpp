// The corrector's value through the arbitrary-data dispatcher: new, copy, flat size,
// flatten, unflatten of every generation and of damaged bytes, interpolation and compare.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "params/threeway/ThreeWayArbData.h"
#include "ThreeWayTestBytes.h"

namespace {

using threeway_test::ExpectSameFields;
using threeway_test::Record;
using threeway_test::Sample;

// Sends requests to the dispatcher as a host would and owns the handles that come back. The
// helpers fill in one request each, pass it through Send, and register the result with Keep, so a
// test can nest calls such as Load(Unflatten(...)) without releasing anything itself.
class ThreeWayArbitraryData : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so mHandles still exists while the kept
  // handles are released through it. A handle registered twice would be disposed of twice.
  ~ThreeWayArbitraryData() override {
    for (PF_ArbitraryH handle : mMade) mHandles.Dispose(handle);
  }

  PF_Err Send(PF_ArbParamsExtra& request) { return mValue.ArbitraryCallbackDispatcher(&request, mHandles); }

  // Null passes through unregistered, so a request that yields no handle can be wrapped in Keep as
  // well.
  PF_ArbitraryH Keep(PF_ArbitraryH handle) {
    if (handle != nullptr) mMade.push_back(handle);
    return handle;
  }

  PF_ArbitraryH Value(const ThreeWayData& data) { return Keep(ThreeWayArbData::NewValue(mHandles, data)); }

  ThreeWayData Load(PF_ArbitraryH handle) {
    ThreeWayData data;
    // A function that returns a value cannot use ASSERT_TRUE, so a failed load is recorded here
    // and the test goes on with whatever data holds.
    EXPECT_TRUE(ThreeWayArbData::LoadData(mHandles, handle, data));
    return data;
  }

  // The size is passed apart from the bytes so that a test can announce fewer bytes than the
  // memory holds. The result starts as null, which lets a test see that no handle was made.
  PF_ArbitraryH Unflatten(const void* bytes, uint32_t size, PF_Err* error = nullptr) {
    PF_ArbitraryH result = nullptr;
    PF_ArbParamsExtra request{};
    request.which_function = PF_Arbitrary_UNFLATTEN_FUNC;
    request.u.unflatten_func.buffer_size = size;
    request.u.unflatten_func.buffer = bytes;
    request.u.unflatten_func.result = &result;
    const PF_Err sent = Send(request);
    if (error != nullptr) *error = sent;
    return Keep(result);
  }

  PF_ArbitraryH Interpolate(PF_ArbitraryH left, PF_ArbitraryH right, double t) {
    PF_ArbitraryH result = nullptr;
    PF_ArbParamsExtra request{};
    request.which_function = PF_Arbitrary_INTERP_FUNC;
    request.u.interp_func.left = left;
    request.u.interp_func.right = right;
    request.u.interp_func.t = t;
    request.u.interp_func.result = &result;
    EXPECT_EQ(Send(request), PF_Err_NONE);
    return Keep(result);
  }

  int32_t Compare(const ThreeWayData& a, const ThreeWayData& b) {
    // The start value -1 is expected by no test, so a dispatcher that returned without writing a
    // result would be noticed.
    int32_t order = -1;
    PF_ArbParamsExtra request{};
    request.which_function = PF_Arbitrary_COMPARE_FUNC;
    request.u.compare_func.a = Value(a);
    request.u.compare_func.b = Value(b);
    request.u.compare_func.result = &order;
    EXPECT_EQ(Send(request), PF_Err_NONE);
    return order;
  }

  MemoryArbHandles mHandles;
  ThreeWayArbData mValue;
  std::vector<PF_ArbitraryH> mMade;
};

// The 72 bytes are nine floats, six 32-bit flags and three fine offsets, 18 fields of 4 bytes
// each.
TEST_F(ThreeWayArbitraryData, NewAndCopyGiveTheDefaultRecordIn72Bytes) {
  PF_ArbitraryH made = nullptr;
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_NEW_FUNC;
  request.u.new_func.result = &made;
  ASSERT_EQ(Send(request), PF_Err_NONE);
  Keep(made);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(mHandles.Size(made), 72u);
  ExpectSameFields(Load(made), ThreeWayData{});

  PF_ArbitraryH copy = nullptr;
  // Clearing the whole request removes the pointers left by the NEW call before the COPY fields
  // are filled in.
  request = PF_ArbParamsExtra{};
  request.which_function = PF_Arbitrary_COPY_FUNC;
  request.u.copy_func.source = Value(Sample());
  request.u.copy_func.destination = &copy;
  ASSERT_EQ(Send(request), PF_Err_NONE);
  Keep(copy);
  ExpectSameFields(Load(copy), Sample());
}

// The flat form adds 12 bytes to the 72: a version number, the marker after it and the marker
// again at the end. A buffer of another length, larger ones included, is not an error for the
// host: the call returns PF_Err_NONE and writes nothing.
TEST_F(ThreeWayArbitraryData, FlattensTo84BytesOnlyIntoABufferOfThatSizeAndUnflattensBack) {
  PF_ArbitraryH value = Value(Sample());
  uint32_t size = 0;
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_FLAT_SIZE_FUNC;
  request.u.flat_size_func.value = value;
  request.u.flat_size_func.flat_size = &size;
  ASSERT_EQ(Send(request), PF_Err_NONE);
  EXPECT_EQ(size, 84u);

  // The accepted length comes last. The 0xCD filler shows that 83 and 85 bytes were left
  // untouched, not partly written.
  for (uint32_t length : {83u, 85u, 84u}) {
    std::vector<uint8_t> flat(length, 0xCD);
    request = PF_ArbParamsExtra{};
    request.which_function = PF_Arbitrary_FLATTEN_FUNC;
    request.u.flatten_func.value = value;
    request.u.flatten_func.buffer_size = length;
    request.u.flatten_func.buffer = flat.data();
    ASSERT_EQ(Send(request), PF_Err_NONE);
    if (length != 84) {
      EXPECT_EQ(flat, std::vector<uint8_t>(length, 0xCD)) << length;
      continue;
    }
    EXPECT_EQ(threeway_test::WordAt(flat, 80), ThreeWayData::kMarker);
    ExpectSameFields(Load(Unflatten(flat.data(), 84)), Sample());
  }
}

// The oldest bytes hold the nine floats without flags or fine offsets, the middle ones add the six
// flags. Flags that are absent read as 0, and not as the 1 of a new record. The floats run 1.5,
// 2.5 and so on, so hiAmount, the ninth, is 9.5.
TEST_F(ThreeWayArbitraryData, UnflattensOlderGenerations) {
  const std::vector<uint8_t> oldest = Record(1, {}, {});
  const ThreeWayData a = Load(Unflatten(oldest.data(), static_cast<uint32_t>(oldest.size())));
  EXPECT_EQ(a.lowEnableWheel, 0);
  EXPECT_EQ(a.hiEnableLuma, 0);
  EXPECT_EQ(a.hiAmount, 9.5f);
  const std::vector<uint8_t> middle = Record(1, {1, 0, 1, 0, 1, 0}, {});
  const ThreeWayData b = Load(Unflatten(middle.data(), static_cast<uint32_t>(middle.size())));
  EXPECT_EQ(b.midEnableLuma, 0);
  EXPECT_EQ(b.hiEnableWheel, 1);
  EXPECT_EQ(b.lowLumaFine, 0.0f);
}

TEST_F(ThreeWayArbitraryData, DamagedOrMissingBytesGiveTheDefaultRecord) {
  // Read no further than the host's size, even when more bytes follow in memory.
  const std::vector<uint8_t> full = Record(1, {0, 0, 0, 0, 0, 0}, {0.5f, 0.5f, 0.5f});
  // 80 bytes end just before the closing marker, and 3 bytes end inside the version number. Both
  // give a complete default record, not a partly filled one.
  ExpectSameFields(Load(Unflatten(full.data(), 80)), ThreeWayData{});
  ExpectSameFields(Load(Unflatten(full.data(), 3)), ThreeWayData{});
  ExpectSameFields(Load(Unflatten(nullptr, 84)), ThreeWayData{});
  const std::vector<uint8_t> future = Record(5, {0, 0, 0, 0, 0, 0}, {0.5f, 0.5f, 0.5f});
  ExpectSameFields(Load(Unflatten(future.data(), 84)), ThreeWayData{});
  // A size of 0 asks for nothing.
  EXPECT_EQ(Unflatten(full.data(), 0), nullptr);

  std::vector<uint8_t> nan = full;
  // Offsets 8, 20 and 68 hold lowLuma, midLuma and lowLumaFine. The bytes 7F C0 at the front of a
  // big-endian float make it a quiet NaN whatever the other two bytes are. Each field falls back
  // to its own default (0, 100 and 0), while midLumaFine at offset 72 keeps its 0.5.
  for (size_t at : {8u, 20u, 68u}) {
    nan[at] = 0x7F;
    nan[at + 1] = 0xC0;
  }
  const ThreeWayData cleaned = Load(Unflatten(nan.data(), 84));
  EXPECT_EQ(cleaned.lowLuma, 0.0f);
  EXPECT_EQ(cleaned.midLuma, 100.0f);
  EXPECT_EQ(cleaned.lowLumaFine, 0.0f);
  EXPECT_EQ(cleaned.midLumaFine, 0.5f);
}

// Hue and amount are blended as a point on the wheel, not as two numbers. Hues 0 and 180 at equal
// amounts face each other, so their midpoint is the centre with amount 0, not hue 90 at amount 40.
TEST_F(ThreeWayArbitraryData, InterpolationBlendsLumasLinearlyAndWheelsThroughGrey) {
  ThreeWayData left, right;
  left.midLuma = 50.0f;
  right.midLuma = 150.0f;
  left.lowHue = 0.0f;
  right.lowHue = 180.0f;
  left.lowAmount = right.lowAmount = 40.0f;
  left.hiHue = 30.0f;
  right.hiHue = 30.0f;
  left.hiAmount = 10.0f;
  right.hiAmount = 90.0f;
  left.midEnableWheel = 0;
  right.midEnableWheel = 1;
  left.hiEnableLuma = right.hiEnableLuma = 0;
  left.lowLumaFine = right.lowLumaFine = 0.5f;
  const ThreeWayData half = Load(Interpolate(Value(left), Value(right), 0.5));
  EXPECT_NEAR(half.midLuma, 100.0f, 1e-4);
  EXPECT_NEAR(half.lowAmount, 0.0f, 1e-4);
  EXPECT_NEAR(half.hiHue, 30.0f, 1e-4);
  // The blend is linear in the wheel's radius, the 2.6th root of amount / 100. Amounts 10 and 90
  // have radii of about 0.412 and 0.960; their mean of 0.686 gives an amount of about 37.6, where
  // blending the amounts directly would give 50.
  const double radius = 0.5 * (std::pow(0.1, 1 / 2.6) + std::pow(0.9, 1 / 2.6));
  EXPECT_NEAR(half.hiAmount, 100.0 * std::pow(radius, 2.6), 1e-4);
  EXPECT_EQ(half.midEnableWheel, 1);
  EXPECT_EQ(half.hiEnableLuma, 0);
  // Both keys hold a fine offset of 0.5, yet the result has 0: interpolation does not carry fine
  // offsets over.
  EXPECT_EQ(half.lowLumaFine, 0.0f);
}

// A negative amount has no real 2.6th root, and pow would return NaN for it. The end positions
// matter as well, because NaN times a weight of 0 is still NaN.
TEST_F(ThreeWayArbitraryData, NegativeOrNonFiniteKeysStillInterpolateToFiniteValues) {
  ThreeWayData bad;
  bad.lowAmount = -50.0f;
  bad.midAmount = -1e30f;
  bad.hiLuma = std::numeric_limits<float>::quiet_NaN();  // only handles filled in memory carry this
  for (double t : {0.0, 0.3, 1.0}) {
    ThreeWayData mixed = Load(Interpolate(Value(bad), Value(Sample()), t));
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(std::isfinite(*mixed.Floats(i))) << i << " at " << t;
  }
  // With the same damaged key on both sides nothing can hide the effect: the amount -50 must come
  // out as exactly 0.
  ThreeWayData alone = Load(Interpolate(Value(bad), Value(bad), 0.5));
  EXPECT_EQ(alone.lowAmount, 0.0f);
}

// Differences of 0.000001 in lowLuma and 0.00002 in hiHue fall on either side of the tolerance.
// Fine offsets get none, as the same 0.000001 makes the records differ there. Resetting b to a
// before each case leaves one differing field at a time.
TEST_F(ThreeWayArbitraryData, CompareToleratesTinyFloatDifferencesButNotInFineOffsets) {
  ThreeWayData a, b;
  b.lowLuma = 0.000001f;
  EXPECT_EQ(Compare(a, b), PF_ArbCompare_EQUAL);
  b = a;
  b.lowLumaFine = 0.000001f;
  EXPECT_EQ(Compare(a, b), PF_ArbCompare_NOT_EQUAL);
  b = a;
  b.hiHue = 0.00002f;
  EXPECT_EQ(Compare(a, b), PF_ArbCompare_NOT_EQUAL);
  b = a;
  b.midEnableLuma = 0;
  EXPECT_EQ(Compare(a, b), PF_ArbCompare_NOT_EQUAL);
}

}  // namespace
