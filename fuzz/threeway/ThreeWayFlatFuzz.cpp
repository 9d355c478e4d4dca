// Any bytes as the corrector's flattened value from a project: the restored record holds only
// finite floats, compares equal to itself, flattens to 84 bytes that restore to the same
// record, blends with the default into finite values, and the corrector control draws it into
// the test host's recording drawing suites.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "compat/MemoryHandles.h"
#include "params/threeway/ThreeWayArbData.h"
#include "params/threeway/ThreeWayCustomValues.h"
#include "params/threeway/ThreeWayLayout.h"
#include "shell/controls/WheelSliderGeometry.h"
#include "fuzz/support/HostFuzzSupport.h"
#include "testhost/Callbacks.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"
#include "testhost/Host.h"
#include "testhost/ThreadGate.h"
#include "ui/threeway/ThreeWayCorrectorArbDataControl.h"

namespace {

void Trap(bool condition) {
  if (!condition) __builtin_trap();
}

// Covers the nine main floats and the three fine offsets. A NaN or an infinity in any of them
// stops the run.
void TrapUnlessFinite(const ThreeWayData& data) {
  for (int i = 0; i < 9; ++i) Trap(std::isfinite(*data.Floats(i)));
  for (int i = 0; i < 3; ++i) Trap(std::isfinite(*data.Fines(i)));
}

// Sends the bytes through the same dispatcher selector a host uses. The size is passed on as it
// came, so short and overlong buffers must also return PF_Err_NONE. The caller disposes of the
// returned value through the same handles object.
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

// The input layer and the corrector.
class CorrectorFilter : public fuzzsupport::BareFilter {
 public:
  // Must agree with num_params and the two-entry params array in DrawRecord: index 0 is the input
  // layer, index 1 the corrector.
  int GetNumberOfParams() const override { return 2; }
};

// The corrector's draw event over the record, in either wheel orientation; the widgets'
// float-to-pixel steps must stay defined whatever the record holds.
void DrawRecord(const ThreeWayData& record, bool turned) {
  testhost::Host host(testhost::HostProfile::AfterEffects(13, 2));
  testhost::Effect& effect = host.AddEffect(1);
  testhost::DrawRecorder recorder;
  // 402 wide and 432 high (452 - 20), the same 432 the fuzz entry passes to ContainerLayout.
  constexpr PF_LRect kFrame{10, 20, 412, 452};
  testhost::EffectWindowEvents events(1, kFrame, recorder.Context());
  PF_EventExtra draw = events.Draw();
  // Without the host's handle callbacks the shell uses its own handles.
  Handle handle = NewHandle(sizeof record);
  // The handle takes the record in its in-memory form, not the 84 flattened bytes.
  std::memcpy(*handle, &record, sizeof record);
  PF_ParamDef records[2]{};
  records[1].param_type = PF_Param_ARBITRARY_DATA;
  records[1].u.arb_d.value = handle;
  PF_ParamDef* params[2] = {&records[0], &records[1]};
  PF_InData in{};
  in.version = {13, 2};
  in.appl_id = PF_APPL_ID_AFTER_EFFECTS;
  in.pica_basicP = testhost::BasicSuite();
  in.effect_ref = effect.Ref();
  in.num_params = 2;
  PF_OutData out{};
  {
    // This scope ends the control, then the filter, then the command before the checks below. The
    // live-object count is therefore taken after their destructors have run, and the record's
    // handle outlives its users.
    testhost::CommandScope command(host, &effect, PF_Cmd_EVENT, nullptr);
    CorrectorFilter filter;
    filter.Initialize(PF_Cmd_EVENT, &in, &out, params, nullptr, &draw);
    // A static that outlives this call, so it is set on every run. Otherwise one input's
    // orientation would carry over into the next and a failure might not replay.
    ThreeWayCorrectorArbDataControl::sUse11oclockOrientation = turned ? 1 : 0;
    ThreeWayCorrectorArbDataControl control(0x600001, "Three Way", 1, true);
    control.SetOwner(&filter);
    control.SetHostIndex(1);
    control.InitializeSelf();
    Trap(control.GetWidgetCount() == 25);
    control.HandleEvent(&draw);
  }
  // Without this, a control that returned early and drew nothing would pass.
  Trap(!recorder.Calls().empty());
  Trap(recorder.LiveObjects() == 0);
  DisposeHandle(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte is read again below for the blend position and the wheel orientation, so at
  // least one is needed.
  if (size == 0) return 0;
  MemoryArbHandles handles;
  ThreeWayArbData value;
  PF_ArbitraryH restored = Unflatten(value, handles, data, size);
  Trap(restored != nullptr);
  ThreeWayData read;
  Trap(ThreeWayArbData::LoadData(handles, restored, read));
  TrapUnlessFinite(read);

  // Starts at a value that is not PF_ArbCompare_EQUAL, so a callback that succeeds without writing
  // its result still fails the check.
  int32_t order = -1;
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_COMPARE_FUNC;
  request.u.compare_func.a = restored;
  request.u.compare_func.b = restored;
  request.u.compare_func.result = &order;
  Trap(value.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE && order == PF_ArbCompare_EQUAL);

  std::vector<uint8_t> flat(ThreeWayData::kFlatSize);
  // Cleared before each new selector because the request's arguments share a union, and fields of
  // the previous call would otherwise show through.
  request = PF_ArbParamsExtra{};
  request.which_function = PF_Arbitrary_FLATTEN_FUNC;
  request.u.flatten_func.value = restored;
  request.u.flatten_func.buffer_size = ThreeWayData::kFlatSize;
  request.u.flatten_func.buffer = flat.data();
  Trap(value.ArbitraryCallbackDispatcher(&request, handles) == PF_Err_NONE);
  PF_ArbitraryH again = Unflatten(value, handles, flat.data(), flat.size());
  ThreeWayData reread;
  Trap(ThreeWayArbData::LoadData(handles, again, reread));
  // Bitwise and so stricter than a float comparison: a 0.0 that came back as -0.0 would stop the
  // run.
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
  // Maps the byte onto 0 to 1 with both ends reachable: 0 gives 0, 51 gives 0.2 and 255 gives 1.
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
  const double radius = ecw::WheelRadius(layout.e, threeway::kWheelScale);
  // The range is added to the first wheel, luma and fine identifiers, so each group of three must
  // stay consecutive.
  for (int range = 0; range < 3; ++range) {
    for (bool turned : {false, true}) {
      const float angle = threeway::GetCustomFloat(read, static_cast<int16_t>(threeway::kWheelLow + range), 0, turned);
      const float amount = threeway::GetCustomFloat(read, static_cast<int16_t>(threeway::kWheelLow + range), 1, turned);
      Trap(std::isfinite(angle) && std::isfinite(amount));
      // The result is dropped; running the conversion on these values is the test.
      ecw::WheelHandleCenter(angle, amount, radius, widgets.wheel, 0, 0);
    }
    for (int16_t first : {threeway::kLumaSliderLow, threeway::kFineSliderLow}) {
      const float position = threeway::GetCustomFloat(read, static_cast<int16_t>(first + range), 0, true);
      ecw::SliderValuePosition(widgets.lumaSlider.left, widgets.lumaSlider.right, 5, position);
    }
    // A fresh copy for each range, so every fold starts from the restored record and DrawRecord
    // below still gets it unchanged.
    ThreeWayData released = read;
    Trap(threeway::FoldFineIntoLuma(released, static_cast<int16_t>(threeway::kFineSliderLow + range)));
    TrapUnlessFinite(released);
  }

  // The lowest bit picks the orientation, so it is tied to the blend position: byte 51 blends at
  // 0.2 and draws turned.
  DrawRecord(read, (data[0] & 1) != 0);

  // The fuzzer calls this function many times in one process, so values left here would pile up.
  for (PF_ArbitraryH h : {restored, again, other, between}) handles.Dispose(h);
  return 0;
}
