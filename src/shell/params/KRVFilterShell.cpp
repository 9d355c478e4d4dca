/*
 * Reads single parameters at a time chosen by the caller. The public getters all go through Read,
 * which finds the host index, checks the record out, lets a small reader convert it and checks it
 * in again. The getters differ in that conversion; Get_Point also needs the layer size, which it
 * fetches beforehand.
 */
#include "shell/params/KRVFilterShell.h"

#include <cstring>

#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"

// The reader must answer a plain value and not a pointer into the record, which is local and
// checked in before the value is returned.
template <typename Reader>
auto KRVFilterShell::Read(PF_InData* in, int paramID, int time, int timeStep, int timeScale, Reader reader) {
  long hostIndex = -1;
  if (mShell != nullptr) {
    if (!mShell->HasControlList()) mShell->PrepareParams();
    const long controlNumber = mShell->GetControlNumber(static_cast<uint32_t>(paramID));
    if (const AEControl* control = controlNumber == -1 ? nullptr : mShell->GetControl(controlNumber)) {
      hostIndex = control->GetHostIndex();
    }
  }
  // In FCP, when the local step comes to twice the time step and the current frame is odd, the
  // request moves back one step. With steps of 100 and 200 and a current time of 300, frame 3 is
  // odd, so a requested 300 becomes 200. The test for zero guards the divisions.
  if (in != nullptr && IsRunningFCP() && in->time_step != 0 && in->local_time_step / in->time_step == 2 &&
      ((in->current_time / in->time_step) & 1) != 0) {
    time -= in->time_step;
  }
  PF_ParamDef record{};
  bool checkedOut = false;
  if (in != nullptr && in->inter.checkout_param != nullptr && hostIndex != -1) {
    checkedOut = in->inter.checkout_param(in->effect_ref, static_cast<PF_ParamIndex>(hostIndex), time, timeStep,
                                          static_cast<uint32_t>(timeScale), &record) == 0;
  }
  if (!checkedOut) {
    // A refused check-out may have left the record partly filled, so it is cleared. GetParamDef
    // then gives the current call's record, or a blank one for host index -1; without a shell the
    // zeros remain.
    std::memset(&record, 0, sizeof record);
    if (mShell != nullptr) record = *mShell->GetParamDef(hostIndex);
  }
  const auto value = reader(record);
  // Only a record this call checked out is checked in; the fallback is a copy of one it never
  // obtained that way.
  if (checkedOut && in->inter.checkin_param != nullptr) in->inter.checkin_param(in->effect_ref, &record);
  return value;
}

namespace {
// Turns 16.16 into units: 98304 becomes 1.5.
constexpr float kFixedUnit = 1.0f / 65536.0f;
}

double KRVFilterShell::Get_512_Angle(PF_InData* in, int paramID, int time, int timeStep, int timeScale) {
  // 46080 is 360 × 65536 / 512, so a raw 90 degrees, 5898240, gives 128.
  return Read(in, paramID, time, timeStep, timeScale, [](const PF_ParamDef& r) { return r.u.ad.value / 46080.0; });
}

// Answers degrees. The raw value passes through single precision, so large angles lose their
// lowest bits.
double KRVFilterShell::Get_Angle(PF_InData* in, int paramID, int time, int timeStep, int timeScale) {
  return Read(in, paramID, time, timeStep, timeScale,
              [](const PF_ParamDef& r) { return static_cast<double>(static_cast<float>(r.u.ad.value) * kFixedUnit); });
}

int KRVFilterShell::Get_Checkbox(PF_InData* in, int paramID, int time, int timeStep, int timeScale) {
  return Read(in, paramID, time, timeStep, timeScale, [](const PF_ParamDef& r) { return r.u.bd.value != 0 ? 1 : 0; });
}

int KRVFilterShell::Get_PopUp(PF_InData* in, int paramID, int time, int timeStep, int timeScale) {
  return Read(in, paramID, time, timeStep, timeScale, [](const PF_ParamDef& r) { return r.u.pd.value; });
}

int KRVFilterShell::Get_Color(PF_InData* in, int paramID, int time, int timeStep, int timeScale) {
  return Read(in, paramID, time, timeStep, timeScale, [](const PF_ParamDef& r) {
    const PF_Pixel c = r.u.cd.value;
    // Alpha is fixed at 255 whatever the record holds. The stated memory order needs a
    // little-endian machine: pure red gives 0x0000FFFF. A blue of 128 or more makes the returned
    // int negative.
    const uint32_t word = 255u | uint32_t(c.red) << 8 | uint32_t(c.green) << 16 | uint32_t(c.blue) << 24;
    return static_cast<int>(word);
  });
}

double KRVFilterShell::Get_Fix_Slider(PF_InData* in, int paramID, int time, int timeStep, int timeScale) {
  return Read(in, paramID, time, timeStep, timeScale,
              [](const PF_ParamDef& r) { return static_cast<double>(static_cast<float>(r.u.fd.value) * kFixedUnit); });
}

// Answers the 16.16 integer unconverted, so 1.5 arrives as 98304 and no precision is lost.
int KRVFilterShell::Get_RawFix_Slider(PF_InData* in, int paramID, int time, int timeStep, int timeScale) {
  return Read(in, paramID, time, timeStep, timeScale, [](const PF_ParamDef& r) { return r.u.fd.value; });
}

std::pair<double, double> KRVFilterShell::Get_Point(PF_InData* in, int paramID, int time, int timeStep,
                                                     int timeScale) {
  const long width = mShell != nullptr ? mShell->GetLayerWidth() : 0;
  const long height = mShell != nullptr ? mShell->GetLayerHeight() : 0;
  return Read(in, paramID, time, timeStep, timeScale, [&](const PF_ParamDef& r) {
    std::pair<double, double> point{0.0, 0.0};
    if (width == 0 || height == 0) return point;  // no layer size to divide by
    const PF_Fixed x = r.u.td.x_value;
    const PF_Fixed y = r.u.td.y_value;
    if (IsRunningPRM()) {
      // In PRM the division is done on integers first and drops the remainder: 100 pixels of 300
      // is 6553600 / 300 = 21845, giving about 0.333328. The other branch divides in double
      // precision and gives 0.333333, so merging the two would change results.
      point.first = static_cast<float>(x / width) * kFixedUnit;
      point.second = static_cast<float>(y / height) * kFixedUnit;
    } else {
      point.first = (x / 65536.0) / static_cast<double>(width);
      point.second = (y / 65536.0) / static_cast<double>(height);
    }
    return point;
  });
}
