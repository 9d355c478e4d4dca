// "KRV Vevazidi Radev" with an older project's raw option record as its sequence data: the
// record written into the parameters, and the sequence data set up anew in the shell's form.
#include <cmath>
#include <memory>

#include "filters/particle/common/WeatherFilter.h"
#include "filters/particle/vevazidiradev/PWLegacySeqData.h"
#include "filters/particle/vevazidiradev/ParticleWorldFilter.h"
#include "image/PixelConvert.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/curve/FreehandCurveControl.h"
#include "shell/params/ShellParamTypes.h"
#include "shell/sequence/SequenceCommands.h"
#include "shell/sequence/SequenceHandles.h"

namespace ParticleWorldFilterNS {

namespace {

// A guide or fog colour as the colour parameter's bytes.
Pix32 ParameterColour(const PWGuideColour& c) {
#if defined(KRV_BUILD_FLOAT)
  const auto byte = [](float v) { return uint8_t(v * 255.0f); };  // validated to 0 .. 1
  return Pix32{{byte(c.alpha), byte(c.red), byte(c.green), byte(c.blue)}};
#elif defined(KRV_BUILD_8BIT)
  return c;
#else
  using PixelConvert::SixteenToEight;
  return Pix32{{SixteenToEight(c.alpha), SixteenToEight(c.red), SixteenToEight(c.green), SixteenToEight(c.blue)}};
#endif
}

}  // namespace

void ParticleWorldFilter::StoreOptions(const PWOptionsData& o, const GraphData& curve) {
  if (HostHasCustomCurves()) {
    if (auto* drawn = dynamic_cast<FreehandCurveControl*>(GetParamControl(kOpacityCurveID))) {
      drawn->StoreGraphData(curve);
      drawn->MarkAsChanged();
    }
  }
  StoreCheckboxParamValue(kUseCustomColorsID, o.useCustomColors);
  for (uint32_t i = 0; i < 5; ++i) {
    const PixFloat& c = o.customColors[i];
    StoreColorParamValue(kCustomColor1ID + i, NormalizedPix{c.alpha, c.red, c.green, c.blue});
  }
  StoreCheckboxParamValue(kHorizonOnID, o.horizonOn);
  StoreCheckboxParamValue(kPositionOnID, o.positionOn);
  StoreCheckboxParamValue(kMotionPathOnID, o.motionPathOn);
  StoreCheckboxParamValue(kGridOnID, o.gridOn);
  StoreCheckboxParamValue(kAxisBoxOnID, o.axisBoxOn);
  StorePopupParamValue(kViewAxisID, unsigned(o.viewAxis));
  StoreColorParamValue(kHorizonColorID, ParameterColour(o.horizonColor));
  StoreColorParamValue(kPositionColorID, ParameterColour(o.positionColor));
  StoreColorParamValue(kMotionPathColorID, ParameterColour(o.motionPathColor));
  StoreColorParamValue(kGridColorID, ParameterColour(o.gridColor));
  StoreFloatParamValue(kMotionPathFramesID, float(uint32_t(o.motionPathFrames)));
  StoreFloatParamValue(kDivisionsID, float(uint32_t(o.gridDivisions)));
  StoreFloatParamValue(kGridSizeID, o.gridSize);
  StoreCheckboxParamValue(kCompositeID, o.compositeWithOriginal);
  // "Use Host Settings" where the list has it; without the host's own motion blur the shutter
  // is closed, as "Off".
  unsigned blur = unsigned(o.motionBlur);
  if (blur == weatherframe::kBlurHostSettings && !HostSupportsHostMotionBlur()) blur = weatherframe::kBlurOff;
  StorePopupParamValue(kMotionBlurID, blur);
  StorePopupParamValue(kRenderParticlesID, unsigned(o.renderParticles));
  StorePopupParamValue(kRenderAnimationID, unsigned(o.renderAnimation));
  StorePopupParamValue(kDepthCueID, unsigned(o.depthCue));
  StoreColorParamValue(kFogColorID, ParameterColour(o.fogColor));
  StoreFloatParamValue(kDepthID, o.depth);
  StorePopupParamValue(kFloorInteractionID, unsigned(o.floorInteraction));
  StoreFloatParamValue(kBounceAmountID, o.bounceAmount * 100.0f);
  StoreFloatParamValue(kBounceRandomID, o.bounceRandom * 100.0f);
  StoreFloatParamValue(kBounceSpreadID, o.bounceSpread * 100.0f);
  StoreFloatParamValue(kDelayReleaseID, o.delayParticleRelease * 100.0f);
  StoreFX_D_PointParamValue(kGravityXID, o.gravityDirection);
  StoreFX_D_PointParamValue(kAxisDirectionXID, o.axisDirection);
  StoreFX_D_PointParamValue(kLightXID, o.lightDirection);
  StoreFX_D_PointParamValue(kRotXDistributionID, o.rotDistribution);
}

void ParticleWorldFilter::ConvertLegacySequenceData() {
  PF_InData* in = GetInData();
  PF_Handle handle = in != nullptr ? in->sequence_data : nullptr;
  if (handle == nullptr) return;
  {
    const seqdata::StLockedHandle locked(in, handle);
    if (locked.Data() == nullptr) return;
    const uint64_t size = seqdata::SequenceHandleSize(in, handle);
    if (size > 0xFFFFFFFFu || !HasLegacySeqData(unsigned(size))) return;
    PrepareParams();
    // Owned here, so it is freed on every way out.
    const auto options = std::make_unique<PWOptionsData>();
    ResetOptions(*options);
    const auto curve = std::make_unique<GraphData>();
    PWLegacySeqData(locked.Data(), size).Convert(*options, *curve);
    ValidateOptions(*options);
    StoreOptions(*options, *curve);
  }
  // A current record in place of the older one, so it is converted only once.
  UnlockSequenceDataHandle();
  DoSequenceSetDown(*this);
  DoSequenceReSetup(*this, true);
}

}  // namespace ParticleWorldFilterNS
