// Any bytes as a flattened spline curve from a project, through the dispatcher: only exactly
// 1268 bytes give a value, whose points are sound and samples finite. It then compares,
// blends, flattens back, and takes the edits of a click and drag, each followed by a
// recompute, all inside its record.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "compat/MemoryHandles.h"
#include "ui/spline/SplineData.h"

namespace {

void Trap(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryArbHandles handles;
  spline::SplineData curve;
  PF_ArbitraryH restored = nullptr;
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_UNFLATTEN_FUNC;
  request.u.unflatten_func = {static_cast<uint32_t>(size), data, &restored};
  Trap(curve.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE);
  Trap((restored != nullptr) == (size == spline::kSplineFlatSize));
  if (restored == nullptr) return 0;
  SplineGraphData value;
  Trap(spline::SplineData::LoadSpline(handles, restored, value));
  Trap(value.PointsAreSound());
  for (float v : value.values) Trap(std::isfinite(v));

  PF_ArbitraryH other = nullptr, blend = nullptr;
  Trap(curve.CreateDefaultArb(&other, handles) == PF_Err_NONE && other != nullptr);
  Trap(curve.CreateDefaultArb(&blend, handles) == PF_Err_NONE && blend != nullptr);
  int32_t same = -1;
  request = {};
  request.which_function = PF_Arbitrary_COMPARE_FUNC;
  request.u.compare_func = {restored, other, &same};
  Trap(curve.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE && (same == 0 || same == 3));
  request = {};
  request.which_function = PF_Arbitrary_INTERP_FUNC;
  request.u.interp_func = {restored, other, 0.5, &blend};
  Trap(curve.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE);
  std::vector<char> flat(spline::kSplineFlatSize);
  request = {};
  request.which_function = PF_Arbitrary_FLATTEN_FUNC;
  request.u.flatten_func = {restored, static_cast<uint32_t>(flat.size()), flat.data()};
  Trap(curve.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE);
  Trap(std::memcmp(flat.data(), &value, flat.size()) == 0);

  // A blended value is edited as stored, then a click and drag as the control makes them.
  SplineGraphData blended;
  Trap(spline::SplineData::LoadSpline(handles, blend, blended));
  for (SplineGraphData* d : {&value, &blended}) {
    spline::InterpolateCtrlPoints(*d);
    const uint8_t pick = size > 0 ? data[0] : 0;
    int slot = pick % 22 - 1;
    for (int16_t step = 0; step < 4; ++step) {
      slot = spline::UpdateControlPoints(*d, {int16_t(step * 90 - 20), int16_t(300 - step * 100)}, slot);
      spline::InterpolateCtrlPoints(*d);
    }
    spline::UpdateHandlePoints(*d, {128, 128}, pick % 20, 1 + pick % 2);
    d->useHandles = 1;
    spline::InterpolateCtrlPoints(*d);
    ShortPoint a = d->points[0].point, b = d->points[0].outHandle;
    spline::ClipLine(&a, &b);
  }
  for (PF_ArbitraryH h : {restored, other, blend}) handles.Dispose(h);
  return 0;
}
