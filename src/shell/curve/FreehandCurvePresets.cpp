#include "shell/curve/FreehandCurvePresets.h"

#include <cstdio>

#include "compat/MemoryHandles.h"
#include "params/curve/CurveStreamForm.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/curve/FreehandCurveControl.h"

namespace freehand {

namespace {

constexpr int64_t kBlockIncrement = 8192;
constexpr long kFirstCurveHostIndex = 2;

bool HostKeepsCurves() { return HostSupportsArbitraryDataControls() && HostSupportsEffectPaneCustomUI(); }

}  // namespace

FreehandCurveControl* FindFreehandCurveControl(FilterShell& shell, uint32_t identifier) {
  return dynamic_cast<FreehandCurveControl*>(shell.GetParamControl(identifier));
}

bool SaveFreehandCurvePresetParam(FilterShell& shell, const krv::presets::ControlData& record, XML::Output& out) {
  if (record.identifier < 0) return false;
  FreehandCurveControl* control = FindFreehandCurveControl(shell, static_cast<uint32_t>(record.identifier));
  return control != nullptr && control->Write(out);
}

int ApplyFreehandCurves(FilterShell& shell, const std::vector<CurveXml>& curves) {
  int stored = 0;
  for (const CurveXml& curve : curves) {
    if (curve.identifier < 0) continue;
    FreehandCurveControl* control = FindFreehandCurveControl(shell, static_cast<uint32_t>(curve.identifier));
    if (control == nullptr) continue;
    GraphData value;
    control->CopyGraphData(value);
    curve.ApplyTo(value);
    if (control->StoreGraphData(value)) {
      control->MarkAsChanged();
      ++stored;
    }
  }
  return stored;
}

int32_t MakeFreehandBlockList(FilterShell& shell, std::vector<krv::presets::PresetBlock>& blocks) {
  if (!HostKeepsCurves()) return 0;
  for (long index = kFirstCurveHostIndex; index < shell.GetNumberOfParams(); ++index) {
    auto* control = dynamic_cast<FreehandCurveControl*>(shell.GetControlByHostIndex(index));
    if (control == nullptr) continue;
    std::printf("%d  is an fcc  param  %lX\n", static_cast<int>(index), static_cast<unsigned long>(control->GetParamID()));
    Handle handle = nullptr;
    int32_t error = 0;
    {
      StreamOutHandle<BigEndian> stream(&handle, kBlockIncrement);
      stream << static_cast<int32_t>(control->GetParamID());
      error = stream.GetError() != 0 ? stream.GetError() : control->Write(stream);
    }
    const Size size = handle != nullptr ? GetHandleSize(handle) : 0;
    if (error == 0 && size <= 0) error = kMemFullErr;
    if (error == 0) blocks.push_back(krv::presets::PresetBlock{kFreehandBlockTag, {*handle, *handle + size}});
    if (handle != nullptr) DisposeHandle(handle);
    if (error != 0) return error;
  }
  return 0;
}

int StoreFreehandBlockList(FilterShell& shell, const std::vector<krv::presets::PresetBlock>& blocks, int32_t loadKind) {
  if (!HostKeepsCurves()) return 0;
  int stored = 0;
  for (const krv::presets::PresetBlock& block : blocks) {
    if (block.tag != kFreehandBlockTag) continue;
    StreamInPointer<BigEndian> stream(block.bytes.data(), static_cast<int64_t>(block.bytes.size()));
    int32_t identifier = -1;
    stream >> identifier;
    if (stream.GetError() != 0 || identifier < 0) continue;
    if (!(loadKind == 0 || (loadKind == 1 && identifier == kPixelChooserCurveID))) continue;
    FreehandCurveControl* control = FindFreehandCurveControl(shell, static_cast<uint32_t>(identifier));
    if (control != nullptr && control->Read(stream) == 0) ++stored;
  }
  return stored;
}

}  // namespace freehand
