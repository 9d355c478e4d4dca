// Any bytes as a flattened gradient from a project, through the dispatcher: only exactly 644
// bytes give a value, and that value is sound; it then compares, interpolates, flattens back
// and takes the edits a user makes, all inside its record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "compat/MemoryHandles.h"
#include "ui/gradient/GradientData.h"

namespace {

void Trap(bool condition) {
  if (!condition) __builtin_trap();
}

PF_Err Call(GEN2::GradientData& data, PF_ArbParamsExtra& request, ArbHandles& handles) {
  return data.ArbitraryCallbackDispatcher(&request, handles);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryArbHandles handles;
  GEN2::GradientData gradient(GEN2::PresetGradient(size % 8));
  PF_ArbitraryH restored = nullptr;
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_UNFLATTEN_FUNC;
  request.u.unflatten_func.buffer_size = static_cast<uint32_t>(size);
  request.u.unflatten_func.buffer = data;
  request.u.unflatten_func.result = &restored;
  Trap(Call(gradient, request, handles) == PF_Err_NONE);
  Trap((restored != nullptr) == (size == GEN2::kGradientFlatSize));
  if (restored == nullptr) return 0;

  GEN2::FlatColorGradient value;
  Trap(GEN2::GradientData::LoadGradient(handles, restored, value));
  Trap(value.IsSound());

  PF_ArbitraryH other = nullptr;
  Trap(gradient.CreateDefaultArb(&other, handles) == PF_Err_NONE && other != nullptr);
  int32_t same = -1;
  request = {};
  request.which_function = PF_Arbitrary_COMPARE_FUNC;
  request.u.compare_func = {restored, other, &same};
  Trap(Call(gradient, request, handles) == PF_Err_NONE && (same == 0 || same == 3));

  PF_ArbitraryH blend = nullptr;
  Trap(gradient.CreateUninitializedArb(&blend, handles) == PF_Err_NONE && blend != nullptr);
  request = {};
  request.which_function = PF_Arbitrary_INTERP_FUNC;
  request.u.interp_func = {restored, other, 0.5, &blend};
  Trap(Call(gradient, request, handles) == PF_Err_NONE);
  request.u.interp_func = {other, restored, 0.25, &blend};
  Trap(Call(gradient, request, handles) == PF_Err_NONE);

  std::vector<char> flat(GEN2::kGradientFlatSize);
  request = {};
  request.which_function = PF_Arbitrary_FLATTEN_FUNC;
  request.u.flatten_func = {restored, static_cast<uint32_t>(flat.size()), flat.data()};
  Trap(Call(gradient, request, handles) == PF_Err_NONE);
  Trap(std::memcmp(flat.data(), &value, flat.size()) == 0);

  // The edits of the control, from the positions a user can reach.
  for (int i = 0; i < 40; ++i) value.AddColorAtPosition(value.GetColorAtPosition(i / 40.0f), i / 40.0f, false);
  Trap(value.InUse() <= GEN2::FlatColorGradient::kMaxStops);
  value.MoveColorToPosition(3, 1.0f);
  value.RemoveColor(0);
  value.Brighten(0.05f);

  for (PF_ArbitraryH h : {restored, other, blend}) handles.Dispose(h);
  return 0;
}
