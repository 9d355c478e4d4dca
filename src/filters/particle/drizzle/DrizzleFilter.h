// "KRV Zidizov": rain drops fall on the layer and every drop leaves a ripple that spreads and
// fades over its lifetime; the summed ripples refract and light the layer (DrizzleRenderer).
// Each past frame's drops keep the values of the frame they were born in.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/particle/common/ParticleFilter.h"
#include "filters/particle/drizzle/DrizzleParams.h"

namespace DrizzleFilterNS {

inline constexpr int32_t kFilterID = particlefamily::kZidizovID;

inline constexpr uint32_t kBirthRateID = 1;
inline constexpr uint32_t kLongevityID = 2;
inline constexpr uint32_t kRippleWavelengthID = 3;
inline constexpr uint32_t kDisplacementID = 4;
inline constexpr uint32_t kRippleHeightID = 5;
inline constexpr uint32_t kRippleGrowthID = 6;
inline constexpr uint32_t kRandomSeedID = 0x830007;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The frame's time record from the host's times: the frame start by a division in double,
// the position within the frame, the shutter as a fraction of a turn (1 for 0). The local
// step must not be 0.
FX_Time DrizzleTime(int32_t currentTime, int32_t timeStep, int32_t timeScale, int32_t localTimeStep,
                    int32_t shutterAngle);
// The birth time of the drops i frames back: trunc(current − (i + fraction) × step) in single
// precision, held inside the 32-bit range.
int32_t BirthTime(const FX_Time& time, int64_t i);

class DrizzleFilter : public ParticleFilter {
 public:
  DrizzleFilter();
  ~DrizzleFilter() override;

  // Rows 2 to 9 and 28 to 33, replacing whatever the map held for them.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The last render's record and its birth records (kept for inspection; the renderer has
  // finished with them).
  const DrizzleParams& LastParams() const { return mLastParams; }
  const std::vector<DrizzleBirthRecord>& LastBirths() const { return mBirths; }

 private:
  // The drops of the `count` past frames, each read at its birth time.
  void ReadBirths(const FX_Time& time, int64_t count);

  DrizzleParams mLastParams;
  std::vector<DrizzleBirthRecord> mBirths;
};

}  // namespace DrizzleFilterNS
