/*
 * Copies spline records between host handles, flat buffers and streams, and answers the host's
 * arbitrary-data callbacks with them. LoadSpline and StoreSpline do the handle access for the
 * callbacks: they move the 1268 bytes whole and refuse a null or too small handle. Flat buffers
 * pass through Sanitize before they reach a handle, while stream and preset input replaces only
 * samples and repairs only those. Several callbacks answer PF_Err_NONE even when they could not do
 * their work, and then leave the output untouched.
 */
#include "ui/spline/SplineData.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/streams/Stream.h"
#include "platform/streams/StreamErrors.h"

namespace spline {

// Samples and points are judged separately, so damaged points do not cost a good curve. useHandles
// is kept as read.
void Sanitize(SplineGraphData& data) {
  data.SanitizeSamples();
  if (!data.PointsAreSound()) data.ResetPoints();
}

// A larger handle is accepted and only its first 1268 bytes are read. On false, data is unchanged;
// on true it holds the stored bytes as they are, without any repair.
bool SplineData::LoadSpline(ArbHandles& handles, PF_ArbitraryH value, SplineGraphData& data) {
  if (value == nullptr || handles.Size(value) < kSplineFlatSize) return false;
  const StLockedArb locked(handles, value);
  if (locked.Data() == nullptr) return false;
  std::memcpy(&data, locked.Data(), kSplineFlatSize);
  return true;
}

bool SplineData::StoreSpline(ArbHandles& handles, PF_ArbitraryH value, const SplineGraphData& data) {
  if (value == nullptr || handles.Size(value) < kSplineFlatSize) return false;
  const StLockedArb locked(handles, value);
  if (locked.Data() == nullptr) return false;
  std::memcpy(locked.Data(), &data, kSplineFlatSize);
  return true;
}

PF_Err SplineData::CreateDefaultArb(PF_ArbitraryH* out, ArbHandles& handles) {
  PF_ArbitraryH handle = handles.New(kSplineFlatSize);
  if (handle == nullptr) return PF_Err_NONE;
  // Until *out is set the new handle belongs to this function, so a failed store has to dispose of
  // it.
  if (!StoreSpline(handles, handle, SplineGraphData::Default())) {
    handles.Dispose(handle);
    return PF_Err_NONE;
  }
  // Lets a derived class note which handle holds the default; the base version does nothing.
  RecordDefault(handle);
  *out = handle;
  return PF_Err_NONE;
}

PF_Err SplineData::FlatSize(PF_ArbParamsExtra& request, ArbHandles&) {
  if (request.u.flat_size_func.flat_size == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *request.u.flat_size_func.flat_size = kSplineFlatSize;
  return PF_Err_NONE;
}

PF_Err SplineData::Flatten(PF_ArbParamsExtra& request, ArbHandles& handles) {
  auto& flatten = request.u.flatten_func;
  // The size must match exactly: a larger buffer is refused too, not partly filled.
  if (flatten.buffer_size != kSplineFlatSize || flatten.buffer == nullptr) return PF_Err_NONE;
  SplineGraphData data;
  if (LoadSpline(handles, flatten.value, data)) std::memcpy(flatten.buffer, &data, kSplineFlatSize);
  return PF_Err_NONE;
}

PF_Err SplineData::UnFlatten(PF_ArbParamsExtra& request, ArbHandles& handles) {
  auto& unflatten = request.u.unflatten_func;
  if (unflatten.buffer_size != kSplineFlatSize || unflatten.result == nullptr) return PF_Err_NONE;
  // A null buffer with the right size still yields a value, the default curve.
  SplineGraphData data = SplineGraphData::Default();
  if (unflatten.buffer != nullptr) {
    std::memcpy(&data, unflatten.buffer, kSplineFlatSize);
    Sanitize(data);
  }
  PF_ArbitraryH handle = handles.New(kSplineFlatSize);
  if (handle == nullptr) return PF_Err_NONE;
  if (!StoreSpline(handles, handle, data)) {
    handles.Dispose(handle);
    return PF_Err_NONE;
  }
  *unflatten.result = handle;
  return PF_Err_NONE;
}

PF_Err SplineData::Interpolate(double t, PF_ArbitraryH left, PF_ArbitraryH right, PF_ArbitraryH* result,
                               ArbHandles& handles) {
  if (result == nullptr) return PF_Err_OUT_OF_MEMORY;
  SplineGraphData l, r, out;
  // *result must already hold a full-sized record; no handle is created here. The three values are
  // copied out before anything is stored, so *result may be the same handle as left or right.
  if (!LoadSpline(handles, *result, out) || !LoadSpline(handles, left, l) || !LoadSpline(handles, right, r))
    return PF_Err_NONE;
  InterpolateValues(l, r, t, out);
  StoreSpline(handles, *result, out);
  return PF_Err_NONE;
}

PF_Err SplineData::Compare(PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result, ArbHandles& handles) {
  if (result == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  SplineGraphData first, second;
  const bool hasFirst = LoadSpline(handles, a, first);
  const bool hasSecond = LoadSpline(handles, b, second);
  *result = PF_ArbCompare_EQUAL;
  // Two values that cannot be loaded count as equal, one against a loaded one as different. The
  // records are compared only when both were filled.
  if (hasFirst != hasSecond || (hasFirst && !SameValues(first, second))) *result = PF_ArbCompare_NOT_EQUAL;
  return PF_Err_NONE;
}

int32_t WriteSplineStream(Stream& stream, const SplineGraphData& data) {
  std::printf("SplineGraphData::Write\n");
  if (stream.GetError() == 0) stream << kSplineStreamVersion;
  for (int i = 0; i < kSplineSamples && stream.GetError() == 0; ++i) stream << data.values[i];
  return stream.GetError();
}

int32_t ReadSplineStream(Stream& stream, SplineGraphData& data) {
  if (stream.GetError() != 0) return stream.GetError();
  // Reading goes to a local array, so a stream that breaks off halfway leaves the caller's curve
  // whole.
  float samples[kSplineSamples];
  try {
    uint32_t first = 0;
    stream >> first;
    int next = 0;
    // The first word decides the form. An older stream starting with sample 0.0 has the bits 0,
    // not 1, so the word is kept as sample 0 and 255 more are read; after a version word all 256
    // are still to come.
    if (stream.GetError() == 0 && first != kSplineStreamVersion) samples[next++] = std::bit_cast<float>(first);
    while (next < kSplineSamples && stream.GetError() == 0) stream >> samples[next++];
  } catch (...) {
    stream.SetError(kIOErr);
  }
  if (stream.GetError() != 0) return stream.GetError();
  std::memcpy(data.values, samples, sizeof samples);
  data.SanitizeSamples();
  return 0;
}

SplineGraphData FromPresetValues(const std::vector<float>& values) {
  SplineGraphData data = SplineGraphData::Default();
  // A short list leaves the default ramp in the rest: with 10 values, samples 10 to 255 stay i /
  // 256. The control points stay the default two and are not fitted to the samples.
  for (size_t i = 0; i < values.size() && i < static_cast<size_t>(kSplineSamples); ++i) data.values[i] = values[i];
  data.SanitizeSamples();
  return data;
}

}  // namespace spline
