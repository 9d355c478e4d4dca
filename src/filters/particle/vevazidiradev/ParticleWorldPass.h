// The row-block pass of "KRV Vevazidi Radev": every block walks all emission records and
// regenerates each record's particles from its seed (direction, size, angles, birth offset,
// colour and opacity over life), moves them (ParticleWorldMotion.h) and hands the survivors to
// DrawParticle, clipped to the block. Blocks share nothing but what they read.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "filters/particle/vevazidiradev/ParticleWorldParams.h"
#include "filters/particle/vevazidiradev/RasterParticle.h"
#include "image/render/GenericXYProcess.h"

class AreaResample;

namespace ParticleWorldFilterNS {

// The source as rows top-down: a bottom-up image starts at its last stored row with a negative
// step.
struct PWRasterInfo {
  int32_t width = 0;
  int32_t height = 0;
  const char* firstRow = nullptr;
  int64_t rowStep = 0;
  int32_t reserved = 0;
  int32_t lastRow = -1;
};
PWRasterInfo RasterOf(const PixWorld& image);

// The colour of a particle at life fraction `life` by "Color Map" `colorMap` (the layer's pixel
// under `point` for the "Original" sides, mirrored at the edges), its alpha times `opacity`.
PixFloat FX_BirthAndDeath(int32_t colorMap, const FX_D_Point& point, const PWRasterInfo& source, float opacity,
                          const PixFloat& birth, const PixFloat& death, float life);
// The column (row) a sample at `at` takes in `size` pixels, mirrored with period size − 1.
int32_t MirroredIndex(int64_t at, int32_t size);
// The five custom colours at `x` in [0, 1): red, green and blue between neighbours, the alpha
// of the lower one. Outside [0, 1) the nearest end colour.
PixFloat PPIntColG(const PixFloat (&colors)[5], double x);
// The shape's rotation by its random angles at t, times the camera's rotation.
FX_3D_Matrix SetPolyRot(const RasterParticle& p, double t);

// Receives every particle the pass would draw, with the block it is drawn in; called from the
// worker tasks. None: nothing is told.
using ParticleObserver = void (*)(const RasterParticle& particle, const ShortRect& block);
void SetParticleObserver(ParticleObserver observer);

class ParticleWorldPass : public BaseGenericXYPass {
 public:
  ParticleWorldPass(Host* host, const PixWorld& source, const PixWorld& dest, const ParticleWorldParams& params,
                    int groups);
  ~ParticleWorldPass() override;

  void RenderBlock(ShortRect& rect, int32_t group) override;

  // The particles of one emission record.
  void CalcFrame(const ShortRect& rect, RasterParticle& p);
  // Moves one particle and draws it; 1 when drawn, 0 when cut.
  int CalcParticle(const ShortRect& rect, RasterParticle& p);
  // Draws one particle into the block.
  void DrawParticle(const ShortRect& rect, const RasterParticle& p);

 private:
  PWRasterInfo mRaster;
  std::unique_ptr<AreaResample> mResample;
  const ParticleWorldParams* mParams;
  float mResolutionScale = 1.0f;
};

}  // namespace ParticleWorldFilterNS
