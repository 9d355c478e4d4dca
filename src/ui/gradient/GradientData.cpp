#include "ui/gradient/GradientData.h"

#include <cstring>

#include "platform/streams/Stream.h"
#include "platform/streams/StreamErrors.h"

namespace GEN2 {

namespace {

bool SameAt(const FlatColorGradient& a, const FlatColorGradient& b, float p) {
  const OGL_KRV6_AE::Color x = a.GetColorAtPosition(p), y = b.GetColorAtPosition(p);
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;  // a NaN differs from everything
}

bool SameAtStopsOf(const FlatColorGradient& stops, const FlatColorGradient& a, const FlatColorGradient& b) {
  for (int i = 0; i < stops.InUse(); ++i)
    if (!SameAt(a, b, stops.stops[i].position)) return false;
  return true;
}

}  // namespace

bool SameGradients(const FlatColorGradient& a, const FlatColorGradient& b) {
  return SameAtStopsOf(a, a, b) && SameAtStopsOf(b, a, b);
}

FlatColorGradient GradientData::PresetValue() const {
  FlatColorGradient gradient;
  gradient.Init(mPreset);
  return gradient;
}

bool GradientData::LoadGradient(ArbHandles& handles, PF_ArbitraryH value, FlatColorGradient& gradient) {
  if (value == nullptr || handles.Size(value) < kGradientFlatSize) return false;
  const StLockedArb locked(handles, value);
  if (locked.Data() == nullptr) return false;
  std::memcpy(&gradient, locked.Data(), kGradientFlatSize);
  return true;
}

bool GradientData::StoreGradient(ArbHandles& handles, PF_ArbitraryH value, const FlatColorGradient& gradient) {
  if (value == nullptr || handles.Size(value) < kGradientFlatSize) return false;
  const StLockedArb locked(handles, value);
  if (locked.Data() == nullptr) return false;
  std::memcpy(locked.Data(), &gradient, kGradientFlatSize);
  return true;
}

PF_ArbitraryH GradientData::NewValue(ArbHandles& handles, const FlatColorGradient& gradient) {
  PF_ArbitraryH handle = handles.New(kGradientFlatSize);
  if (handle != nullptr && !StoreGradient(handles, handle, gradient)) {
    handles.Dispose(handle);
    return nullptr;
  }
  return handle;
}

PF_Err GradientData::CreateDefaultArb(PF_ArbitraryH* out, ArbHandles& handles) {
  PF_ArbitraryH handle = NewValue(handles, PresetValue());
  if (handle == nullptr) return PF_Err_NONE;
  RecordDefault(handle);
  *out = handle;
  return PF_Err_NONE;
}

PF_Err GradientData::FlatSize(PF_ArbParamsExtra& request, ArbHandles&) {
  if (request.u.flat_size_func.flat_size == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *request.u.flat_size_func.flat_size = kGradientFlatSize;
  return PF_Err_NONE;
}

PF_Err GradientData::Flatten(PF_ArbParamsExtra& request, ArbHandles& handles) {
  auto& flatten = request.u.flatten_func;
  if (flatten.buffer_size != kGradientFlatSize || flatten.buffer == nullptr) return PF_Err_NONE;
  FlatColorGradient gradient;
  if (LoadGradient(handles, flatten.value, gradient)) std::memcpy(flatten.buffer, &gradient, kGradientFlatSize);
  return PF_Err_NONE;
}

PF_Err GradientData::UnFlatten(PF_ArbParamsExtra& request, ArbHandles& handles) {
  auto& unflatten = request.u.unflatten_func;
  if (unflatten.buffer_size != kGradientFlatSize || unflatten.result == nullptr) return PF_Err_NONE;
  FlatColorGradient gradient = PresetValue();
  if (unflatten.buffer != nullptr) {
    FlatColorGradient stored;
    std::memcpy(&stored, unflatten.buffer, kGradientFlatSize);
    if (stored.IsSound()) gradient = stored;
  }
  PF_ArbitraryH handle = NewValue(handles, gradient);
  if (handle != nullptr) *unflatten.result = handle;
  return PF_Err_NONE;
}

PF_Err GradientData::Interpolate(double t, PF_ArbitraryH left, PF_ArbitraryH right, PF_ArbitraryH* result,
                                 ArbHandles& handles) {
  if (result == nullptr) return PF_Err_OUT_OF_MEMORY;
  FlatColorGradient a, b;
  if (!LoadGradient(handles, right, b)) return PF_Err_NONE;
  if (LoadGradient(handles, left, a)) a.InterpolateTo(b, static_cast<float>(t));
  StoreGradient(handles, *result, b);
  return PF_Err_NONE;
}

PF_Err GradientData::Compare(PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result, ArbHandles& handles) {
  if (result == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  FlatColorGradient first, second;
  const bool hasFirst = LoadGradient(handles, a, first);
  const bool hasSecond = LoadGradient(handles, b, second);
  *result = PF_ArbCompare_EQUAL;
  if (hasFirst != hasSecond || (hasFirst && !SameGradients(first, second))) *result = PF_ArbCompare_NOT_EQUAL;
  return PF_Err_NONE;
}

int32_t GradientData::WriteValue(Stream& stream, ArbHandles& handles, PF_ArbitraryH value) {
  FlatColorGradient gradient;
  if (!LoadGradient(handles, value, gradient)) {
    if (stream.GetError() == 0) stream.SetError(kIOErr);
    return stream.GetError();
  }
  if (stream.GetError() == 0) stream << kGradientControlVersion;
  if (stream.GetError() == 0) gradient.Write(stream);
  return stream.GetError();
}

int32_t GradientData::ReadValue(Stream& stream, ArbHandles& handles, PF_ArbitraryH value) {
  if (stream.GetError() != 0) return stream.GetError();
  // Read even without a value to store into, so that what follows in the stream stays in step.
  FlatColorGradient gradient;
  const bool hasValue = LoadGradient(handles, value, gradient);
  try {
    int32_t version = 0;  // any version is read the same way
    stream >> version;
    if (stream.GetError() == 0) gradient.Read(stream);
  } catch (...) {
    stream.SetError(kIOErr);
  }
  if (stream.GetError() != 0) return stream.GetError();
  return hasValue && StoreGradient(handles, value, gradient) ? 0 : kIOErr;
}

}  // namespace GEN2
