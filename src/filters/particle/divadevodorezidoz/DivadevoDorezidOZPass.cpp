/*
 * Draws the snapshot's emission batches as particles, one band of rows at a time. A list pass can
 * first walk the batches and store their records, which the drawing pass then replays; with no
 * lists set, the drawing pass walks the batches itself in every band. Both walks take their
 * geometry from FrameOf and their batch count from WalkedBatches, so they agree on which batches
 * exist. The lists carry no lock, so they have to be complete before a drawing band reads them.
 */
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZPass.h"

#include <algorithm>
#include <cmath>

#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZEngine.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"
#include "lighting/KRVLight.h"
#include "pixelops/rgbmix/FloatPixel.h"
#include "resample/area/AreaResample.h"

namespace KRVDivadevoDorezidOZFilterNS {

// The snapshot is kept by pointer and must outlive the pass; the light is copied, so the pass does
// not change the snapshot's own.
DivadevoDorezidOZPass::DivadevoDorezidOZPass(Host* host, const PixWorld& source, const PixWorld& destination,
                                             const DivadevoDorezidOZParams& params, int)
    : BaseGenericXYPass(&source, &destination, host), mParams(&params) {
  mLight = std::make_unique<KRVLight>(params.mLight);
  // Resampler() returns null unless the snapshot asks for high quality.
  if (params.mHighQuality) mResampler = std::make_unique<AreaResample>(host, *mSource, true);
  mRaster = std::make_unique<PixWorldAccessor>(*mSource);
}

DivadevoDorezidOZPass::~DivadevoDorezidOZPass() = default;

// The shared flag is tested first, so once one band has seen the stop the others leave without
// asking the host again.
bool DivadevoDorezidOZPass::StopAsked() const {
  if (Stopped()) return true;
  if (mHost == nullptr || !mHost->ProgressReport(0, 0, true)) return false;
  mStopped.store(true, std::memory_order_relaxed);
  return true;
}

// The source pixel is swapped in before the mix, and the fade touches alpha alone. With birth
// alpha 1, death alpha 0.5, t 0.25 and fade 0.2, alpha is 0.75 + 0.125 = 0.875, then 0.7.
PixFloat DivadevoDorezidOZPass::FX_BirthAndDeath(int colourMap, int x, int y, const PixWorld& source, float fade,
                                                 PixFloat birth, PixFloat death, float t) {
  PixFloat o = PixFloat::Transparent;
  if (colourMap >= 1 && colourMap <= 3 && source.GetBaseAddress() != nullptr && x >= 0 && y >= 0 &&
      x < source.GetWidth() && y < source.GetHeight())
    o = FloatPixel::From(source.Line(y).pixels[x]);
  if (colourMap == 1 || colourMap == 3) birth = o;
  if (colourMap == 2 || colourMap == 3) death = o;
  // Zero alpha at either end gives a transparent result at every t, even at t 0 with an opaque
  // birth colour.
  if (birth.alpha == 0.0f || death.alpha == 0.0f) return PixFloat::Transparent;
  PixFloat c;
  if (t <= 0.0f) {
    c = birth;
  } else if (t > 1.0f) {
    c = death;
  } else {
    const float s = 1.0f - t;
    c.alpha = birth.alpha * s + death.alpha * t;
    c.red = birth.red * s + death.red * t;
    c.green = birth.green * s + death.green * t;
    c.blue = birth.blue * s + death.blue * t;
  }
  c.alpha *= 1.0f - fade;
  return c;
}

// Fills the band's lights on the first call and returns the same table afterwards. The table
// points into the lights vector, so that vector must not be resized or copied away once filled.
KRVLight* const* DivadevoDorezidOZPass::RowLights(const ShortRect& band, BandLights& lights) const {
  if (lights.table.empty()) {
    const int32_t rows = int32_t(band.bottom) - int32_t(band.top);
    lights.lights.assign(size_t(rows), *mLight);
    lights.table.resize(size_t(rows));
    for (int32_t i = 0; i < rows; ++i) {
      // The seed is the absolute row: entry 3 of a band starting at row 40 is seeded with 43, as
      // it would be in any other split.
      lights.lights[size_t(i)].SeedForRow(int32_t(band.top) + i);
      lights.table[size_t(i)] = &lights.lights[size_t(i)];
    }
  }
  return lights.table.data();
}

// The comparison is strict, so a life of 3.5 walks 3 batches and a life of 3 walks 2.
int32_t WalkedBatches(const DivadevoDorezidOZParams& p, const EngineFrame& f) {
  int32_t n = 0;
  while (n < p.mBatchCount && f.life > float(n + 1)) ++n;
  return n;
}

namespace {

// The frame of a pass's destination; false when nothing is drawn.
bool FrameOf(const DivadevoDorezidOZParams& p, const PixWorld& source, const PixWorld& dest, EngineFrame& frame) {
  if (dest.GetBaseAddress() == nullptr) return false;
  // A source without pixels is passed on as 0 by 0 and does not by itself stop the drawing.
  const bool image = source.GetBaseAddress() != nullptr;
  return MakeEngineFrame(p, dest.GetWidth(), dest.GetHeight(), image ? source.GetWidth() : 0,
                         image ? source.GetHeight() : 0, frame);
}

// The rows a particle can write: a line's ends and a pixel each side (with a pixel to spare);
// every row for the other kinds.
void ReachOf(const ParticleRec& r, float& top, float& bottom) {
  if (r.kind != kPixel && r.kind != kAntialiasedPixel) {
    top = -INFINITY, bottom = INFINITY;
    return;
  }
  top = std::fmin(r.y, r.trailY) - 2.0f;
  bottom = std::fmax(r.y, r.trailY) + 2.0f;
}

// The band is half open: for rows 20 to 30, a reach ending at 19.5 or starting at 30 misses. An
// infinite reach never does.
bool MissesBand(float top, float bottom, const ShortRect& band) {
  return bottom < float(band.top) || top >= float(band.bottom);
}

bool LineMissesBand(const ParticleRec& r, const ShortRect& band) {
  float top, bottom;
  ReachOf(r, top, bottom);
  return MissesBand(top, bottom, band);
}

}  // namespace

// The three arrays grow together, so one index finds a particle and its reach.
void ParticleList::Add(const ParticleRec& particle) {
  float t, b;
  ReachOf(particle, t, b);
  particles.push_back(particle);
  top.push_back(t);
  bottom.push_back(b);
}

DivadevoDorezidOZListPass::DivadevoDorezidOZListPass(Host* host, const PixWorld& source, const PixWorld& destination,
                                                     const DivadevoDorezidOZParams& params, ParticleLists& lists)
    : BaseGenericXYPass(&source, &destination, host), mParams(&params), mLists(&lists) {}

DivadevoDorezidOZListPass::~DivadevoDorezidOZListPass() = default;

// Appends to lists the caller has already sized; batches beyond that size are skipped.
void DivadevoDorezidOZListPass::RenderBlock(ShortRect& band, int32_t) {
  const DivadevoDorezidOZParams& p = *mParams;
  EngineFrame frame;
  if (!FrameOf(p, *mSource, *mDestination, frame) || band.bottom <= band.top) return;
  const int64_t n = std::min<int64_t>(WalkedBatches(p, frame), int64_t(mLists->size()));
  const int64_t rows = mDestination->GetHeight();
  // Neighbouring bands share a boundary value, so no two write the same list. With 10 batches and
  // 100 rows, rows 0 to 25 make batches 1 and 2, and rows 25 to 50 make 3 to 5.
  const int64_t first = int64_t(band.top) * n / rows, end = int64_t(band.bottom) * n / rows;
  const PixWorld& from = *mSource;
  auto sample = [&from](int map, int x, int y, float fade, PixFloat birth, PixFloat death, float t) {
    return DivadevoDorezidOZPass::FX_BirthAndDeath(map, x, y, from, fade, birth, death, t);
  };
  for (int64_t i = first + 1; i <= end; ++i) {
    if (mStopped.load(std::memory_order_relaxed)) return;
    if (mHost != nullptr && mHost->ProgressReport(0, 0, true)) {
      // Stopping leaves the remaining lists unfilled, so Stopped() tells whether the set is
      // complete.
      mStopped.store(true, std::memory_order_relaxed);
      return;
    }
    ParticleList& list = (*mLists)[size_t(i - 1)];
    WalkBatch(p, frame, int32_t(i), sample, [&list](const ParticleRec& r) { list.Add(r); });
  }
}

void DivadevoDorezidOZPass::RenderBlock(ShortRect& band, int32_t index) {
  const DivadevoDorezidOZParams& p = *mParams;
  EngineFrame frame;
  if (band.bottom <= band.top || Stopped() || !FrameOf(p, *mSource, *mDestination, frame)) return;
  BandLights lights;
  if (mLists != nullptr) {
    // Lists are replayed in ascending batch order, the order of the direct walk below, so
    // overlapping particles are painted in the same sequence.
    for (const ParticleList& list : *mLists) {
      if (StopAsked()) return;
      const size_t n = list.particles.size();
      const float* top = list.top.data();
      const float* bottom = list.bottom.data();
      for (size_t j = 0; j < n; ++j)
        if (!MissesBand(top[j], bottom[j], band))
          RenderParticle(band, index, *mRaster, frame.resolutionScale, list.particles[j], lights);
    }
    return;
  }
  const PixWorld& from = *mSource;
  auto sample = [&from](int map, int x, int y, float fade, PixFloat birth, PixFloat death, float t) {
    return FX_BirthAndDeath(map, x, y, from, fade, birth, death, t);
  };
  auto draw = [&](const ParticleRec& particle) {
    if (!LineMissesBand(particle, band)) RenderParticle(band, index, *mRaster, frame.resolutionScale, particle, lights);
  };
  const int32_t n = WalkedBatches(p, frame);
  for (int32_t i = 1; i <= n; ++i) {
    if (StopAsked()) return;
    WalkBatch(p, frame, i, sample, draw);
  }
}

}  // namespace KRVDivadevoDorezidOZFilterNS
