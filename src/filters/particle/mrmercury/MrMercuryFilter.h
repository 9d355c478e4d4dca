// "KRV Vo. Zizevid": drops of liquid metal born at the "Producer" point or along the layer's
// masks, moved by one of twelve animation systems, merged into a lit, refracting surface over
// the layer (MrMercuryRenderer). Every frame samples the animated parameters at each past
// birth step into a birth table; nothing is kept between frames.
#pragma once

#include <cstdint>
#include <span>

#include "filters/particle/common/ParticleFilter.h"
#include "filters/particle/mrmercury/MrMercuryBirthTable.h"
#include "filters/particle/mrmercury/MrMercuryRecords.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "image/render/FXTime.h"
#include "reactor/SupportsAudioReactor.h"

class AEMaskPositionProvider;

namespace MrMercuryFilterNS {

inline constexpr int32_t kFilterID = particlefamily::kVoZizevidID;

inline constexpr uint32_t kRadiusXID = 0x7B0001;
inline constexpr uint32_t kRadiusYID = 0x7B0002;
inline constexpr uint32_t kRadiusScaleID = 0x7B0003;
inline constexpr uint32_t kProducerID = 0x7B0004;
inline constexpr uint32_t kDirectionID = 0x7B0006;
inline constexpr uint32_t kVelocityID = 0x7B0007;
inline constexpr uint32_t kBirthRateID = 0x7B0008;
inline constexpr uint32_t kLongevityID = 0x7B0009;
inline constexpr uint32_t kGravityID = 0x7B000A;
inline constexpr uint32_t kResistanceID = 0x7B000B;
inline constexpr uint32_t kExtraID = 0x7B000C;
inline constexpr uint32_t kAnimationSystemID = 0x7B000D;
inline constexpr uint32_t kBlobInfluenceID = 0x7B000E;
inline constexpr uint32_t kInfluenceMapID = 0x7B000F;
inline constexpr uint32_t kBlobBirthSizeID = 0x7B0010;
inline constexpr uint32_t kBlobDeathSizeID = 0x7B0011;
inline constexpr uint32_t kBlobDisplacementID = 0x7B0014;
inline constexpr uint32_t kPrestartID = 0x7B0015;
inline constexpr uint32_t kGrowthRateID = 0x7B0016;

// The mask-path group, as the glue's mask provider reads it.
using gluegunids::kChoosePathID;
using gluegunids::kMaskGroupEndID;
using gluegunids::kPathDirectionID;
using gluegunids::kPathTypeID;
using gluegunids::kPositionID;
using gluegunids::kSinglePathID;
using gluegunids::kSinglePhaseID;
inline constexpr uint32_t kMaskGroupID = 0x7A0118;

// Descriptions without a control: the height-field view and the single-job switch.
inline constexpr uint32_t kViewBlobMapID = 0x7A0018;
inline constexpr uint32_t kSingleJobID = 0x7A0020;

// The "Apply PixelChooser" switches.
inline constexpr uint32_t kBaseBlobHeightID = 0x84001A;
inline constexpr uint32_t kClipHeightID = 0x840017;
inline constexpr uint32_t kModifyLightingID = 0x840018;
inline constexpr uint32_t kModifyDisplacementID = 0x840019;

// The style flags of an "Animation System" item (1-based); 0 outside 1..14.
int32_t StyleFlagsOf(int32_t style);

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class MrMercuryFilter : public ParticleFilter, public SupportsAudioReactor {
 public:
  MrMercuryFilter();
  ~MrMercuryFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  int32_t EmitterCount() const { return mEmitterCount; }

 protected:
  // Called with what the renderer is about to get; a test looks at the births here.
  virtual void InspectBirths(const BirthTable& table, const MrMercuryRIPInfo& info, const FX_Time& time,
                             float lifeSteps) {
    (void)table, (void)info, (void)time, (void)lifeSteps;
  }

 private:
  struct Frame;
  // The birth rows of R7; 0, a status of the mask provider, or the stop.
  PF_Err WriteBirths(const Frame& frame, AEMaskPositionProvider* provider, BirthTable& table);

  int32_t mEmitterCount = 0;
};

}  // namespace MrMercuryFilterNS
