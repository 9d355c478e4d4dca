// "KRV Divadevo Dorezid OZ": a stateless 2-D particle generator. An emitter ellipse at
// "Position" throws out particles in one of twelve animation systems, each drawn as one of the
// "Particle Objects" kinds into a transparent destination that is finally mixed with the
// source. Every render re-creates the whole population from the parameters at the past times
// each generation was born (InitParamRecordList); nothing survives between frames.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/FamilyFrame.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZParams.h"
#include "reactor/SupportsAudioReactor.h"
#include "shell/params/KRVFilterShell.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace KRVDivadevoDorezidOZFilterNS {

inline constexpr int32_t kFilterID = 280;

inline constexpr uint32_t kProducerGroupID = 0x7B0072;
inline constexpr uint32_t kPositionID = 0x7B0004;
inline constexpr uint32_t kRadiusXID = 0x7B0001;
inline constexpr uint32_t kRadiusYID = 0x7B0002;
inline constexpr uint32_t kRadiusScaleID = 0x7B0003;
inline constexpr uint32_t kAnimationSystemID = 0x7B000D;
inline constexpr uint32_t kBirthRateID = 0x7B0008;
inline constexpr uint32_t kLongevityID = 0x7B0009;
inline constexpr uint32_t kPrestartID = 0x7B0015;
inline constexpr uint32_t kVelocityID = 0x7B0007;
inline constexpr uint32_t kGravityID = 0x7B000A;
inline constexpr uint32_t kAirResistanceID = 0x7B0088;
inline constexpr uint32_t kDirectionID = 0x7B0006;
inline constexpr uint32_t kExtraID = 0x7B000C;
inline constexpr uint32_t kParticleObjectsID = 0x7B002B;
inline constexpr uint32_t kOpacityShapeID = 0x8B001F;
inline constexpr uint32_t kLightStyleID = 0x8B0021;
inline constexpr uint32_t kLightIntensityID = 0x8B0022;
inline constexpr uint32_t kBirthSizeID = 0x7B0010;
inline constexpr uint32_t kDeathSizeID = 0x7B0011;
inline constexpr uint32_t kSizeRandomizationID = 0x7B008A;
inline constexpr uint32_t kColorMapID = 0x7B0028;
inline constexpr uint32_t kBirthColorID = 0x7B0029;
inline constexpr uint32_t kDeathColorID = 0x7B002A;
inline constexpr uint32_t kOpacityMapID = 0x7B0071;
inline constexpr uint32_t kMaxOpacityID = 0x7B0027;
inline constexpr uint32_t kMotionBlurID = 0x7B001E;
inline constexpr uint32_t kShutterAngleID = 0x7A0070;
inline constexpr uint32_t kRandomSeedID = 0x84001B;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The shutter fraction by "Motion Blur" (zero-based), the host's shutter fraction and
// "Shutter Angle": "Off", and the host's settings with a closed host shutter, are a full
// frame.
float ShutterFraction(uint32_t motionBlur, float hostShutter, float shutterAngle);

// What the record list reads at the current time.
struct RecordClock {
  int32_t step = 0;        // the local time step, doubled for fields
  int32_t current = 0;
  int32_t timeScale = 0;
  float hostShutter = 0.0f;
  uint32_t motionBlur = 0;
  float shutterAngle = 0.0f;
  float longevity = 0.0f;  // seconds
  float prestart = 0.0f;   // seconds
};
// InitParamRecordList's timing: prints the render's times, fills the snapshot's times, its
// shutter and its life (seconds, then steps) and gives the life in steps; false when no batch
// is to be made.
bool FillTiming(const RecordClock& clock, DivadevoDorezidOZParams& params, float& steps);
// The batch slots for a life of `steps`, all empty; an array that cannot be had throws 4.
int64_t AllocateBatches(DivadevoDorezidOZParams& params, float steps);

class DivadevoDorezidOZFilter : public FamilyFrame<AEMotionTrackerFilter>,
                                public KRVFilterShell,
                                public SupportsAudioReactor {
 public:
  DivadevoDorezidOZFilter();
  ~DivadevoDorezidOZFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_OutFlags GetMyOutFlags() const override { return PF_OutFlags(0x80006); }
  PF_OutFlags2 GetOutFlags2() const override { return PF_OutFlags2(0x1000); }
  PF_Err About(char* text) const override;
  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  bool HasAudioReactor() override { return true; }
  bool HasMotionTracker() const override;
  bool HasSplitScreenAuto() override { return false; }
  int GetFieldRenderDefaultValue() const override { return 1; }
  int GetFieldRenderPopupContent() const override { return 2; }
  const int* GetCheckOutControls() const override;
  const int* GetEZModeControls() const override;
  bool NeedsTransparentDestImage() const override { return true; }
  void HasAVXPreGeometrics(bool& first, bool& second) override { first = second = false; }

  // Fills the snapshot's timing and its emission batches from the parameters at each birth
  // time. Out of memory throws 4.
  void InitParamRecordList(DivadevoDorezidOZParams& params, const PixWorld& source, const PixWorld& dest);

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
  // Called with the filled snapshot before the renderer runs; a test looks at it here.
  virtual void InspectSnapshot(const DivadevoDorezidOZParams& params) { (void)params; }
};

}  // namespace KRVDivadevoDorezidOZFilterNS
