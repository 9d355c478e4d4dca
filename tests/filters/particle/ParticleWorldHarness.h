// "KRV Vevazidi Radev" through the test host with the option record of each render kept for the
// test: a class that records what InitOptionsData left, registered in place of the filter for
// the life of a Watch.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/particle/vevazidiradev/ParticleWorldFilter.h"
#include "filters/particle/vevazidiradev/ParticleWorldParams.h"
#include "filters/particle/vevazidiradev/ParticleWorldPass.h"
#include "shell/registry/AERegistry.h"
#include "image/BuildPixel.h"
#include "testhost/LayerSource.h"

namespace particleworldtest {

using namespace ParticleWorldFilterNS;

// What the pass of a render was handed.
struct Handed {
  bool reached = false;
  std::vector<PWEmissionRec> records;
  float longevityFrames = 0;
  int32_t simTime = 0, alignedSimTime = 0, startIndex = 0;
  float shutter = 0, frameFraction = 0;
  RasterParticle particle;  // the template
  CamTransfer now, before;
  CameraRec camera;
};

// A particle the pass drew, with its block.
struct Drawn {
  RasterParticle p;
  ShortRect block;
};

struct Seen {
  PWOptionsData options;
  bool fromLegacy = false;
  bool reached = false;
  Handed handed;
  std::vector<Drawn> drawn;
  std::vector<Pix> pixels;  // the output, row by row
  int32_t width = 0, height = 0;
  const Pix& At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
inline Seen gSeen;
inline std::mutex gDrawnLock;
inline void RecordParticle(const RasterParticle& p, const ShortRect& block) {
  std::lock_guard<std::mutex> lock(gDrawnLock);
  gSeen.drawn.push_back({p, block});
}
// Something a test does to the render's key frame before the filter reads it.
inline std::function<void(BaseKeyFrame&)> gDamage;
// The render handed a source and an output of no columns, the host's rows kept, in place of
// the host's (the shell itself renders nothing into an output without pixels).
inline bool gNoColumns = false;

class WatchedWorld : public ParticleWorldFilter {
 public:
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    if (gDamage) gDamage(KeyFrameForRender());
    const PixWorld noSource(0, int(source.GetHeight())), noDest(0, int(dest.GetHeight()));
    const PF_Err err = gNoColumns ? ParticleWorldFilter::Render(noSource, noDest) : ParticleWorldFilter::Render(source, dest);
    gSeen.options = Options();
    gSeen.fromLegacy = OptionsFromLegacyData();
    gSeen.reached = true;
    return err;
  }

 protected:
  void InspectRender(const ParticleWorldParams& params) override {
    Handed& h = gSeen.handed;
    h.reached = true;
    h.records.assign(params.mEmissions.get(), params.mEmissions.get() + params.mEmissionCount);
    h.longevityFrames = params.mLongevityFrames;
    h.simTime = params.mSimTime;
    h.alignedSimTime = params.mAlignedSimTime;
    h.startIndex = params.mStartIndex;
    h.shutter = params.mShutter;
    h.frameFraction = params.mFrameFraction;
    h.particle = *params.mTemplate;
    h.now = mCamTransferNow;
    h.before = mCamTransferPrev;
    h.camera = mCameraRec;
  }
};
inline FilterShell* CreateWatched() { return new WatchedWorld(); }

// The watched class serves the filter's identifier while it lives.
class Watch {
 public:
  Watch() {
    SetParticleObserver(&RecordParticle);
    {
      filtertest::HostedFilter first{uint32_t(kFilterID)};  // registers the suite's classes
      EXPECT_EQ(first.dispatcher.Setup(), 0);
      first.Finish();
    }
    mReal = AERegistry::sAEFilterMap().at(kFilterID);
    AERegistry::RegisterFilter(kFilterID, &CreateWatched, mReal.callbacks);
  }
  ~Watch() {
    AERegistry::RegisterFilter(kFilterID, mReal.create, mReal.callbacks);
    SetParticleObserver(nullptr);
    gDamage = nullptr;
    gNoColumns = false;
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

 private:
  AEFilterFunctions mReal{};
};

inline testhost::LayerSource SmallLayer() {
  testhost::LayerSource layer;
  layer.mWidth = 8;
  layer.mHeight = 6;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) { return PF_PixelFloat{1.0f, float(x) / 8, float(y) / 6, 0.5f}; };
  return layer;
}

// One render of a watched instance; what its InitOptionsData left.
inline Seen RenderOnce(filtertest::HostedFilter& hosted) {
  gSeen = Seen{};
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.Render(out), 0);
  const PF_LayerDef& w = out.World();
  gSeen.width = w.width;
  gSeen.height = w.height;
  for (int32_t y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    gSeen.pixels.insert(gSeen.pixels.end(), row, row + w.width);
  }
  out.Release();
  EXPECT_TRUE(gSeen.reached);
  return gSeen;
}

// Field for field, bit for bit (padding aside).
template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
inline void ExpectSameFields(const PWOptionsData& a, const PWOptionsData& b) {
#define KRV_SAME(field) EXPECT_TRUE(Same(a.field, b.field)) << #field
  KRV_SAME(opacityCurve);
  KRV_SAME(useCustomColors);
  KRV_SAME(customColors);
  KRV_SAME(horizonOn);
  KRV_SAME(positionOn);
  KRV_SAME(motionPathOn);
  KRV_SAME(gridOn);
  KRV_SAME(axisBoxOn);
  KRV_SAME(viewAxis);
  KRV_SAME(horizonColor);
  KRV_SAME(positionColor);
  KRV_SAME(motionPathColor);
  KRV_SAME(gridColor);
  KRV_SAME(motionPathFrames);
  KRV_SAME(gridDivisions);
  KRV_SAME(gridSize);
  KRV_SAME(compositeWithOriginal);
  KRV_SAME(motionBlur);
  KRV_SAME(renderParticles);
  KRV_SAME(renderAnimation);
  KRV_SAME(depthCue);
  KRV_SAME(fogColor);
  KRV_SAME(depth);
  KRV_SAME(floorInteraction);
  KRV_SAME(bounceAmount);
  KRV_SAME(bounceRandom);
  KRV_SAME(bounceSpread);
  KRV_SAME(delayParticleRelease);
  KRV_SAME(gravityDirection);
  KRV_SAME(lightDirection);
  KRV_SAME(axisDirection);
  KRV_SAME(rotDistribution);
#undef KRV_SAME
}

}  // namespace particleworldtest
