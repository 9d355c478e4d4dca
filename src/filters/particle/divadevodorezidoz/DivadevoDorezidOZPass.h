// The band pass of "KRV Divadevo Dorezid OZ": every band walks every batch of the snapshot,
// re-creates its particles (DivadevoDorezidOZEngine.h) and draws the ones that reach its
// rows. Lit particles shade each output row with that row's own light, seeded from the row,
// so the noise does not depend on how the rows were split among the jobs.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZParams.h"
#include "image/render/GenericXYProcess.h"

class AreaResample;
class Host;
class KRVLight;
class PixWorld;
class PixWorldAccessor;
struct SDrawTexSphereParams;

namespace KRVDivadevoDorezidOZFilterNS {

// The per-row lights of one band, made when its first lit particle is drawn.
struct EngineFrame;

struct BandLights {
  std::vector<KRVLight> lights;  // row band.top + i at i
  std::vector<KRVLight*> table;
};

// The particles of one batch in order, with the rows each can reach (a line's ends and a pixel
// each side; every row for the other kinds), so that a band passes by the lines it misses
// without reading their records.
struct ParticleList {
  std::vector<ParticleRec> particles;
  std::vector<float> top, bottom;
  void Add(const ParticleRec& particle);
};
// The particles of a render, made once: batch i's at entry i - 1.
using ParticleLists = std::vector<ParticleList>;

// Makes the particle lists on the job queue: the band of rows [top, bottom) of an H-row
// destination makes the lists of the batches from top × n / H to bottom × n / H of the n
// batches the bands walk, so the bands together make each list once.
class DivadevoDorezidOZListPass : public BaseGenericXYPass {
 public:
  DivadevoDorezidOZListPass(Host* host, const PixWorld& source, const PixWorld& destination,
                            const DivadevoDorezidOZParams& params, ParticleLists& lists);
  ~DivadevoDorezidOZListPass() override;

  void RenderBlock(ShortRect& band, int32_t index) override;
  bool Stopped() const { return mStopped.load(std::memory_order_relaxed); }

 private:
  const DivadevoDorezidOZParams* mParams;
  ParticleLists* mLists;
  std::atomic<bool> mStopped{false};
};

class DivadevoDorezidOZPass : public BaseGenericXYPass {
 public:
  DivadevoDorezidOZPass(Host* host, const PixWorld& source, const PixWorld& destination,
                        const DivadevoDorezidOZParams& params, int groupCount);
  ~DivadevoDorezidOZPass() override;

  void RenderBlock(ShortRect& band, int32_t index) override;

  // Draws from lists made once per render (null: every band makes the particles itself).
  void UseLists(const ParticleLists* lists) { mLists = lists; }

  // A particle's colour by the colour map: the source pixel at (x, y) (transparent outside)
  // in place of the birth colour, the death colour or both, mixed by t and faded.
  static PixFloat FX_BirthAndDeath(int colourMap, int x, int y, const PixWorld& source, float fade, PixFloat birth,
                                   PixFloat death, float t);

  // Draws one particle into the destination, clipped to the band; `lights` are the band's
  // per-row lights.
  void RenderParticle(ShortRect& band, int index, PixWorldAccessor& raster, float resolutionScale,
                      const ParticleRec& particle, BandLights& lights);

  // The textured sphere's block of a lens or advanced kind, without the row lights; false when
  // the particle draws nothing.
  bool LensBlock(ShortRect& band, PixWorldAccessor& raster, float resolutionScale, const ParticleRec& particle,
                 SDrawTexSphereParams& block) const;

  // Whether a band ended early because the host asked to stop.
  bool Stopped() const { return mStopped.load(std::memory_order_relaxed); }

  const DivadevoDorezidOZParams& Params() const { return *mParams; }
  AreaResample* Resampler() const { return mResampler.get(); }
  KRVLight* Light() const { return mLight.get(); }

 private:
  bool StopAsked() const;
  KRVLight* const* RowLights(const ShortRect& band, BandLights& lights) const;

  std::unique_ptr<KRVLight> mLight;
  std::unique_ptr<AreaResample> mResampler;
  std::unique_ptr<PixWorldAccessor> mRaster;
  const DivadevoDorezidOZParams* mParams;
  const ParticleLists* mLists = nullptr;
  mutable std::atomic<bool> mStopped{false};
};

// The batches the bands walk: ages 1, 2, ... below the life, within the batch count.
int32_t WalkedBatches(const DivadevoDorezidOZParams& params, const EngineFrame& frame);

}  // namespace KRVDivadevoDorezidOZFilterNS
