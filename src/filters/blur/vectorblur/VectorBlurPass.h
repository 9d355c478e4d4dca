#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixelops/processmap/ProcessMap.h"
#include "filters/blur/vectorblur/VectorBlurParams.h"
#include "image/BuildPixel.h"
#include "image/PixWorldAccessor.h"
#include "image/render/GenericXYProcess.h"
#include "resample/geometry/Transform2Df.h"

namespace VectorBlurFilterNS {

// The longest vector, in pixels, the pass samples along: beyond it the 24.8 positions would
// leave 32 bits. Legal settings stay far below it (500 pixels times a chooser weight of 100).
inline constexpr float kMaxSampleExtent = 1048576.0f;

// Renders whole rows of the destination: every pixel blurred along its vector, sampled in
// 24.8 fixed point from the source.
class VectorBlurPass : public BaseGenericXYPass {
 public:
#if defined(KRV_BUILD_FLOAT)
  // Alpha and the alpha-weighted colour in the pixel's channel order.
  using Lanes = float __attribute__((vector_size(16)));
#endif

  VectorBlurPass(Host* host, const PixWorld* source, const PixWorld* dest, const VectorBlurParams& params);
  ~VectorBlurPass() override;

  void RenderBlock(ShortRect& block, int32_t group) override;

  // One pixel of the slope types (0, 1, 2, 5, 6) from the map value c at (x, y), the value to
  // its left and the one above, all as fractions of full; w is the chooser's weight; turn is
  // the angular offset's rotation.
  Pix VectRIP(int32_t x, int32_t y, float c, float left, float up, float w, const Transform2Df& turn) const;
  // One pixel of the direction types (3, 4).
  Pix VectRIPDir(int32_t x, int32_t y, float c, float w) const;

  // What VectRIPDir does for one pixel: keep the source, or take n samples (fading: the
  // first m of them) from (x, y) on by the step.
  struct DirSampling {
    bool keepSource = false;
    int32_t n = 0, m = 0;
    float s = 0.0f;
    double x = 0.0, y = 0.0;
    float stepX = 0.0f, stepY = 0.0f;
  };
  DirSampling PlanDir(int32_t x, int32_t y, float c, float w) const;

  // The alpha-weighted mean of n samples from (x, y) on by (stepX, stepY); s is 1/n.
  Pix SampleVectorPMClamp(int32_t n, float s, double x, double y, float stepX, float stepY) const;
  // The first m of n samples weighted n, n - 1, ...; alpha over the full triangular sum.
  Pix SampleVectorPMFade(int32_t n, int32_t m, double x, double y, float stepX, float stepY) const;
  Pix SampleVectorPMFadeIgnoreEdgePixels(int32_t n, int32_t m, double x, double y, float stepX, float stepY) const;
#if !defined(KRV_BUILD_FLOAT)
  Pix SampleVectorPMClampIgnoreEdgePixels(int32_t n, float s, double x, double y, float stepX, float stepY) const;
#endif

 private:
#if !defined(KRV_BUILD_FLOAT)
  // A sample at a 24.8 position: bilinear at high quality, else the nearest pixel; outside
  // the image transparent.
  Pix Read(Fixed24Point p) const;
#endif
  bool IgnoresEdges() const { return mParams.mHighQuality && mParams.mEdgeMode == kEdgeIgnore; }
  Pix SourcePixel(int32_t x, int32_t y) const;
#if defined(KRV_BUILD_FLOAT)
  // The sample at p as Lanes, read as the accessor's bilinear, coverage or nearest read
  // would give it; pixels whose four neighbours lie inside are read straight from their rows.
  Lanes Sample(Fixed24Point p, bool ignoreEdges, float& coverage) const;
  // Lanes of the bilinear read at p whose four neighbours all lie inside.
  Lanes SampleInside(Fixed24Point p) const;
  // The same at a position on a row, whose two neighbours below weigh nothing.
  Lanes SampleOnRow(Fixed24Point p) const;
  // Whether every sample from p on by the step reads only pixels inside.
  bool Inside(Fixed24Point p, int32_t count, int32_t dh, int32_t dv) const;

  // Pixels sampled at once by the "Direction Center" rows: their sums are independent, so
  // their additions overlap instead of each waiting on the one before.
  static constexpr int32_t kBatch = 8;
  // One source row split into planes of each channel (in the pixel's order), so that
  // neighbouring pixels' samples along the row load side by side.
  struct RowPlanes {
    int32_t row = -1;
    std::vector<float> channels[4];
  };
  // A row of "Direction Center", kBatch pixels at a time where a batch can be sampled so.
  void RenderCenterRow(int32_t y, const float* map, const MapCell* weights, Pix* out, int32_t width,
                       RowPlanes& planes) const;
  // The kBatch pixels' results into out when they share a sample count and every sample lies
  // inside at high quality, each equal to SampleVectorPMClamp's; false, writing nothing, if not.
  bool SampleCenterBatch(const DirSampling* plans, Pix* out) const;
  // The same for a batch whose samples all fall on one row, at the same fractions for every
  // pixel (one vector for all, along the row): sampled from the row's planes.
  bool SampleCenterAlongRow(const DirSampling* plans, RowPlanes& planes, Pix* out) const;
#endif

  const VectorBlurParams& mParams;
  PixWorldAccessor mAccessor;
  // The source's rows from the top, whatever their order in memory.
  const uint8_t* mTopRow = nullptr;
  std::ptrdiff_t mRowStep = 0;
  int32_t mWidth = 0, mHeight = 0;
};

}  // namespace VectorBlurFilterNS
