// Light streaks from a source point: every pixel averages the layer along the line toward
// (or, with a negative length, away from) the source, plainly, faded toward the far end,
// by the halo of the alpha or as coverage alone, then boosts the result the more the nearer
// it lies to the source.
#pragma once

#include <cstdint>

#include "filters/light/lightburst/LightBurstParams.h"
#include "image/render/SharedRowStrips.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"

namespace LightBurstFilterNS {

class LightBurstRenderer : public BaseRenderer {
 public:
  // Fills the snapshot from the key frame; the chooser fields are the caller's.
  LightBurstRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                     LightBurstParams& params);

  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  LightBurstParams& mParams;
};

// The rays' samples: which weight, which sums and which divisor a gather uses.
enum class BurstGather : int32_t {
  kPM,             // alpha-weighted colour, divisor n
  kPMFade,         // alpha x fade weight, divisor n(n + 1)/2
  kPMHalo,         // halo of the alpha
  kPMFadeHalo,     // halo x fade weight
  kAlphaFade,      // coverage only, faded
  kAlphaHalo,      // coverage only, halo
  kAlphaFadeHalo,  // coverage only, halo x fade weight
  kAlphaAverage,   // coverage only, plain mean
};

// The gather of a mode ("Fade" or not) and the two switches.
BurstGather ChooseBurstGather(bool fade, bool haloAlpha, bool replaceColors);

// One ray: its sample count n, its first sample and step in 24.8 fixed point, and how many
// of its samples lie before it leaves the image. Non-finite rays count as (0, 0).
struct BurstRay {
  float dist = 0.0f;  // pixels, including the small bias that keeps it above 0
  int32_t n = 2;
  int32_t count = 2;
  Fixed24Point start{};
  Fixed24Point step{};
};
BurstRay MakeBurstRay(const LightBurstParams& params, int32_t x, int32_t y, float shortening, float density,
                      int32_t width, int32_t height);

// The boost factor f of a ray of length dist (1 leaves the pixel as it is).
float BurstBoostFactor(const LightBurstParams& params, float dist);

class LightBurstPass : public BaseGenericXYPass {
 public:
  LightBurstPass(Host* host, const PixWorld* source, const PixWorld* dest, const LightBurstParams* params)
      : BaseGenericXYPass(source, dest, host), mParams(params) {}

  // Every job's block takes strips of the whole frame's `height` rows in turn until none is
  // left; before the jobs start.
  void ShareStrips(int32_t height, int32_t jobs) { mStrips.Share(height, jobs); }
  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  // False when the host asked to stop.
  template <BurstGather kGather, bool kBest>
  bool RenderRows(long top, long bottom);

  const LightBurstParams* mParams;
  SharedRowStrips mStrips;  // not shared: each block renders its own rows
};

}  // namespace LightBurstFilterNS
