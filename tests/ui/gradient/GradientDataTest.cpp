// The gradient value as the host's arbitrary data, through the dispatcher: new, flatten and
// restore (exactly 644 bytes, unsound records replaced), interpolate, compare and the
// control's stream form.
#include "ui/gradient/GradientData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "compat/MemoryHandles.h"
#include "platform/streams/StreamErrors.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"

namespace {

using GEN2::FlatColorGradient;
using GEN2::GradientData;

// Wraps MemoryArbHandles and remembers each handle it makes, so a test can drop handles freely,
// even when an assertion ends it early.
class Handles final : public ArbHandles {
 public:
  ~Handles() override {
    // Calls mMemory directly, because this class's own Dispose erases from mMade and would disturb
    // the loop.
    for (PF_Handle h : mMade) mMemory.Dispose(h);
  }
  PF_Handle New(uint64_t size) override {
    PF_Handle h = mMemory.New(size);
    mMade.push_back(h);
    return h;
  }
  char* Lock(PF_Handle handle) override { return mMemory.Lock(handle); }
  void Unlock(PF_Handle handle) override { mMemory.Unlock(handle); }
  void Dispose(PF_Handle handle) override {
    // Forgetting the handle first keeps the destructor from disposing it a second time.
    std::erase(mMade, handle);
    mMemory.Dispose(handle);
  }
  uint64_t Size(PF_Handle handle) override { return mMemory.Size(handle); }

  // Copies the record in raw, with no soundness check, which is how a test can put a NaN into a
  // stored value.
  PF_Handle Value(const FlatColorGradient& g) {
    PF_Handle h = New(sizeof g);
    std::memcpy(*h, &g, sizeof g);
    return h;
  }
  // A failed load is recorded as a test failure but does not stop the test; the caller still gets
  // a record back.
  FlatColorGradient Read(PF_Handle h) {
    FlatColorGradient g;
    EXPECT_TRUE(GradientData::LoadGradient(*this, h, g));
    return g;
  }

