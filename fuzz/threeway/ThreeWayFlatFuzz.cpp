// Any bytes as the corrector's flattened value from a project: the restored record holds only
// finite floats, compares equal to itself, flattens to 84 bytes that restore to the same
// record, and blends with the default into finite values.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "params/threeway/ThreeWayArbData.h"
#include "params/threeway/ThreeWayCustomValues.h"
#include "params/threeway/ThreeWayLayout.h"
#include "params/threeway/WheelSliderGeometry.h"

namespace {

void Trap(bool condition) {
  if (!condition) __builtin_trap();
}

void TrapUnlessFinite(const ThreeWayData& data) {
  for (int i = 0; i < 9; ++i) Trap(std::isfinite(*data.Floats(i)));
  for (int i = 0; i < 3; ++i) Trap(std::isfinite(*data.Fines(i)));
}

PF_ArbitraryH Unflatten(ThreeWayArbData& value, MemoryArbHandles& handles, const void* bytes, size_t size) {
  PF_ArbitraryH restored = nullptr;
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_UNFLATTEN_FUNC;
  request.u.unflatten_func.buffer_size = static_cast<uint32_t>(size);
  request.u.unflatten_func.buffer = bytes;
  request.u.unflatten_func.result = &restored;
  Trap(value.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE);
  return restored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  MemoryArbHandles handles;
  ThreeWayArbData value;
  PF_ArbitraryH restored = Unflatten(value, handles, data, size);
  Trap(restored != nullptr);
  ThreeWayData read;
  Trap(ThreeWayArbData::LoadData(handles, restored, read));
  TrapUnlessFinite(read);

  int32_t order = -1;
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_COMPARE_FUNC;
  request.u.compare_func.a = restored;
  request.u.compare_func.b = restored;
  request.u.compare_func.result = &order;
  Trap(value.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE && order == PF_ArbCompare_EQUAL);

  std::vector<uint8_t> flat(ThreeWayData::kFlatSize);
  request = PF_ArbParamsExtra{};
  request.which_function = PF_Arbitrary_FLATTEN_FUNC;
  request.u.flatten_func.value = restored;
  request.u.flatten_func.buffer_size = ThreeWayData::kFlatSize;
  request.u.flatten_func.buffer = flat.data();
  Trap(value.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE);
  PF_ArbitraryH again = Unflatten(value, handles, flat.data(), flat.size());
  ThreeWayData reread;
  Trap(ThreeWayArbData::LoadData(handles, again, reread));
  Trap(std::memcmp(&read, &reread, sizeof read) == 0);

  PF_ArbitraryH other = nullptr;
  request = PF_ArbParamsExtra{};
  request.which_function = PF_Arbitrary_NEW_FUNC;
  request.u.new_func.result = &other;
  Trap(value.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE && other != nullptr);
  PF_ArbitraryH between = nullptr;
  request = PF_ArbParamsExtra{};
  request.which_function = PF_Arbitrary_INTERP_FUNC;
  request.u.interp_func.left = restored;
  request.u.interp_func.right = other;
  request.u.interp_func.t = static_cast<double>(data[0]) / 255.0;
  request.u.interp_func.result = &between;
  Trap(value.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE && between != nullptr);
  ThreeWayData mixed;
  Trap(ThreeWayArbData::LoadData(handles, between, mixed));
  TrapUnlessFinite(mixed);

  // What the widgets show of the record stays defined, and releasing a fine slider keeps the
  // record finite.
  const threeway::ThreeWayContainerLayout layout = threeway::ContainerLayout(432);
  const threeway::ContainerWidgets widgets = threeway::Widgets(threeway::Origins(layout).mid, layout);
  const double radius = threeway::WheelRadius(layout.e, threeway::kWheelScale);
  for (int range = 0; range < 3; ++range) {
    for (bool turned : {false, true}) {
      const float angle = threeway::GetCustomFloat(read, static_cast<int16_t>(threeway::kWheelLow + range), 0, turned);
      const float amount = threeway::GetCustomFloat(read, static_cast<int16_t>(threeway::kWheelLow + range), 1, turned);
      Trap(std::isfinite(angle) && std::isfinite(amount));
      threeway::WheelHandleCenter(angle, amount, radius, widgets.wheel, 0, 0);
    }
    for (int16_t first : {threeway::kLumaSliderLow, threeway::kFineSliderLow}) {
      const float position = threeway::GetCustomFloat(read, static_cast<int16_t>(first + range), 0, true);
      threeway::SliderValuePosition(widgets.lumaSlider.left, widgets.lumaSlider.right, 5, position);
    }
    ThreeWayData released = read;
    Trap(threeway::FoldFineIntoLuma(released, static_cast<int16_t>(threeway::kFineSliderLow + range)));
    TrapUnlessFinite(released);
  }

  for (PF_ArbitraryH h : {restored, again, other, between}) handles.Dispose(h);
  return 0;
}
