/*
 * Answers the host's requests on records kept in handles: create, measure, flatten, restore, blend
 * and compare. Requests that read a value copy it into a local, default-constructed record and
 * work on that copy, so a value that cannot be loaded leaves the defaults in place. New handles
 * come from one helper that allocates and fills them, while a blend is written into a handle the
 * host already supplied.
 */
#include "params/threeway/ThreeWayArbData.h"

#include <cmath>
#include <cstring>

#include "params/threeway/ThreeWayDataWrapper.h"
#include "params/threeway/ThreeWayValueMaps.h"

namespace {

constexpr double kFloatTolerance = 0.00001;

float Lerp(float left, float right, double t) {
  return threeway::ToField(left + (static_cast<double>(right) - left) * t);
}

// One range's wheel: hue and amount of both sides blended through the wheel's radius.
void BlendWheel(float leftHue, float leftAmount, float rightHue, float rightAmount, double t, float& hue,
                float& amount) {
  // The amounts become radii for the blend, so the blended radius has to be turned back into an
  // amount.
  float radius = 0.0f;
  threeway::InterpInRectangularCoordinates(&hue, &radius, leftHue, threeway::ToField(threeway::RadiusFromAmount(leftAmount)),
                                           rightHue, threeway::ToField(threeway::RadiusFromAmount(rightAmount)),
                                           threeway::ToField(t));
  amount = threeway::ToField(threeway::AmountFromRadius(radius));
}

}  // namespace

// Ownership passes to the caller. A handle that cannot be filled is disposed here, so null is the
// one sign of failure.
PF_ArbitraryH ThreeWayArbData::NewValue(ArbHandles& handles, const ThreeWayData& data) {
  PF_ArbitraryH handle = handles.New(sizeof(ThreeWayData));
  if (handle == nullptr) return nullptr;
  if (!StoreData(handles, handle, data)) {
    handles.Dispose(handle);
    return nullptr;
  }
  return handle;
}

// On false, data is untouched; FlatSize() and Interpolate() rely on this.
bool ThreeWayArbData::LoadData(ArbHandles& handles, PF_ArbitraryH value, ThreeWayData& data) {
  const ThreeWayDataWrapper wrapper(handles, value);
  if (wrapper.Data() == nullptr) return false;
  std::memcpy(&data, wrapper.Data(), sizeof data);
  return true;
}

bool ThreeWayArbData::StoreData(ArbHandles& handles, PF_ArbitraryH value, const ThreeWayData& data) {
  const ThreeWayDataWrapper wrapper(handles, value);
  if (wrapper.Data() == nullptr) return false;
  std::memcpy(wrapper.Data(), &data, sizeof data);
  return true;
}

PF_Err ThreeWayArbData::CreateDefaultArb(PF_ArbitraryH* out, ArbHandles& handles) {
  PF_ArbitraryH handle = NewValue(handles, ThreeWayData{});
  *out = handle;
  if (handle == nullptr) return PF_Err_OUT_OF_MEMORY;
  // CreateUninitializedArb() makes the same default record but skips this step.
  RecordDefault(handle);
  return PF_Err_NONE;
}

PF_Err ThreeWayArbData::CreateUninitializedArb(PF_ArbitraryH* out, ArbHandles& handles) {
  *out = NewValue(handles, ThreeWayData{});
  return *out == nullptr ? PF_Err_OUT_OF_MEMORY : PF_Err_NONE;
}

