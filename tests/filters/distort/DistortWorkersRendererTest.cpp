// The distortion renderers' rows run in line groups on the job queue: sixteen workers give the
// same pixels, bit for bit, as one, at both qualities and with a chooser map.
#include <gtest/gtest.h>

#include <functional>

#include "DistortReference.h"
#include "BulgeReference.h"
#include "FloMotionReference.h"
#include "LensReference.h"
#include "SplitReference.h"
#include "TwirlReference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/bulge/KRVBulgeRenderer.h"
#include "filters/distort/flomotion/FloMotionRenderer.h"
#include "filters/distort/lens/LensRenderer.h"
#include "filters/distort/split/SplitRenderer.h"
#include "filters/distort/twirl/KRVTwirlRenderer.h"

namespace {

using namespace distorttest;

// 157 rows do not divide evenly among sixteen workers: nine each leaves thirteen over.
constexpr long kW = 203, kH = 157;

using RenderFunction = std::function<PixWorld(TapHost&, BaseKeyFrame&, const PixWorld&, ChannelProcessMap*)>;

// The count must be set before render is called. Host, key frame, source and map are local, so no
// state in them carries over from the first run to the second.
PixWorld RenderedWith(unsigned workers, int quality, const std::function<void(BaseKeyFrame&)>& settings,
                      const RenderFunction& render) {
  MPSetProcessorsForTesting(workers);
  TapHost host;
  host.quality = quality;
  KeyFrame key(&host);
  settings(key);
  const PixWorld source = SmoothOpaque(kW, kH);
  // Weights run from 0 to 1 in eighths and shift by two columns per row: pixel (3, 2) gets 7 % 9 =
  // 7, so 0.875. A row given its neighbour's weights would therefore differ.
  auto map = MakeWeightMap(kW, kH, [](long x, long y) { return double((x + 2 * y) % 9) / 8.0; });
  PixWorld out = render(host, key, source, map.get());
  MPSetProcessorsForTesting(0);
  return out;
}

// The template argument is fixed here, which lets renderers of unrelated types sit in the same
// table.
template <class R>
RenderFunction RendererOf() {
  return [](TapHost& host, BaseKeyFrame& key, const PixWorld& source, ChannelProcessMap* map) {
    return RenderWith<R>(host, key, source, map);
  };
}

TEST(DistortWorkers, OneAndSixteenGiveTheSamePixels) {
  struct Case {
    const char* name;
    std::function<void(BaseKeyFrame&)> settings;
    RenderFunction render;
  };
  const Case cases[] = {
      {"twirl", [](BaseKeyFrame& k) { Apply(k, TwirlSettings{.angle = 150, .radius = 40, .undistort = 20}); },
       RendererOf<KRVTwirlRenderer>()},
      {"lens", [](BaseKeyFrame& k) { Apply(k, LensSettings{.size = 70, .convergence = -80, .undistort = 10}); },
       RendererOf<LensRenderer>()},
      {"bulge", [](BaseKeyFrame& k) { Apply(k, BulgeSettings{.depth = 60, .height = 40}); },
       RendererOf<KRVBulgeRenderer>()},
      {"split", [](BaseKeyFrame& k) { Apply(k, SplitSettings{.ax = 0.3, .bx = 0.6, .split = 180, .undistort = 10}); },
       RendererOf<SplitFilterNS::SplitRenderer>()},
      {"flo motion", [](BaseKeyFrame& k) { Apply(k, FloSettings{.amount1 = 0.3, .amount2 = -0.4, .antiAlias = 1}); },
       RendererOf<FloMotionRenderer>()},
  };
  for (const Case& c : cases)
    for (int quality : {0, 2}) {
      const PixWorld one = RenderedWith(1, quality, c.settings, c.render);
      const PixWorld sixteen = RenderedWith(16, quality, c.settings, c.render);
      EXPECT_TRUE(SameImages(one, sixteen)) << c.name << " at quality " << quality;
      // Guards the comparison above, which two untouched copies of the source would also pass.
      EXPECT_FALSE(SameImages(one, SmoothOpaque(kW, kH))) << c.name << " changed nothing";
    }
}

}  // namespace