 private:
  MemoryArbHandles mMemory;
  std::vector<PF_Handle> mMade;
};

// Sets the count and two slots and leaves the rest as constructed, so equal arguments give records
// equal in every byte.
FlatColorGradient TwoStops(OGL_KRV6_AE::Color left, OGL_KRV6_AE::Color right) {
  FlatColorGradient g;
  g.count = 2;
  g.stops[0] = {left, 0.0f};
  g.stops[1] = {right, 1.0f};
  return g;
}

// Sends one restore request and returns the handle it produced. The handle starts as null and the
// dispatcher is expected to report no error either way, so null is the only sign that the bytes
// were refused.
PF_ArbitraryH Unflatten(GradientData& data, Handles& handles, const void* bytes, uint32_t size) {
  PF_ArbitraryH restored = nullptr;
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_UNFLATTEN_FUNC;
  request.u.unflatten_func.buffer_size = size;
  request.u.unflatten_func.buffer = bytes;
  request.u.unflatten_func.result = &restored;
  EXPECT_EQ(data.ArbitraryCallbackDispatcher(&request, handles), PF_Err_NONE);
  return restored;
}

TEST(GradientData, NewValuesHoldThePreset) {
  Handles handles;
  for (int preset : {0, 5, 6, -1}) {
    GradientData data{GEN2::PresetGradient(preset)};
    PF_ArbitraryH value = nullptr;
    PF_ArbParamsExtra request{};
    request.which_function = PF_Arbitrary_NEW_FUNC;
    request.u.new_func.result = &value;
    ASSERT_EQ(data.ArbitraryCallbackDispatcher(&request, handles), PF_Err_NONE);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(handles.Size(value), 644u);
    FlatColorGradient expected;
    // Init ignores 6 and -1, so for them the expected record is simply the constructed one.
    expected.Init(GEN2::PresetGradient(preset));  // outside 0..5: the default record
    const FlatColorGradient got = handles.Read(value);
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << preset;
  }
}

TEST(GradientData, FlatFormIsTheRecordAndOnlyAtItsSize) {
  Handles handles;
  GradientData data{GEN2::kPresetSpectrum};
  FlatColorGradient g = TwoStops({0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f});
  g.stops[20].position = 123.0f;  // slots beyond the count travel with the record
  PF_ArbitraryH value = handles.Value(g);

  std::vector<char> flat(644, 0);
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_FLATTEN_FUNC;
  request.u.flatten_func.value = value;
  request.u.flatten_func.buffer = flat.data();
  request.u.flatten_func.buffer_size = 644;
  ASSERT_EQ(data.ArbitraryCallbackDispatcher(&request, handles), PF_Err_NONE);
  // Flattening is a plain copy of the record in native layout, without the versions and big-endian
  // order of the stream form.
  EXPECT_EQ(std::memcmp(flat.data(), &g, 644), 0);

  PF_ArbitraryH restored = Unflatten(data, handles, flat.data(), 644);
  ASSERT_NE(restored, nullptr);
  const FlatColorGradient back = handles.Read(restored);
  EXPECT_EQ(std::memcmp(&back, &g, 644), 0);

  // One byte short and one byte long are both refused, so the size must match exactly rather than
  // merely suffice.
  EXPECT_EQ(Unflatten(data, handles, flat.data(), 643), nullptr);
  EXPECT_EQ(Unflatten(data, handles, flat.data(), 645), nullptr);
}

TEST(GradientData, UnsoundRecordsRestoreAsThePreset) {
  Handles handles;
  // The fallback preset comes from the object that handles the request, not from the damaged
  // bytes. It differs from the two-stop record below, so a replacement is visible.
  GradientData data{GEN2::kPresetBlackBlueWhite};
  FlatColorGradient preset;
  preset.Init(GEN2::kPresetBlackBlueWhite);
  struct Case {
    const char* what;
    int32_t count;
    int nanSlot;  // -1: none
  };
  // For the NaN case the count is raised to 3, and slot 1 lies well within it. A NaN behind the
  // count would not make the record unsound.
  const Case cases[] = {{"count 32", 32, -1}, {"count 1000", 1000, -1}, {"NaN in a stop in use", 3, 1}};
  for (const Case& c : cases) {
    FlatColorGradient g = TwoStops({1, 0, 0, 1}, {0, 1, 0, 1});
    g.count = c.count;
    if (c.nanSlot >= 0) g.stops[c.nanSlot].color.g = std::numeric_limits<float>::quiet_NaN();
    const FlatColorGradient back = handles.Read(Unflatten(data, handles, &g, 644));
    // All 644 bytes must equal the preset: an unsound record is replaced as a whole, with no stop
    // of it kept.
    EXPECT_EQ(std::memcmp(&back, &preset, 644), 0) << c.what;
  }
  // A negative count is harmless and kept: the value samples transparent black.
  FlatColorGradient negative = TwoStops({1, 0, 0, 1}, {0, 1, 0, 1});
  negative.count = -3;
  const FlatColorGradient back = handles.Read(Unflatten(data, handles, &negative, 644));
  EXPECT_EQ(back.count, -3);
  EXPECT_EQ(back.GetColorAtPosition(0.5f).a, 0.0f);
}

TEST(GradientData, InterpolateBlendsWithoutTouchingTheKeyFrames) {
  Handles handles;
  GradientData data{GEN2::kPresetWhiteToBlack};
  const FlatColorGradient whiteBlack = TwoStops({1, 1, 1, 1}, {0, 0, 0, 1});
  const FlatColorGradient blackWhite = TwoStops({0, 0, 0, 1}, {1, 1, 1, 1});
  PF_ArbitraryH left = handles.Value(whiteBlack), right = handles.Value(blackWhite);
  PF_ArbitraryH result = nullptr;
  // The interpolation request receives a handle that already exists, so the result has to be
  // created before it is sent.
  ASSERT_EQ(data.CreateUninitializedArb(&result, handles), PF_Err_NONE);

  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_INTERP_FUNC;
  request.u.interp_func.left = left;
  request.u.interp_func.right = right;
  request.u.interp_func.t = 0.5;
  request.u.interp_func.result = &result;
  ASSERT_EQ(data.ArbitraryCallbackDispatcher(&request, handles), PF_Err_NONE);
  const FlatColorGradient mid = handles.Read(result);
  for (int i = 0; i < mid.count; ++i) {
    // The two gradients are complements, so halfway every stop is 0.5 * 1 + 0.5 * 0 = 0.5,
    // wherever it lies.
    EXPECT_NEAR(mid.stops[i].color.r, 0.5f, 1e-5f) << i;
    EXPECT_NEAR(mid.stops[i].color.b, 0.5f, 1e-5f) << i;
  }
  const FlatColorGradient l = handles.Read(left), r = handles.Read(right);
  // Both inputs are key frames that will be used again for other times, so each must keep every
  // byte.
  EXPECT_EQ(std::memcmp(&l, &whiteBlack, 644), 0);
  EXPECT_EQ(std::memcmp(&r, &blackWhite, 644), 0);
}

TEST(GradientData, CompareSamplesAtEveryStop) {
  Handles handles;
  GradientData data{GEN2::kPresetWhiteToBlack};
  FlatColorGradient g;
  g.Init(GEN2::kPresetSpectrum);
  FlatColorGradient alpha = g;
  // Colour is untouched here; a difference in alpha at a single stop has to be enough.
  alpha.stops[3].color.a = 0.5f;
  FlatColorGradient nan = g;
  nan.stops[2].color.r = std::numeric_limits<float>::quiet_NaN();
  PF_ArbitraryH a = handles.Value(g);
  struct Case {
    PF_ArbitraryH other;
    int32_t expected;
  };
  // The result is 0 for equal and 3 for different. A NaN must count as different, although a test
  // of the form difference > tolerance is false for NaN and would call the two equal.
  const Case cases[] = {{a, 0}, {handles.Value(g), 0}, {handles.Value(alpha), 3}, {handles.Value(nan), 3}};
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a request that leaves the result unwritten fails.
    int32_t result = -1;
    PF_ArbParamsExtra request{};
    request.which_function = PF_Arbitrary_COMPARE_FUNC;
    request.u.compare_func.a = a;
    request.u.compare_func.b = c.other;
    request.u.compare_func.result = &result;
    ASSERT_EQ(data.ArbitraryCallbackDispatcher(&request, handles), PF_Err_NONE);
    EXPECT_EQ(result, c.expected);
  }
}

