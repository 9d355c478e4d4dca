// The spline value as the host's arbitrary data: exact-size flat form, unflattened records
// made safe, blending and comparison through the dispatcher.
#include "ui/spline/SplineData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

PF_ArbitraryH Unflatten(spline::SplineData& data, ArbHandles& handles, const void* bytes, uint32_t size) {
  PF_ArbitraryH restored = nullptr;
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_UNFLATTEN_FUNC;
  // The fields are filled by position: size, bytes, result. The flatten request further down has
  // another order, with the value first and the buffer last.
  request.u.unflatten_func = {size, bytes, &restored};
  EXPECT_EQ(data.ArbitraryCallbackDispatcher(&request, handles), PF_Err_NONE);
  return restored;
}

// Loads a copy, so later changes to the handle do not affect a record already read.
SplineGraphData Read(ArbHandles& handles, PF_ArbitraryH h) {
  SplineGraphData d;
  EXPECT_TRUE(spline::SplineData::LoadSpline(handles, h, d));
  return d;
}

// The steps build on one another: made, restored and reset are reused by the flatten, compare and
// blend requests, so their order matters.
TEST(SplineData, HostCallsKeepTheRecordWholeAndSafe) {
  MemoryArbHandles handles;
  spline::SplineData data;
  PF_ArbitraryH made = nullptr;
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_NEW_FUNC;
  request.u.new_func.result = &made;
  ASSERT_EQ(data.ArbitraryCallbackDispatcher(&request, handles), PF_Err_NONE);
  ASSERT_NE(made, nullptr);
  const SplineGraphData fresh = SplineGraphData::Default();
  const SplineGraphData madeValue = Read(handles, made);
  EXPECT_EQ(std::memcmp(&madeValue, &fresh, sizeof fresh), 0);

  SplineGraphData stored = fresh;
  stored.padding[1] = 0x5A;  // travels with the record
  stored.values[9] = std::numeric_limits<float>::quiet_NaN();
  PF_ArbitraryH restored = Unflatten(data, handles, &stored, 1268);
  ASSERT_NE(restored, nullptr);
  const SplineGraphData back = Read(handles, restored);
  EXPECT_EQ(back.padding[1], 0x5A);
  // Only the NaN is repaired, with the straight-line value for index 9. The padding byte checked
  // above shows that the rest of the record survives.
  EXPECT_EQ(back.values[9], 9 / 256.0f);
  EXPECT_EQ(Unflatten(data, handles, &stored, 1267), nullptr);

  SplineGraphData far = fresh;
  far.points[1].point.h = 300;
  far.values[20] = 0.75f;
  PF_ArbitraryH reset = Unflatten(data, handles, &far, 1268);
  const SplineGraphData farBack = Read(handles, reset);
  // The point is limited from 300 to 256, while the curve value next to it is kept: a point out of
  // range does not reset the whole record.
  EXPECT_EQ(farBack.points[1].point.h, 256);
  EXPECT_EQ(farBack.values[20], 0.75f);

  std::vector<char> flat(1268);
  request = {};
  request.which_function = PF_Arbitrary_FLATTEN_FUNC;
  request.u.flatten_func = {restored, 1268, flat.data()};
  ASSERT_EQ(data.ArbitraryCallbackDispatcher(&request, handles), PF_Err_NONE);
  // Compared with the repaired record, not with stored, whose NaN is gone by now.
  EXPECT_EQ(std::memcmp(flat.data(), &back, 1268), 0);

  int32_t result = -1;
  request = {};
  request.which_function = PF_Arbitrary_COMPARE_FUNC;
  request.u.compare_func = {made, made, &result};
  ASSERT_EQ(data.ArbitraryCallbackDispatcher(&request, handles), PF_Err_NONE);
  EXPECT_EQ(result, 0);
  request.u.compare_func = {made, reset, &result};
  ASSERT_EQ(data.ArbitraryCallbackDispatcher(&request, handles), PF_Err_NONE);
  // Both hold valid records, but value 20 is about 0.078 in one and 0.75 in the other, so they
  // differ.
  EXPECT_EQ(result, 3);

  PF_ArbitraryH blend = nullptr;
  ASSERT_EQ(data.CreateUninitializedArb(&blend, handles), PF_Err_NONE);
  request = {};
  request.which_function = PF_Arbitrary_INTERP_FUNC;
  request.u.interp_func = {made, reset, 0.5, &blend};
  ASSERT_EQ(data.ArbitraryCallbackDispatcher(&request, handles), PF_Err_NONE);
  // Values are blended one by one: (0.078125 + 0.75) / 2 = 0.4140625.
  EXPECT_FLOAT_EQ(Read(handles, blend).values[20], (20 / 256.0f + 0.75f) / 2);
  // The handles are disposed by hand, since this test uses MemoryArbHandles without a wrapper that
  // tracks them. The refused restore gave null and needs nothing.
  for (PF_ArbitraryH h : {made, restored, reset, blend}) handles.Dispose(h);
}

}  // namespace
