/*
 * Implements the arbitrary-data operations for a parameter whose value is one GraphData held in a
 * handle, and moves that value to and from streams and XML. Nearly everything passes through
 * LoadCurve and StoreCurve, which check and lock the handle and copy between it and a local
 * GraphData, so the calculations never touch locked memory. Failed allocations or unreadable
 * values are often answered with PF_Err_NONE and an output left null or unchanged, so a success
 * code does not prove that a value was produced.
 */
#include "params/curve/FreehandCurveData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "params/curve/CurveStreamForm.h"
#include "params/curve/CurveXmlForm.h"
#include "platform/streams/Stream.h"

namespace {

// The guard is not compared, so curves that differ only there are the same.
bool SameCurves(const GraphData& a, const GraphData& b) {
  for (int i = 0; i < kGraphEntries; ++i)
    if (!(a.mData[i] == b.mData[i])) return false;  // a NaN differs from everything
  return true;
}

}  // namespace

// Copies the value out as stored, without limiting its entries. A handle smaller than the flat
// size is refused because the copy would read past its end; a larger one is accepted. On false the
// curve keeps its former contents.
bool FreehandCurveData::LoadCurve(ArbHandles& handles, PF_ArbitraryH value, GraphData& curve) {
  if (value == nullptr || handles.Size(value) < kGraphDataFlatSize) return false;
  const StLockedArb locked(handles, value);
  if (locked.Data() == nullptr) return false;
  std::memcpy(&curve, locked.Data(), kGraphDataFlatSize);
  return true;
}

bool FreehandCurveData::StoreCurve(ArbHandles& handles, PF_ArbitraryH value, const GraphData& curve, bool withGuard) {
  if (value == nullptr || handles.Size(value) < kGraphDataFlatSize) return false;
  const StLockedArb locked(handles, value);
  if (locked.Data() == nullptr) return false;
  // Without the guard only the 256 floats, 1024 bytes, are written, and the guard already in the
  // handle stays.
  std::memcpy(locked.Data(), &curve, withGuard ? kGraphDataFlatSize : kGraphEntries * sizeof(float));
  return true;
}

PF_Err FreehandCurveData::CreateDefaultArb(PF_ArbitraryH* out, ArbHandles& handles) {
  PF_ArbitraryH handle = handles.New(kGraphDataFlatSize);
  if (handle == nullptr) return PF_Err_NONE;
  GraphData curve;
  curve.Init(mDefaultShape);
  if (!StoreCurve(handles, handle, curve, true)) {
    // The handle has not reached the caller yet, so it has to be released here.
    handles.Dispose(handle);
    return PF_Err_NONE;
  }
  // The default is recorded only after the handle holds a complete curve.
  RecordDefault(handle);
  *out = handle;
  return PF_Err_NONE;
}

PF_Err FreehandCurveData::CreateUninitializedArb(PF_ArbitraryH* out, ArbHandles& handles) {
  // Zeroed rather than left as it comes, so that no stale bytes reach a project.
  PF_ArbitraryH handle = handles.New(kGraphDataFlatSize);
  // A failed allocation skips the store and hands out null, whereas CreateDefaultArb leaves the
  // output alone.
  if (handle != nullptr) StoreCurve(handles, handle, GraphData{}, true);
  *out = handle;
  return PF_Err_NONE;
}