TEST(GradientData, StreamFormCarriesTheControlVersion) {
  Handles handles;
  FlatColorGradient g;
  g.Init(GEN2::kPresetRedYellowBrown);
  PF_ArbitraryH value = handles.Value(g);
  Handle h = nullptr;
  {
    StreamOutHandle<BigEndian> out(&h, 16);
    EXPECT_EQ(GradientData::WriteValue(out, handles, value), 0);
  }
  std::vector<char> bytes(*h, *h + GetHandleSize(h));
  // This handle was not made through Handles, so its destructor will not free it.
  DisposeHandle(h);
  // The control's own 4-byte version comes first, then the gradient's version and count, then
  // three stops: 72 bytes.
  ASSERT_EQ(bytes.size(), 4u + 8 + 3 * 20);
  EXPECT_EQ(bytes[3], 1);

  FlatColorGradient other;
  PF_ArbitraryH target = handles.Value(other);
  StreamInPointer<BigEndian> in(bytes.data(), int64_t(bytes.size()));
  EXPECT_EQ(GradientData::ReadValue(in, handles, target), 0);
  const FlatColorGradient read = handles.Read(target);
  // Covers the count and the three stops in use, 64 bytes; the stream carries nothing for the
  // slots behind them.
  EXPECT_EQ(std::memcmp(&read, &g, 4 + 3 * 20), 0);

  // A count of 32 leaves the value and sets -36; a short record leaves it too.
  std::vector<char> bad = bytes;
  // The count occupies bytes 8 to 11, high byte first, so changing the last one turns 3 into 32.
  bad[11] = 32;
  PF_ArbitraryH kept = handles.Value(other);
  StreamInPointer<BigEndian> badIn(bad.data(), int64_t(bad.size()));
  EXPECT_EQ(GradientData::ReadValue(badIn, handles, kept), kIOErr);
  StreamInPointer<BigEndian> shortIn(bytes.data(), int64_t(bytes.size()) - 1);
  // The same target is used for both failed reads, and the check below therefore covers the two
  // together.
  EXPECT_EQ(GradientData::ReadValue(shortIn, handles, kept), kEndOfDataErr);
  const FlatColorGradient after = handles.Read(kept);
  EXPECT_EQ(std::memcmp(&after, &other, 644), 0);
}

}  // namespace
