// One frame of either "KRV Vo. Zizevid" class through the test host with the registry's
// factory swapped for a watched subclass while it renders: the stage (layer size, times,
// downsampling), the settings, and the host's stop script handed to the watcher.
#pragma once

#include <algorithm>
#include <cstdint>

#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/particle/ParticleFilterHarness.h"
#include "shell/registry/AERegistry.h"

namespace mercurytest {

struct Stage {
  int width = 64, height = 48;
  uint32_t timeScale = 3000;
  int32_t step = 100;
  int32_t time = 3000;
  PF_RationalScale downsample{1, 1};
};

// `abort` points at the host's stop script during the render, else null.
inline particletest::Rendered RenderWatched(int32_t filterId, FilterShell* (*create)(), const Stage& stage,
                                            const particletest::Setting& set, testhost::AbortScript*& abort) {
  {
    // The registry is filled by the first call into the module.
    filtertest::HostedFilter first{uint32_t(filterId)};
    first.Finish();
  }
  const AEFilterFunctions real = AERegistry::sAEFilterMap().at(filterId);
  AERegistry::RegisterFilter(filterId, create, real.callbacks);
  particletest::Rendered r;
  {
    filtertest::HostedFilter hosted{uint32_t(filterId)};
    hosted.BindSource(particletest::GradientLayer(std::max(stage.width, 0), std::max(stage.height, 0)));
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    testhost::EffectSettings& s = hosted.effect.Settings();
    s.mTimeScale = stage.timeScale;
    s.mTimeStep = stage.step;
    s.mLocalTimeStep = stage.step;
    s.mTotalTime = std::max(20 * 3000, stage.time + 10 * stage.step);
    s.mCurrentTime = stage.time;
    s.mDownsampleX = s.mDownsampleY = stage.downsample;
    set(hosted);
    abort = &hosted.host.Abort();
    testhost::OwnedWorld out;
    r.err = hosted.dispatcher.Render(s.mCurrentTime, &out);
    r.pixels = colortest::PixelsOf(out);
    out.Release();
    hosted.host.Abort().WatchStop(nullptr);
    abort = nullptr;
    hosted.Finish();
  }
  AERegistry::RegisterFilter(filterId, real.create, real.callbacks);
  return r;
}

}  // namespace mercurytest
