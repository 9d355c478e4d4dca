// The host's arbitrary-data requests on freehand curve values: create, copy, flatten and
// restore (exactly 1028 bytes), interpolate, compare, the stream and XML forms of a value,
// and handles that are missing, short or cannot be locked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "compat/MemoryHandles.h"
#include "params/curve/CurveStreamForm.h"
#include "params/curve/FreehandCurveData.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"
#include "platform/xml/XmlOutput.h"
#include "platform/xml/XmlStreams.h"

namespace {

// Memory Manager handles that can be told to refuse new handles or locks.
class TestHandles final : public ArbHandles {
 public:
  // Frees what a test did not dispose of, so tests may drop the handles they make.
  ~TestHandles() override {
    for (PF_Handle h : mMade) mMemory.Dispose(h);
  }
  PF_Handle New(uint64_t size) override {
    // Mimics a host that has run out of memory; nothing is recorded for a refused request.
    if (mRefuseNew) return nullptr;
    PF_Handle h = mMemory.New(size);
    mMade.push_back(h);
    return h;
  }
  char* Lock(PF_Handle handle) override {
    // Only locks that succeed are counted. While no refusal is set the marker is null, so a null
    // handle gets null here without reaching the memory manager.
    if (handle == mRefuseLockOf) return nullptr;
    char* data = mMemory.Lock(handle);
    if (data != nullptr) ++mLocks;
    return data;
  }
  void Unlock(PF_Handle handle) override {
    // Counts down without a check, so an Unlock after a refused Lock leaves the total at -1 and
    // shows up in TearDown.
    --mLocks;
    mMemory.Unlock(handle);
  }
  void Dispose(PF_Handle handle) override {
    // The handle leaves the list before it is freed; otherwise the destructor would free it a
    // second time.
    std::erase(mMade, handle);
    mMemory.Dispose(handle);
  }
  uint64_t Size(PF_Handle handle) override { return mMemory.Size(handle); }

  // A smaller size makes a handle that holds only the start of the curve, and the copy is cut to
  // fit. New must not be refusing at this point, as the handle is used unchecked. The handle stays
  // owned by this object.
  PF_Handle Curve(const GraphData& curve, size_t size = kGraphDataFlatSize) {
    PF_Handle h = New(size);
    std::memcpy(*h, &curve, std::min(size, kGraphDataFlatSize));
    return h;
  }
  GraphData Read(PF_Handle h) {
    GraphData curve;
    EXPECT_TRUE(FreehandCurveData::LoadCurve(*this, h, curve));
    return curve;
  }

  bool mRefuseNew = false;
  PF_Handle mRefuseLockOf = nullptr;
  int mLocks = 0;

 private:
  MemoryArbHandles mMemory;
  std::vector<PF_Handle> mMade;
};

GraphData Shape(int32_t kind) {
  GraphData curve;
  curve.Init(kind);
  return curve;
}

class FreehandArbitrary : public ::testing::Test {
 protected:
  // Runs after each test, including those with refused locks and missing values, so each path
  // through the dispatcher has to undo the locks it took.
  void TearDown() override { EXPECT_EQ(mHandles.mLocks, 0) << "every lock is undone"; }

  PF_Err Request(PF_ArbParamsExtra& request) { return mCurve.ArbitraryCallbackDispatcher(&request, mHandles); }
  // The request starts cleared, and the tests count on that: a pointer they do not set stands for
  // one the host left out.
  static PF_ArbParamsExtra Of(PF_ArbitraryFunction which) {
    PF_ArbParamsExtra request{};
    request.which_function = which;
    return request;
  }

