/*
 * Draws the bubble field into one band of output rows at a time. The constructor prepares what all
 * bands share: the light, the host lights, the resampler and the source accessor. RenderBlock then
 * fills a sphere record of its own, replays the bubble sequence and draws each bubble clipped to
 * its band. The bands also share one stop flag, so a stop seen by one ends the others at their
 * next check.
 */
#include "filters/particle/bubbles/BubblesPass.h"

#include <vector>

#include "draw/raster/TexSphereParams.h"
#include "filters/particle/bubbles/BubbleMotion.h"
#include "filters/particle/common/ParticleHostLights.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"
#include "lighting/AELights.h"
#include "lighting/KRVLight.h"
#include "resample/area/AreaResample.h"

namespace BubblesFilterNS {

void FillSphereFields(SDrawTexSphereParams& s, const BubblesParams& p) {
  s.over = true;
  s.textureMode = p.mReflectionType;
  s.bulge = p.mReflectionAmount;
  s.upright = p.mInvertReflection;
  s.shadingMode = p.mShadingType;
  s.shadingAmount = p.mShading;
  s.alphaProfile = p.mTransparencyMap;
  s.opacity = p.mOpacity;
  s.smooth = p.mHighQuality;
  s.scaleX = p.mScaleX;
  s.scaleY = p.mScaleY;
  s.unitX = p.mInvScaleX;
  s.unitY = p.mInvScaleY;
  s.lookBlend = p.mPinStrength;
  s.lookX = p.mPinX;
  s.lookY = p.mPinY;
  s.colour = Pix{BuildTraits::kWhite, 0, 0, 0};
}

// Keeps a pointer to the record, not a copy, so the record must outlive the pass. Host lights
// exist for kShadeHostLights alone and the resampler for high quality alone; otherwise the sphere
// record gets null for them.
BubblesPass::BubblesPass(Host* host, const PixWorld& source, const PixWorld& destination,
                         const BubblesParams& params, int, BaseKeyFrame& keyFrame)
    : BaseGenericXYPass(&source, &destination, host), mParams(&params) {
  mLight = std::make_unique<KRVLight>(params.mLight);
  if (params.mShadingType == kShadeHostLights)
    mHostLights = particlefamily::PassHostLights(host, keyFrame, params.mInvScaleX, params.mInvScaleY);
  if (params.mHighQuality) mResampler = std::make_unique<AreaResample>(host, source, true);
  mAccessor = std::make_unique<PixWorldAccessor>(source);
}

// Defined here, where the types behind the unique_ptr members are complete; the header merely
// declares them.
BubblesPass::~BubblesPass() = default;

// The stored flag is tested first, which spares the host a second question once a band has
// stopped. Relaxed order is enough because the flag publishes no other data.
bool BubblesPass::StopAsked() const {
  if (Stopped()) return true;
  if (mHost == nullptr || !mHost->ProgressReport(0, 0, true)) return false;
  mStopped.store(true, std::memory_order_relaxed);
  return true;
}

void BubblesPass::RenderBlock(ShortRect& band, int32_t) {
  const BubblesParams& p = *mParams;
  const bool image = mDestination->GetBaseAddress() != nullptr;
  const int32_t width = image ? mDestination->GetWidth() : 0;
  const int32_t height = image ? mDestination->GetHeight() : 0;
  if (width <= 0 || height <= 0 || band.bottom <= band.top || Stopped()) return;

  SDrawTexSphereParams sphere;
  FillSphereFields(sphere, p);
  sphere.clip = &band;
  sphere.texture = const_cast<PixWorld*>(mSource);
  sphere.destination = const_cast<PixWorld*>(mDestination);
  sphere.resampler = mResampler.get();
  sphere.accessor = mAccessor.get();
  sphere.light = mLight.get();
  sphere.hostLights = mHostLights.get();

  // The built-in light's noise runs per output row, whatever rows the band holds.
  std::vector<KRVLight> rowLights;
  std::vector<KRVLight*> rowTable;
  if (p.mShadingType == kShadeStandard) {
    const int32_t rows = int32_t(band.bottom) - int32_t(band.top);
    // Both vectors get their full size before an address is taken, so the pointers in rowTable
    // stay valid. For a band of rows 40 to 43, entry 0 is seeded with 40 and entry 3 with 43.
    rowLights.assign(size_t(rows), *mLight);
    rowTable.resize(size_t(rows));
    for (int32_t i = 0; i < rows; ++i) {
      rowLights[size_t(i)].SeedForRow(int32_t(band.top) + i);
      rowTable[size_t(i)] = &rowLights[size_t(i)];
    }
    sphere.rowLights = rowTable.data();
  }

  // Each band starts the field anew with the full image size, so a bubble crossing a band edge
  // gets the same place and radius on both sides.
  BubbleField field(p, width, height);
  PlacedBubble bubble;
  int32_t i = 0;
  while (field.Next(bubble)) {
    sphere.radius = bubble.radius;
    sphere.x = bubble.x;
    sphere.y = bubble.y;
    SDrawTexSphere(sphere);
    // The first question comes after bubble 32, the next after bubble 64.
    if (++i % kBubblesPerPoll == 0 && mHost != nullptr && StopAsked()) return;
  }
}

}  // namespace BubblesFilterNS
