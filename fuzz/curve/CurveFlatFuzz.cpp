// Any bytes as a freehand curve from outside: a flattened project value (of any size), older
// sequence data, a stream and a legacy preset block. Whatever is read must lie within 0..1,
// and a restored value must flatten back to the bytes it was made of.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "params/curve/CurveStreamForm.h"
#include "params/curve/FreehandCurveData.h"
#include "platform/streams/StreamInPointer.h"

namespace {

// A failed condition ends the process on the spot, which the fuzzer records as a crash; unlike
// assert, it stays in builds that define NDEBUG.
void Trap(bool condition) {
  if (!condition) __builtin_trap();
}

// Both comparisons are false for NaN, so a NaN sample traps just like one below 0 or above 1.
void TrapUnlessInRange(const GraphData& curve, int count) {
  for (int i = 0; i < count; ++i) Trap(curve.mData[i] >= 0.0f && curve.mData[i] <= 1.0f);
}

// Needs at least one byte, since data[0] later picks the interpolation point.
void Unflatten(const uint8_t* data, size_t size) {
  MemoryArbHandles handles;
  FreehandCurveData curve(static_cast<int32_t>(size % 30));
  PF_ArbitraryH restored = nullptr;
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_UNFLATTEN_FUNC;
  request.u.unflatten_func.buffer_size = static_cast<uint32_t>(size);
  request.u.unflatten_func.buffer = data;
  request.u.unflatten_func.result = &restored;
  Trap(curve.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE);
  // Size alone decides: a wrong size must give a null result without an error, and the exact size
  // must give a value whatever its bytes are.
  Trap((restored != nullptr) == (size == kGraphDataFlatSize));
  if (restored == nullptr) return;

  GraphData value;
  Trap(FreehandCurveData::LoadCurve(handles, restored, value));
  TrapUnlessInRange(value, kGraphEntries + 1);

  // Flattening gives back the restored bytes; a restore of those compares equal.
  std::vector<uint8_t> flat(kGraphDataFlatSize);
  // Cleared before reuse because u is a union: fields of the previous request would otherwise show
  // through in the next one.
  request = PF_ArbParamsExtra{};
  request.which_function = PF_Arbitrary_FLATTEN_FUNC;
  request.u.flatten_func.value = restored;
  request.u.flatten_func.buffer_size = kGraphDataFlatSize;
  request.u.flatten_func.buffer = flat.data();
  Trap(curve.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE);
  // Compared with the loaded value, not with data: samples that came in as NaN or outside 0..1 had
  // to change to pass the range check.
  Trap(std::memcmp(flat.data(), &value, kGraphDataFlatSize) == 0);

  // Halfway to the default curve stays within range.
  PF_ArbitraryH other = nullptr;
  request = PF_ArbParamsExtra{};
  request.which_function = PF_Arbitrary_NEW_FUNC;
  request.u.new_func.result = &other;
  Trap(curve.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE && other != nullptr);
  PF_ArbitraryH between = nullptr;
  request = PF_ArbParamsExtra{};
  request.which_function = PF_Arbitrary_INTERP_FUNC;
  request.u.interp_func.left = restored;
  request.u.interp_func.right = other;
  // Maps the first byte to 0..1 with both ends reachable: 0 gives 0, 51 gives 0.2 and 255 gives 1.
  request.u.interp_func.t = static_cast<double>(data[0]) / 255.0;
  request.u.interp_func.result = &between;
  Trap(curve.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE && between != nullptr);
  GraphData mixed;
  Trap(FreehandCurveData::LoadCurve(handles, between, mixed));
  TrapUnlessInRange(mixed, kGraphEntries);

  // Starts at a value other than PF_ArbCompare_EQUAL, so a callback that leaves the result
  // unwritten traps.
  int32_t order = -1;
  request = PF_ArbParamsExtra{};
  request.which_function = PF_Arbitrary_COMPARE_FUNC;
  request.u.compare_func.a = restored;
  request.u.compare_func.b = restored;
  request.u.compare_func.result = &order;
  Trap(curve.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE && order == PF_ArbCompare_EQUAL);

  for (PF_ArbitraryH h : {restored, other, between}) handles.Dispose(h);
}

void ReadOtherForms(const uint8_t* data, size_t size) {
  GraphData legacy;
  legacy.Init(2);
  if (legacy.ConvertLegacyData(data, size)) TrapUnlessInRange(legacy, kGraphEntries + 1);

  GraphData streamed;
  streamed.Init(3);
  StreamInPointer<BigEndian> stream(data, static_cast<int64_t>(size));
  if (freehand::ReadCurveStream(stream, streamed) == 0) {
    Trap(size >= static_cast<size_t>(freehand::kLegacyCurveStreamSize));
  } else {
    // A failed read must leave the curve exactly as Init(3) made it, so a second curve made the
    // same way is compared byte for byte.
    GraphData untouched;
    untouched.Init(3);
    Trap(std::memcmp(&streamed, &untouched, sizeof untouched) == 0);
  }
  TrapUnlessInRange(streamed, kGraphEntries);

  krv::presets::PresetBlock block{freehand::kFreehandBlockTag, std::vector<uint8_t>(data, data + size)};
  if (const auto read = freehand::ReadFreehandBlock(block, streamed)) TrapUnlessInRange(read->curve, kGraphEntries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Unflatten(data, size);
  ReadOtherForms(data, size);
  return 0;
}