PF_Err ThreeWayArbData::FlatSize(PF_ArbParamsExtra& request, ArbHandles& handles) {
  if (request.u.flat_size_func.flat_size == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  ThreeWayData data;
  // A missing value is measured as the default record, so a size is still reported.
  LoadData(handles, request.u.flat_size_func.value, data);
  *request.u.flat_size_func.flat_size = static_cast<uint32_t>(data.FlatSize());
  return PF_Err_NONE;
}

PF_Err ThreeWayArbData::Flatten(PF_ArbParamsExtra& request, ArbHandles& handles) {
  auto& flatten = request.u.flatten_func;
  ThreeWayData data;
  // Having nothing to write, or nowhere to write it, is not reported as an error.
  if (flatten.buffer == nullptr || !LoadData(handles, flatten.value, data)) return PF_Err_NONE;
  // The size is passed on as a signed number, and 0x80000000 would turn negative.
  if (flatten.buffer_size > static_cast<uint32_t>(INT32_MAX)) return PF_Err_NONE;
  data.Flatten(flatten.buffer, static_cast<int32_t>(flatten.buffer_size));
  return PF_Err_NONE;
}

PF_Err ThreeWayArbData::UnFlatten(PF_ArbParamsExtra& request, ArbHandles& handles) {
  auto& unflatten = request.u.unflatten_func;
  // An empty buffer is no error and leaves the result as it was; below, the result is written only
  // once a handle has been made.
  if (unflatten.buffer_size == 0 || unflatten.result == nullptr) return PF_Err_NONE;
  // Bounded by the host's size; missing bytes give the default record.
  const ThreeWayData data = ThreeWayData::FromFlat(unflatten.buffer, unflatten.buffer_size);
  PF_ArbitraryH handle = NewValue(handles, data);
  if (handle == nullptr) return PF_Err_OUT_OF_MEMORY;
  *unflatten.result = handle;
  return PF_Err_NONE;
}

ThreeWayData ThreeWayArbData::Blend(const ThreeWayData& left, const ThreeWayData& right, double t) {
  ThreeWayData out;
  out.lowLuma = Lerp(left.lowLuma, right.lowLuma, t);
  out.midLuma = Lerp(left.midLuma, right.midLuma, t);
  out.hiLuma = Lerp(left.hiLuma, right.hiLuma, t);
  BlendWheel(left.lowHue, left.lowAmount, right.lowHue, right.lowAmount, t, out.lowHue, out.lowAmount);
  BlendWheel(left.midHue, left.midAmount, right.midHue, right.midAmount, t, out.midHue, out.midAmount);
  BlendWheel(left.hiHue, left.hiAmount, right.hiHue, right.hiAmount, t, out.hiHue, out.hiAmount);
  // Flags do not follow t: one that is set on either side is set in the blend, even at t = 0, and
  // comes out as 1 whatever its non-zero value was.
  for (int i = 0; i < 6; ++i) *out.Flags(i) = (*left.Flags(i) != 0 || *right.Flags(i) != 0) ? 1 : 0;
  // The fine values are not blended; the result carries 0 for all three.
  out.lowLumaFine = out.midLumaFine = out.hiLumaFine = 0.0f;
  return out;
}

bool ThreeWayArbData::SameValues(const ThreeWayData& a, const ThreeWayData& b) {
  // The negated test makes a NaN differ even from itself. 0.5 and 0.500005 count as the same, 0.5
  // and 0.50002 do not; flags and fine values have to match exactly.
  for (int i = 0; i < 9; ++i)
    if (!(std::fabs(static_cast<double>(*a.Floats(i)) - *b.Floats(i)) < kFloatTolerance)) return false;
  for (int i = 0; i < 6; ++i)
    if (*a.Flags(i) != *b.Flags(i)) return false;
  for (int i = 0; i < 3; ++i)
    if (!(*a.Fines(i) == *b.Fines(i))) return false;
  return true;
}

PF_Err ThreeWayArbData::Interpolate(double t, PF_ArbitraryH left, PF_ArbitraryH right, PF_ArbitraryH* result,
                                    ArbHandles& handles) {
  // *result must already hold a handle, since nothing is allocated here.
  if (result == nullptr) return PF_Err_OUT_OF_MEMORY;
  ThreeWayData a, b;
  const bool hasLeft = LoadData(handles, left, a);
  const bool hasRight = LoadData(handles, right, b);
  // A missing side takes a copy of the other's record; when both are missing, two default records
  // are blended.
  if (!hasLeft) a = b;
  if (!hasRight) b = a;
  // Handles filled elsewhere may hold anything: blend only finite records.
  a.ReplaceNonFinite();
  b.ReplaceNonFinite();
  // A t that is not finite counts as 0, the left side.
  StoreData(handles, *result, Blend(a, b, std::isfinite(t) ? t : 0.0));
  return PF_Err_NONE;
}

PF_Err ThreeWayArbData::Compare(PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result, ArbHandles& handles) {
  if (result == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  ThreeWayData first, second;
  const bool hasFirst = LoadData(handles, a, first);
  const bool hasSecond = LoadData(handles, b, second);
  *result = PF_ArbCompare_EQUAL;
  // Two missing values are equal, and a missing one differs from a present one; the contents are
  // compared only when both were loaded.
  if (hasFirst != hasSecond || (hasFirst && !SameValues(first, second))) *result = PF_ArbCompare_NOT_EQUAL;
  return PF_Err_NONE;
}
