#pragma once

#include "filters/blur/blur/BlurParams.h"
#include "filters/blur/common/BlurPassPlan.h"
#include "filters/blur/common/FusedMix.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"
#include "pixelops/blur/PixWorldBlur.h"

namespace KRVBlurFilterNS {

using blurfamily::BlurPassPlan;
using blurfamily::PlanBlurPasses;

// Storage of dest's size for an image every pixel of which is written before it is read: not
// cleared, so the workers that write it first touch its pages. Throws 4 without storage.
PixWorld UnclearedImageLike(const PixWorld& dest);

// Runs a plan from source into dest. A two-stage plan blurs alpha in both stages and puts the
// source's back afterwards without blurAlpha; a stop between the stages leaves the first.
void RunBlurPlan(const BlurPassPlan& plan, PassProgress& progress, Host* host, const PixWorld& source,
                 const PixWorld& dest, bool blurAlpha);

// How a staged plan ended.
enum class StagedPlanEnd {
  kNotFused,             // a stage cannot run fused: nothing was touched
  kDone,                 // dest holds the finished blur
  kStoppedBetweenStages  // dest holds the first stage of the loaded source, not finished
};

// Runs a plan from source into dest with both passes of each stage fused, the stages' load on
// the first stage and their finish (against the source) on the last. Every stage blurs alpha;
// the stages keep the source's where it is not wanted.
StagedPlanEnd RunStagedBlurPlan(const BlurPassPlan& plan, PassProgress& progress, Host* host, const PixWorld& source,
                                const PixWorld& dest, const BlurPasses::BlurPixelStages& stages);

// The YIQ channels (red Y, green I, blue Q) a luma or chroma mode does not blur; false for any
// other channel value.
struct UnblurredYIQ {
  bool y = false, i = false, q = false;
};
bool UnblurredYIQOf(int32_t channel, UnblurredYIQ& kept);

// Puts back into dest the YIQ channels (red Y, green I, blue Q) of work that a luma or chroma
// mode does not blur; false, touching nothing, for any other channel value.
bool RestoreUnblurredYIQ(Host* host, int32_t channel, const PixWorld& work, const PixWorld& dest);

// Blurs by separate horizontal and vertical amounts with a box, fast or Gaussian kind, on the
// colour channels or on the luma or chroma of a YIQ form. Other families build it on their own
// key frames: it reads only 0x8F0001 to 0x8F0005.
class BlurRenderer : public BaseRenderer {
 public:
  // driveVertical: the Beat Reactor writes "Vertical", so "Link Vertical" does not copy over it.
  BlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest, BlurParams& params,
               bool driveVertical);

  // Source into dest. Throws 4 when the YIQ work image cannot be had, -108 from a pass that
  // cannot allocate, 517 on a stop inside a pass. True when it made the offered mix too.
  bool Render(const FusedMix& mix = {});
  // One blur of source into dest by the snapshot's type and amounts.
  void RenderBlur(const PixWorld& source, const PixWorld& dest, bool blurAlpha);

 private:
  bool RenderFused(const FusedMix& mix, bool& mixed);
  void RenderYIQ();
  // The colour channels the mode does not blur, back from the source.
  void KeepUnblurredColours();
  // The YIQ channels the mode does not blur back from the work image, then RGB again.
  void FinishYIQ(const PixWorld& work);

  const PixWorld& mSource;
  const PixWorld& mDest;
  BlurParams& mParams;
};

}  // namespace KRVBlurFilterNS
