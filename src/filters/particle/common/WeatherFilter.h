// The frame of the weather filters ("KRV Rain", "KRV Snow"), over the lit-particle frame: the
// "Motion Blur" popup whose items and default follow the host's own motion blur, "Shutter
// Angle" usable only while "Motion Blur" is "On", and the render road every member shares
// (the stop checks, the chooser's view modes, the layer's clock with its copy-through on a
// zero step or scale, and the final mix through the chooser's weight map). A member adds its
// descriptions and what it draws between BeginRender and FinishRender.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/SliderIntegral.h"
#include "filters/particle/common/ParticleFilter.h"

namespace weatherframe {

inline constexpr uint32_t kMotionBlurID = 0x7B001E;
inline constexpr uint32_t kShutterAngleID = 0x7A0070;
inline constexpr uint32_t kRandomSeedID = 0x84001B;

// "Motion Blur", zero-based as key frames hold it.
enum MotionBlurChoice : uint32_t { kBlurOn = 0, kBlurOff = 1, kBlurHostSettings = 2 };

inline constexpr const char* kHostBlurItems = "On|Off|Use Host Settings";
inline constexpr const char* kOwnBlurItems = "On|Off";

// The "Motion Blur" description: "Use Host Settings" by default where the host blurs motion
// itself, else "Off".
familydescriptors::DescriptorRow MotionBlurRow();

// The shutter the host reports: its 16.16 angle as a fraction of the frame (1 is 360°, 0 when
// the layer's motion blur is off).
float HostShutterFraction(const PF_InData* in);

}  // namespace weatherframe

class WeatherFilter : public ParticleFilter {
 public:
  WeatherFilter(int32_t filterId, std::span<const AEParamInfo> table);
  ~WeatherFilter() override;

  // The table's controls, then the "Motion Blur" items for this host.
  PF_Err InitParamObjects() override;
  // The chooser's supervision, then "Shutter Angle" enabled only with "Motion Blur" "On".
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;

  // A member's table: input layer, preset header (row identifier 1), "Show Overlay Controls"
  // that cannot vary, the own rows, the tracker's rows and the chooser's variant A.
  static std::vector<AEParamInfo> BuildWeatherTable(int32_t filterId, std::span<const AEParamInfo> ownRows);

 protected:
  // How BeginRender ends: go on drawing, or return `result` at once.
  struct Start {
    bool draw = false;
    PF_Err result = 0;
    familytime::StepClock clock;
  };
  // Render's steps before the member draws: the stop check (the stop answer), the chooser's
  // weight map (a view mode already drawn returns the error status), the second stop check,
  // and the layer's clock; a zero step or scale returns 0, having copied the source unless
  // `copyOnZeroStep` is false.
  Start BeginRender(const PixWorld& source, const PixWorld& dest, bool copyOnZeroStep = true);
  // Render's end: without a stop, dest mixed toward the source by the chooser's weight map (or
  // by "Mix with Original", which these members leave at its default 0); the error status.
  PF_Err FinishRender(const PixWorld& source, const PixWorld& dest);
  // The "Motion Blur" choice of the render's key frame.
  uint32_t MotionBlur() { return GetOption(weatherframe::kMotionBlurID); }
  // The host's shutter of this render as a fraction of the frame.
  float HostShutter() const { return weatherframe::HostShutterFraction(mInData); }
};