PF_Err FreehandCurveData::FlatSize(PF_ArbParamsExtra& request, ArbHandles&) {
  if (request.u.flat_size_func.flat_size == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *request.u.flat_size_func.flat_size = kGraphDataFlatSize;
  return PF_Err_NONE;
}

PF_Err FreehandCurveData::Flatten(PF_ArbParamsExtra& request, ArbHandles& handles) {
  auto& flatten = request.u.flatten_func;
  // A buffer of another size is not written at all, yet the answer is success.
  if (flatten.buffer_size != kGraphDataFlatSize || flatten.buffer == nullptr) return PF_Err_NONE;
  GraphData curve;
  // The flat form is the structure's own bytes, guard included and in the machine's byte order,
  // unlike the stream form with its version word.
  if (LoadCurve(handles, flatten.value, curve)) std::memcpy(flatten.buffer, &curve, kGraphDataFlatSize);
  return PF_Err_NONE;
}

PF_Err FreehandCurveData::UnFlatten(PF_ArbParamsExtra& request, ArbHandles& handles) {
  auto& unflatten = request.u.unflatten_func;
  if (unflatten.buffer_size != kGraphDataFlatSize || unflatten.result == nullptr) return PF_Err_NONE;
  GraphData curve;
  if (unflatten.buffer != nullptr) {
    std::memcpy(&curve, unflatten.buffer, kGraphDataFlatSize);
    // The buffer can hold any bit pattern, so its entries are put in order before they become a
    // live value.
    curve.Sanitize();
  } else {
    // No buffer means no saved value, so the default shape stands in for it.
    curve.Init(mDefaultShape);
  }
  PF_ArbitraryH handle = handles.New(kGraphDataFlatSize);
  if (handle == nullptr) return PF_Err_NONE;
  if (!StoreCurve(handles, handle, curve, true)) {
    handles.Dispose(handle);
    return PF_Err_NONE;
  }
  *unflatten.result = handle;
  return PF_Err_NONE;
}

PF_Err FreehandCurveData::Interpolate(double t, PF_ArbitraryH left, PF_ArbitraryH right, PF_ArbitraryH* result,
                                      ArbHandles& handles) {
  if (result == nullptr) return PF_Err_OUT_OF_MEMORY;
  GraphData out;
  // The result handle must already exist, as the dispatcher arranges. If its creation left it
  // null, the work ends here without an error.
  if (!LoadCurve(handles, *result, out)) return PF_Err_NONE;
  GraphData a, b;
  const bool hasLeft = LoadCurve(handles, left, a);
  const bool hasRight = LoadCurve(handles, right, b);
  for (int i = 0; i < kGraphEntries; ++i) {
    // With neither side readable every entry becomes 1; with one side readable that side is copied
    // whatever t is.
    double value = 1.0;
    if (hasLeft && hasRight) {
      // From 0.2 to 0.6 at t = 0.25 this gives 0.3. A t outside 0 to 1 extends the line, and the
      // limits below catch what leaves the range.
      value = a.mData[i] + (static_cast<double>(b.mData[i]) - a.mData[i]) * t;
    } else if (hasLeft || hasRight) {
      value = hasLeft ? a.mData[i] : b.mData[i];
    }
    out.mData[i] = std::isnan(value) ? 0.0f : static_cast<float>(std::clamp(value, 0.0, 1.0));
  }
  // Only the entries are blended, so the result keeps its own guard.
  StoreCurve(handles, *result, out, false);
  return PF_Err_NONE;
}

PF_Err FreehandCurveData::Compare(PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result, ArbHandles& handles) {
  if (result == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  GraphData first, second;
  const bool hasFirst = LoadCurve(handles, a, first);
  const bool hasSecond = LoadCurve(handles, b, second);
  *result = PF_ArbCompare_EQUAL;
  // Two unreadable values count as equal, while one readable and one unreadable value differ.
  if (hasFirst != hasSecond || (hasFirst && !SameCurves(first, second))) *result = PF_ArbCompare_NOT_EQUAL;
  return PF_Err_NONE;
}

int32_t FreehandCurveData::WriteValue(Stream& stream, ArbHandles& handles, PF_ArbitraryH value) {
  GraphData curve;
  if (!LoadCurve(handles, value, curve)) {
    // An earlier error is kept, since it tells more about the cause than this one.
    if (stream.GetError() == 0) stream.SetError(kIOErr);
    return stream.GetError();
  }
  return freehand::WriteCurveStream(stream, curve);
}

int32_t FreehandCurveData::ReadValue(Stream& stream, ArbHandles& handles, PF_ArbitraryH value) {
  if (stream.GetError() != 0) return stream.GetError();
  // Read even without a value to store into, so that what follows in the stream stays in step.
  GraphData curve;
  const bool hasValue = LoadCurve(handles, value, curve);
  const int32_t error = freehand::ReadCurveStream(stream, curve);
  if (error != 0) return error;
  // A missing value is reported only after the curve has been read, and only through the return
  // value; the stream's error word stays 0.
  return hasValue && StoreCurve(handles, value, curve, false) ? 0 : kIOErr;
}

bool FreehandCurveData::WriteValueXml(XML::Output& out, int32_t identifier, ArbHandles& handles, PF_ArbitraryH value) {
  GraphData curve;
  // The check comes before any output, so false means that no element was begun.
  if (!LoadCurve(handles, value, curve)) return false;
  freehand::WriteCurveXml(out, identifier, curve);
  return true;
}
