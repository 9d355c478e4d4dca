/*
 * Gives the weather filters their shared table, motion blur controls and render bracket. A member
 * calls BeginRender, draws only if the answer says so, and then calls FinishRender, which does the
 * chooser's mix. The popup's default and its items both follow the same question to the host, so
 * they agree.
 */
#include "filters/particle/common/WeatherFilter.h"

#include "filters/common/SharedParamIds.h"
#include "image/PixWorld.h"
#include "shell/common/HostIdentification.h"

namespace weatherframe {

// The host settings choice is index 2, which exists only in the three-item list, so this condition
// must match the one in InitParamObjects.
familydescriptors::DescriptorRow MotionBlurRow() {
  return familydescriptors::PopupRow(kMotionBlurID, HostSupportsHostMotionBlur() ? kBlurHostSettings : kBlurOff);
}

float HostShutterFraction(const PF_InData* in) {
  if (in == nullptr) return 0.0f;
  // For example 32768 gives 0.5, a shutter of 180°.
  return float(in->shutter_angle) * (1.0f / 65536.0f);
}

}  // namespace weatherframe

WeatherFilter::WeatherFilter(int32_t filterId, std::span<const AEParamInfo> table) : ParticleFilter(filterId, table) {}

WeatherFilter::~WeatherFilter() = default;

std::vector<AEParamInfo> WeatherFilter::BuildWeatherTable(int32_t filterId, std::span<const AEParamInfo> ownRows) {
  particlefamily::TableParts parts;
  parts.showOverlayFlags = 0x02;
  parts.presetHeaderID = 0x1;
  return BuildTable(filterId, ownRows, parts);
}

PF_Err WeatherFilter::InitParamObjects() {
  const PF_Err err = ParticleFilter::InitParamObjects();
  // Comes after the base call, which sets up the control being renamed.
  SetPopupString(weatherframe::kMotionBlurID,
                 HostSupportsHostMotionBlur() ? weatherframe::kHostBlurItems : weatherframe::kOwnBlurItems);
  return err;
}

PF_Err WeatherFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    const bool on = GetParameterPopup(weatherframe::kMotionBlurID) == weatherframe::kBlurOn;
    const bool rename = UseUnusedNamingConvention();
    if (on) {
      EnableParameter(long(weatherframe::kShutterAngleID), "Shutter Angle", true, rename);
    } else {
      DisableParameter(long(weatherframe::kShutterAngleID), rename);
    }
  });
}

// Each early return leaves `draw` false, so the caller must return `result` without drawing.
WeatherFilter::Start WeatherFilter::BeginRender(const PixWorld& source, const PixWorld& dest, bool copyOnZeroStep) {
  Start start;
  if (StopRequested()) {
    start.result = kStopped;
    return start;
  }
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) {
    start.result = PF_Err(GetErrorStatus());
    return start;
  }
  if (StopRequested()) {
    start.result = kStopped;
    return start;
  }
  start.clock = familytime::LayerClock(*this);
  // With either value zero no particle is drawn, and the result is 0, not an error.
  if (start.clock.step == 0 || start.clock.scale == 0) {
    if (copyOnZeroStep) source.CopyTo(dest);
    start.result = 0;
    return start;
  }
  start.draw = true;
  return start;
}

PF_Err WeatherFilter::FinishRender(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return PF_Err(GetErrorStatus());
  MixWithOriginal(source, dest, true);
  return PF_Err(GetErrorStatus());
}
