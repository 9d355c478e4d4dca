/*
 * Reads a freehand curve from the legacy record in a filter's sequence data.
 * ConvertLegacySequenceData moves it into the curve control and then rebuilds the sequence data,
 * while ChooseCurve only picks the curve to use: the legacy one first, then the control's, then a
 * default shape.
 */
#include "filters/common/LegacyCurveRecord.h"

#include <cstdio>

#include "params/curve/GraphData.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/curve/FreehandCurveControl.h"
#include "shell/sequence/SequenceCommands.h"
#include "shell/sequence/SequenceHandles.h"

namespace legacycurve {

bool HostHasCurveControls() { return HostSupportsArbitraryDataControls() && HostSupportsEffectPaneCustomUI(); }

bool LegacyCurve(const char* data, uint64_t size, GraphData& curve) {
  // The size must match exactly; the checks run left to right, so the conversion sees only a
  // record that passed them.
  return data != nullptr && size == uint64_t(kLegacyRecordSize) && curve.ConvertLegacyData(data, size);
}

void ConvertLegacySequenceData(FilterShell& filter, uint32_t curveID) {
  PF_InData* in = filter.GetInData();
  PF_Handle handle = in != nullptr ? in->sequence_data : nullptr;
  if (handle == nullptr) {
    std::puts("No seq data");
    return;
  }
  {
    // The inner scope ends this lock object's life before the sequence data is set down below. The
    // early returns inside it leave the legacy record in place.
    const seqdata::StLockedHandle locked(in, handle);
    GraphData curve;
    if (!HostHasCurveControls() || !LegacyCurve(locked.Data(), seqdata::SequenceHandleSize(in, handle), curve))
      return;
    auto* shape = dynamic_cast<FreehandCurveControl*>(filter.GetParamControl(curveID));
    if (shape == nullptr) return;
    shape->StoreGraphData(curve);
    shape->MarkAsChanged();
  }
  // A current record in place of the legacy one, so the curve is moved only once.
  filter.UnlockSequenceDataHandle();
  DoSequenceSetDown(filter);
  DoSequenceReSetup(filter, true);
}

bool ChooseCurve(FilterShell& filter, uint32_t curveID, int32_t defaultShape, GraphData& curve) {
  const PF_InData* in = filter.GetInData();
  PF_Handle handle = in != nullptr ? in->sequence_data : nullptr;
  if (handle != nullptr) {
    const seqdata::StLockedHandle locked(in, handle);
    // A handle without data fails with the curve untouched, whereas a missing handle goes on to
    // the default.
    if (locked.Data() == nullptr) return false;
    if (LegacyCurve(locked.Data(), seqdata::SequenceHandleSize(in, handle), curve)) return true;
  }
  // The default goes in first, so the curve is initialised even when curveID has no freehand curve
  // control.
  curve.Init(defaultShape);
  if (auto* shape = dynamic_cast<FreehandCurveControl*>(filter.GetParamControl(curveID))) shape->CopyGraphData(curve);
  return true;
}

}  // namespace legacycurve
