// "KRV Veruz Oriz": fills the layer with a four-stop colour ramp, linear or radial, eased,
// stretched, mirrored or repeated, with optional slow noise, composited onto the source by an
// apply mode or masked by its alpha. The four positions are edited on the composition with
// the gradient overlay widget; the Beat Reactor may drive the phase and the stretch; the pixel
// chooser masks the result or replaces the ramp's geometry.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/WithBeatReactor.h"
#include "filters/edges/veruzoriz/PowerRampIds.h"
#include "filters/image/common/ImageFamilyFilter.h"

namespace PowerRampFilterNS {

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kCyclePhase, kRampStretch};
inline constexpr size_t kReactiveCount = 3;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class PowerRampFilter : public WithBeatReactor<ImageFamilyFilter> {
 public:
  PowerRampFilter();
  ~PowerRampFilter() override;

  PF_OutFlags GetMyOutFlags() const override { return OutFlagsForIntegratedAudio(0x100004, this); }
  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  // Where the host offers custom composition-window controls.
  bool HasCompWindowEventHandling() const override;
  // The gradient widget over the four positions, its guides by "Ramp Geometry".
  PF_Err HandleCompWindowEvent(PF_EventExtra* event) override;
  // The chooser's states, then the gradient widget's.
  PF_Err ClearAllMouseOverStates(PF_EventExtra* event) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // Parameter identifier to host index, filled by the first render that ends with the
  // controls declared.
  static StaticHostIndexMap sParamIDToHostIDMap;

 protected:
  StaticHostIndexMap* HostIndexMap() override { return &sParamIDToHostIDMap; }
};

}  // namespace PowerRampFilterNS
