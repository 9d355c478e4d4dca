// The earlier "KRV Vo. Zizevid" (filter 305), kept so that old projects render as they did:
// one emitter at the "Producer", read at every birth time through the legacy point reader;
// sizes and speeds measured against the buffer's own diagonal; the light fixed (described,
// never declared, its direction a constant); the renderer's compatibility shading. The first
// 19 controls keep their old storage numbers (the frame's historical map).
#pragma once

#include <cstdint>
#include <span>

#include "filters/particle/common/ParticleFilter.h"
#include "filters/particle/mrmercury/MrMercuryBirthTable.h"
#include "filters/particle/mrmercury/MrMercuryRecords.h"
#include "image/render/FXTime.h"
#include "platform/math/Geometry.h"

namespace MrMercuryFilterObsNS {

inline constexpr int32_t kFilterID = particlefamily::kVoZizevidObsID;

// The built-in light always shines from here, whatever an old project holds.
inline constexpr Vector3 kFixedLightVector{-0.48507127f, -0.48507127f, 0.72760689f};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class MrMercuryFilter : public ParticleFilter {
 public:
  MrMercuryFilter();
  ~MrMercuryFilter() override;

  // Every own description, the path group's and those without a control, each only where the
  // map holds none yet.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  // Called with what the renderer is about to get; a test looks at the births here.
  virtual void InspectBirths(const MrMercuryFilterNS::BirthTable& table, const MrMercuryFilterNS::MrMercuryRIPInfo& info,
                             const FX_Time& time, float lifeSteps) {
    (void)table, (void)info, (void)time, (void)lifeSteps;
  }

 private:
  struct Frame;
  // The birth rows; 0 or the stop.
  PF_Err WriteBirths(const Frame& frame, MrMercuryFilterNS::BirthTable& table);
};

}  // namespace MrMercuryFilterObsNS