  TestHandles mHandles;
  // Shape 6 is the default that a new value, or a copy without a source, must come out as.
  FreehandCurveData mCurve{6};
};

TEST_F(FreehandArbitrary, NewAndCopyWithoutSourceGiveTheDefaultShape) {
  PF_ArbitraryH made = nullptr;
  auto request = Of(PF_Arbitrary_NEW_FUNC);
  request.u.new_func.result = &made;
  EXPECT_EQ(Request(request), 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(mHandles.Size(made), 1028u);
  EXPECT_EQ(std::memcmp(*made, Shape(6).mData, 1028), 0);

  PF_ArbitraryH copy = nullptr;
  // The source is left unset on purpose. The copy must then be a complete default curve, guard
  // included, and not an empty result.
  request = Of(PF_Arbitrary_COPY_FUNC);
  request.u.copy_func.destination = &copy;
  EXPECT_EQ(Request(request), 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(*copy, Shape(6).mData, 1028), 0);

  request = Of(PF_Arbitrary_DISPOSE_FUNC);
  // Only the copy goes back through the dispatcher; the handle in made is left to the destructor
  // of TestHandles.
  request.u.dispose_func.value = copy;
  EXPECT_EQ(Request(request), 0);
}

TEST_F(FreehandArbitrary, CopyIsAByteCopyAndALockFailureAnswersOutOfMemory) {
  PF_Handle source = mHandles.Curve(Shape(13));
  PF_ArbitraryH copy = nullptr;
  auto request = Of(PF_Arbitrary_COPY_FUNC);
  request.u.copy_func.source = source;
  request.u.copy_func.destination = &copy;
  EXPECT_EQ(Request(request), 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  EXPECT_EQ(std::memcmp(*copy, *source, 1028), 0);

  // The same request is sent again with its source refusing to lock, which is reported as an
  // error. A refused new handle, tried next, answers 0 and shows only as a null result.
  mHandles.mRefuseLockOf = source;
  EXPECT_EQ(Request(request), PF_Err_OUT_OF_MEMORY);
  mHandles.mRefuseLockOf = nullptr;
  mHandles.mRefuseNew = true;
  // A made-up address that is not null and is never followed. It proves that the request itself
  // writes null when no handle can be made.
  copy = reinterpret_cast<PF_ArbitraryH>(&copy);
  EXPECT_EQ(Request(request), 0);
  EXPECT_EQ(copy, nullptr);
}

TEST_F(FreehandArbitrary, FlattenAndUnflattenExactly1028Bytes) {
  GraphData curve = Shape(11);
  curve.mData[256] = 0.375f;
  PF_Handle value = mHandles.Curve(curve);

  uint32_t flatSize = 0;
  auto request = Of(PF_Arbitrary_FLAT_SIZE_FUNC);
  request.u.flat_size_func.value = value;
  request.u.flat_size_func.flat_size = &flatSize;
  EXPECT_EQ(Request(request), 0);
  EXPECT_EQ(flatSize, 1028u);

  // The filler 0xAB makes it visible which bytes were written.
  std::vector<uint8_t> buffer(1028, 0xAB);
  request = Of(PF_Arbitrary_FLATTEN_FUNC);
  request.u.flatten_func.value = value;
  request.u.flatten_func.buffer_size = 1028;
  request.u.flatten_func.buffer = buffer.data();
  EXPECT_EQ(Request(request), 0);
  EXPECT_EQ(std::memcmp(buffer.data(), &curve, 1028), 0);

  PF_ArbitraryH restored = nullptr;
  request = Of(PF_Arbitrary_UNFLATTEN_FUNC);
  request.u.unflatten_func.buffer_size = 1028;
  request.u.unflatten_func.buffer = buffer.data();
  request.u.unflatten_func.result = &restored;
  EXPECT_EQ(Request(request), 0);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(std::memcmp(*restored, &curve, 1028), 0);

  // The sizes include the curve without its guard (1024), one byte too few or too many, and the
  // stream form's 1032. Each answers 0 yet writes nothing and makes no handle, so the caller
  // cannot tell from the error code. The buffer of 1100 bytes is larger than any size tried.
  for (uint32_t wrong : {0u, 1024u, 1027u, 1029u, 1032u}) {
    std::vector<uint8_t> other(1100, 0xAB);
    request = Of(PF_Arbitrary_FLATTEN_FUNC);
    request.u.flatten_func.value = value;
    request.u.flatten_func.buffer_size = wrong;
    request.u.flatten_func.buffer = other.data();
    EXPECT_EQ(Request(request), 0);
    EXPECT_EQ(other, std::vector<uint8_t>(1100, 0xAB)) << wrong;

    PF_ArbitraryH none = nullptr;
    request = Of(PF_Arbitrary_UNFLATTEN_FUNC);
    request.u.unflatten_func.buffer_size = wrong;
    request.u.unflatten_func.buffer = other.data();
    request.u.unflatten_func.result = &none;
    EXPECT_EQ(Request(request), 0);
    EXPECT_EQ(none, nullptr) << wrong;
  }
}

TEST_F(FreehandArbitrary, UnflattenedValuesFromAProjectAreLimitedToTheUnitRange) {
  GraphData wild = Shape(0);
  wild.mData[0] = std::numeric_limits<float>::quiet_NaN();
  wild.mData[1] = 40.0f;
  wild.mData[2] = -0.5f;
  // The flat form carries the guard, so it is limited as well: infinity becomes 1. The stream form
  // leaves the guard out.
  wild.mData[256] = std::numeric_limits<float>::infinity();
  PF_ArbitraryH restored = nullptr;
  auto request = Of(PF_Arbitrary_UNFLATTEN_FUNC);
  request.u.unflatten_func.buffer_size = 1028;
  request.u.unflatten_func.buffer = &wild;
  request.u.unflatten_func.result = &restored;
  EXPECT_EQ(Request(request), 0);
  const GraphData read = mHandles.Read(restored);
  EXPECT_EQ(read.mData[0], 0.0f);
  EXPECT_EQ(read.mData[1], 1.0f);
  EXPECT_EQ(read.mData[2], 0.0f);
  EXPECT_EQ(read.mData[3], wild.mData[3]);
  EXPECT_EQ(read.mData[256], 1.0f);
}

TEST_F(FreehandArbitrary, InterpolationGivesTheEndsAtZeroAndOneAndOneSideForEveryT) {
  PF_Handle left = mHandles.Curve(Shape(0));
  PF_Handle right = mHandles.Curve(Shape(5));
  // Sends one request and reads the new value back. A null handle stands for a side that has no
  // value.
  auto interpolate = [&](double t, PF_Handle a, PF_Handle b) {
    PF_ArbitraryH result = nullptr;
    auto request = Of(PF_Arbitrary_INTERP_FUNC);
    request.u.interp_func.left = a;
    request.u.interp_func.right = b;
    request.u.interp_func.t = t;
    request.u.interp_func.result = &result;
    EXPECT_EQ(Request(request), 0);
    return mHandles.Read(result);
  };
  const GraphData zero = interpolate(0.0, left, right);
  const GraphData one = interpolate(1.0, left, right);
  const GraphData quarter = interpolate(0.25, left, right);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(zero.mData[i], Shape(0).mData[i]);
    EXPECT_EQ(one.mData[i], Shape(5).mData[i]);
    const double a = Shape(0).mData[i], b = Shape(5).mData[i];
    // The expected value is worked out in double and narrowed once at the end. Doing the sum in
    // float could differ in the last bit, and this comparison is exact.
    EXPECT_EQ(quarter.mData[i], static_cast<float>(a + (b - a) * 0.25)) << i;
  }
  // With one side missing the other is returned whatever t is, not blended with a default. With
  // both missing, all 256 entries are 1.
  for (double t : {0.0, 0.3, 1.0}) {
    const GraphData onlyRight = interpolate(t, nullptr, right);
    const GraphData neither = interpolate(t, nullptr, nullptr);
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(onlyRight.mData[i], Shape(5).mData[i]);
      EXPECT_EQ(neither.mData[i], 1.0f);
    }
  }
  auto request = Of(PF_Arbitrary_INTERP_FUNC);
  // Here a missing result pointer answers out of memory, whereas new, copy, flat size and compare
  // answer with the bad-parameter error.
  EXPECT_EQ(Request(request), PF_Err_OUT_OF_MEMORY);  // no result pointer
}

TEST_F(FreehandArbitrary, CompareIgnoresTheGuardAndANaNDiffersFromItself) {
  auto compare = [&](PF_Handle a, PF_Handle b) {
    // Starts at -1 so that a request which never writes its answer does not pass for equal.
    int32_t result = -1;
    auto request = Of(PF_Arbitrary_COMPARE_FUNC);
    request.u.compare_func.a = a;
    request.u.compare_func.b = b;
    request.u.compare_func.result = &result;
    EXPECT_EQ(Request(request), 0);
    return result;
  };
  GraphData first = Shape(9), second = Shape(9);
  second.mData[256] = 0.0f;
  PF_Handle a = mHandles.Curve(first), b = mHandles.Curve(second);
  EXPECT_EQ(compare(a, b), PF_ArbCompare_EQUAL);
  // One entry moved by a millionth is already a difference: the comparison has no tolerance.
  second.mData[100] += 1e-6f;
  EXPECT_EQ(compare(a, mHandles.Curve(second)), PF_ArbCompare_NOT_EQUAL);
  first.mData[3] = std::numeric_limits<float>::quiet_NaN();
  PF_Handle withNaN = mHandles.Curve(first);
  // The same handle is on both sides, so neither a shortcut on equal handles nor a byte comparison
  // would give this answer. The entries have to be compared as floats, where NaN is unequal to
  // itself.
  EXPECT_EQ(compare(withNaN, withNaN), PF_ArbCompare_NOT_EQUAL);
  EXPECT_EQ(compare(a, nullptr), PF_ArbCompare_NOT_EQUAL);
  EXPECT_EQ(compare(nullptr, nullptr), PF_ArbCompare_EQUAL);
}

TEST_F(FreehandArbitrary, AShortHandleCountsAsNoValue) {
  // A project or host that hands over less than a curve must not be read past its end.
  PF_Handle shortValue = mHandles.Curve(Shape(2), 1024);
  // The short handle holds all 256 entries and lacks only the guard. Both handles agree in those
  // 1024 bytes, so the not-equal answer below comes from the length and not from the contents.
  PF_Handle full = mHandles.Curve(Shape(2));
  std::vector<uint8_t> buffer(1028, 0xAB);
  auto request = Of(PF_Arbitrary_FLATTEN_FUNC);
  request.u.flatten_func.value = shortValue;
  request.u.flatten_func.buffer_size = 1028;
  request.u.flatten_func.buffer = buffer.data();
  EXPECT_EQ(Request(request), 0);
  EXPECT_EQ(buffer, std::vector<uint8_t>(1028, 0xAB));

  int32_t result = -1;
  request = Of(PF_Arbitrary_COMPARE_FUNC);
  request.u.compare_func.a = shortValue;
  request.u.compare_func.b = full;
  request.u.compare_func.result = &result;
  EXPECT_EQ(Request(request), 0);
  EXPECT_EQ(result, PF_ArbCompare_NOT_EQUAL);
  GraphData curve;
  EXPECT_FALSE(FreehandCurveData::LoadCurve(mHandles, shortValue, curve));
  // Storing is refused as well, since 1028 bytes would run past the end of the handle.
  EXPECT_FALSE(FreehandCurveData::StoreCurve(mHandles, shortValue, curve, true));
}

TEST_F(FreehandArbitrary, RequestsWithoutTheirPointersAreRefusedAndOthersAnswerZero) {
  auto request = Of(PF_Arbitrary_NEW_FUNC);
  EXPECT_EQ(Request(request), PF_Err_BAD_CALLBACK_PARAM);
  request = Of(PF_Arbitrary_COPY_FUNC);
  EXPECT_EQ(Request(request), PF_Err_BAD_CALLBACK_PARAM);
  request = Of(PF_Arbitrary_FLAT_SIZE_FUNC);
  EXPECT_EQ(Request(request), PF_Err_BAD_CALLBACK_PARAM);
  request = Of(PF_Arbitrary_COMPARE_FUNC);
  EXPECT_EQ(Request(request), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(mCurve.ArbitraryCallbackDispatcher(nullptr, mHandles), PF_Err_BAD_CALLBACK_PARAM);
  // Starts at 99 so that the 0 read back must have been written by the request.
  uint32_t printSize = 99;
  request = Of(PF_Arbitrary_PRINT_SIZE_FUNC);
  request.u.print_size_func.print_size = &printSize;
  EXPECT_EQ(Request(request), 0);
  EXPECT_EQ(printSize, 0u);
  // Printing, scanning and unknown selectors are accepted without doing anything. The casts give
  // the braced list a single element type, which the loop needs.
  for (PF_ArbitraryFunction which : {int32_t{PF_Arbitrary_PRINT_FUNC}, int32_t{PF_Arbitrary_SCAN_FUNC}, 11, -1}) {
    request = Of(which);
    EXPECT_EQ(Request(request), 0) << which;
  }
}

TEST_F(FreehandArbitrary, AStreamInErrorIsNotReadAndLeavesTheValue) {
  PF_Handle value = mHandles.Curve(Shape(4));
  Handle written = nullptr;
  {
    StreamOutHandle<BigEndian> out(&written, 64);
    EXPECT_EQ(FreehandCurveData::WriteValue(out, mHandles, mHandles.Curve(Shape(12))), 0);
  }
  StreamInPointer<BigEndian> in(*written, GetHandleSize(written));
  // The error is set before anything is read, and the read must hand it back without moving on.
  // That is why the same stream, once its error is cleared, still delivers the whole curve from
  // its start.
  in.SetError(-39);
  EXPECT_EQ(FreehandCurveData::ReadValue(in, mHandles, value), -39);
  EXPECT_EQ(std::memcmp(*value, Shape(4).mData, 1028), 0);
  in.SetError(0);
  EXPECT_EQ(FreehandCurveData::ReadValue(in, mHandles, value), 0);
  // Only the 1024 bytes of entries are replaced, so the result mixes shape 12 with the guard of
  // shape 4.
  EXPECT_EQ(std::memcmp(*value, Shape(12).mData, 1024), 0);
  EXPECT_EQ(reinterpret_cast<float*>(*value)[256], Shape(4).mData[256]);  // the guard stays

  // Without a value the stream is still read past the curve, and the answer is an error.
  StreamInPointer<BigEndian> again(*written, GetHandleSize(written));
  // The curve is consumed although there is nowhere to store it, so whatever follows in the stream
  // would still be found at the right place, here byte 1032.
  EXPECT_EQ(FreehandCurveData::ReadValue(again, mHandles, nullptr), kIOErr);
  int64_t position = 0;
  again.GetPosition(&position);
  EXPECT_EQ(position, 1032);
  // Both input streams read from this handle's memory, so it is freed only after the last use of
  // them. TestHandles did not make it and will not free it.
  DisposeHandle(written);

  XML::StringOutputStream text;
  XML::Output xml(text);
  // A missing value must produce no text at all; a half-written element would spoil the document
  // around it.
  EXPECT_FALSE(FreehandCurveData::WriteValueXml(xml, 3, mHandles, nullptr));
  EXPECT_TRUE(text.Text().empty());
}

}  // namespace
