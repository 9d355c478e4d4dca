// The rows of the vortex renderer: the turbulence (every pixel sampled from the source where
// the vortices near it displace it), or the spot's weight as a preview.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/spots/turbulence/SpotTurbulenceParams.h"
#include "filters/spots/turbulence/VortexDomain.h"
#include "image/render/GenericXYProcess.h"

namespace SpotTurbulenceFilterNS {

class SpotTurbulencePass : public BaseGenericXYPass {
 public:
  // bandCount: the groups the process runs, each with scratch rows of its own. Throws 4 when
  // they cannot be had.
  SpotTurbulencePass(Host* host, const PixWorld& source, const PixWorld& destination,
                     const SpotTurbulenceParams& params, int bandCount);
  ~SpotTurbulencePass() override;

  void RenderBlock(ShortRect& block, int32_t band) override;
  void RenderTurbulence(ShortRect& block, int band);
  // Modes 1 (grey weight) and 2 (tinted red by half the weight); others leave pixels alone.
  void RenderPreview(ShortRect& block, int band);

  // Where each pixel of row y samples the source, in render pixels, mirrored into the frame;
  // exactly (x, y) where nothing displaces it. px and py hold the destination's width.
  void SamplePositions(int y, int band, float* px, float* py);

 private:
  struct BandScratch {
    std::vector<int32_t> listed;  // vortices whose vertical reach holds the row
    std::vector<int32_t> reaching, first, last;  // those that reach a column, and the columns
    std::vector<int32_t> cuts;
    std::vector<int32_t> acting;
    std::vector<float> px, py;
  };

  bool Stopped(int y) const;
  // The spot's weight at a domain point: its share of the displacement, before the inversion.
  float SpotWeightAt(float X, float Y) const;
  // The share of its displacement a pixel receives.
  float Weight(float X, float Y, float chooser) const;

  const SpotTurbulenceParams& mParams;
  VortexDomain mDomain;
  float mBorderWidth = 0.0f;
  int32_t mBorderPosition = 0;
  std::vector<BandScratch> mScratch;
};

}  // namespace SpotTurbulenceFilterNS
