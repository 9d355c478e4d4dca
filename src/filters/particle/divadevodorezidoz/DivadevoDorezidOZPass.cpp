#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZPass.h"

#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZEngine.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"
#include "lighting/KRVLight.h"
#include "pixelops/rgbmix/FloatPixel.h"
#include "resample/area/AreaResample.h"

namespace KRVDivadevoDorezidOZFilterNS {

DivadevoDorezidOZPass::DivadevoDorezidOZPass(Host* host, const PixWorld& source, const PixWorld& destination,
                                             const DivadevoDorezidOZParams& params, int)
    : BaseGenericXYPass(&source, &destination, host), mParams(&params) {
  mLight = std::make_unique<KRVLight>(params.mLight);
  if (params.mHighQuality) mResampler = std::make_unique<AreaResample>(host, *mSource, true);
  mRaster = std::make_unique<PixWorldAccessor>(*mSource);
}

DivadevoDorezidOZPass::~DivadevoDorezidOZPass() = default;

bool DivadevoDorezidOZPass::StopAsked() const {
  if (Stopped()) return true;
  if (mHost == nullptr || !mHost->ProgressReport(0, 0, true)) return false;
  mStopped.store(true, std::memory_order_relaxed);
  return true;
}

PixFloat DivadevoDorezidOZPass::FX_BirthAndDeath(int colourMap, int x, int y, const PixWorld& source, float fade,
                                                 PixFloat birth, PixFloat death, float t) {
  PixFloat o = PixFloat::Transparent;
  if (colourMap >= 1 && colourMap <= 3 && source.GetBaseAddress() != nullptr && x >= 0 && y >= 0 &&
      x < source.GetWidth() && y < source.GetHeight())
    o = FloatPixel::From(source.Line(y).pixels[x]);
  if (colourMap == 1 || colourMap == 3) birth = o;
  if (colourMap == 2 || colourMap == 3) death = o;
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

KRVLight* const* DivadevoDorezidOZPass::RowLights(const ShortRect& band, BandLights& lights) const {
  if (lights.table.empty()) {
    const int32_t rows = int32_t(band.bottom) - int32_t(band.top);
    lights.lights.assign(size_t(rows), *mLight);
    lights.table.resize(size_t(rows));
    for (int32_t i = 0; i < rows; ++i) {
      lights.lights[size_t(i)].SeedForRow(int32_t(band.top) + i);
      lights.table[size_t(i)] = &lights.lights[size_t(i)];
    }
  }
  return lights.table.data();
}

void DivadevoDorezidOZPass::RenderBlock(ShortRect& band, int32_t index) {
  const DivadevoDorezidOZParams& p = *mParams;
  const PixWorld& dest = *mDestination;
  if (dest.GetBaseAddress() == nullptr || band.bottom <= band.top || Stopped()) return;
  const bool source = mSource->GetBaseAddress() != nullptr;
  EngineFrame frame;
  if (!MakeEngineFrame(p, dest.GetWidth(), dest.GetHeight(), source ? mSource->GetWidth() : 0,
                       source ? mSource->GetHeight() : 0, frame))
    return;
  BandLights lights;
  const PixWorld& from = *mSource;
  auto sample = [&from](int map, int x, int y, float fade, PixFloat birth, PixFloat death, float t) {
    return FX_BirthAndDeath(map, x, y, from, fade, birth, death, t);
  };
  auto draw = [&](const ParticleRec& particle) {
    RenderParticle(band, index, *mRaster, frame.resolutionScale, particle, lights);
  };
  for (int32_t i = 1; frame.life > float(i) && i <= p.mBatchCount; ++i) {
    if (StopAsked()) return;
    WalkBatch(p, frame, i, sample, draw);
  }
}

}  // namespace KRVDivadevoDorezidOZFilterNS
