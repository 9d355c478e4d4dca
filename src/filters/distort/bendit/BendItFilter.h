// "KRV Bend It": the strip of the layer from "Start" towards "End" curled round a circle by
// "Bend"; everything off the strip stays transparent. The only distort filter on the motion
// tracker alone, without a pixel chooser; the tracker may drive either point and the Beat
// Reactor "Bend" or the points.
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"

namespace BendItFilterNS {

inline constexpr int32_t kFilterID = 203;

inline constexpr uint32_t kStartID = 0x890001;  // Y under the next identifier
inline constexpr uint32_t kEndID = 0x890003;    // Y under the next identifier
inline constexpr uint32_t kBendID = 0x890005;
inline constexpr uint32_t kRenderPrestartID = 0x890006;
inline constexpr uint32_t kDistortID = 0x890007;

// "Render Prestart" and "Distort" items as the key frame holds them.
inline constexpr int kPrestartNone = 0, kPrestartStatic = 1, kPrestartBend = 2, kPrestartMirror = 3;
inline constexpr int kDistortLegal = 0, kDistortExtended = 1;

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kBendID, kStartID, kStartID + 1, kEndID, kEndID + 1};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class BendItFilter : public ReactiveDistortMember<BendItFilter, DistortFrame<TrackerFamilyFrame>> {
 public:
  BendItFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  // The chooser base answers these for the other members; this one has no chooser base.
  virtual bool UsesNewPCScheme() const { return true; }
  bool HasMotionTracker() const override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace BendItFilterNS
