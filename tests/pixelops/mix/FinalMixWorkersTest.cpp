// The final mixes run in strips of rows on the job queue: sixteen workers give the same
// pixels, bit for bit, as one.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "compat/Multiprocessing.h"
#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

constexpr int kW = 213, kH = 97;

// The engine is seeded on each call, so one seed gives the same picture every time. The runs with
// one and with sixteen workers therefore start from equal pixels.
PixWorld RandomWorld(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  PixWorld world(kW, kH);
  for (int y = 0; y < kH; ++y) {
    Pix* row = world.Line(y).pixels;
    // A few clear and opaque pixels among the partly covered ones.
    for (int x = 0; x < kW; ++x) {
      // The test for 17 comes first, so column 0, which both numbers divide, is clear. Columns 17
      // and 34 are clear too, while 13 and 26 are opaque.
      const double a = x % 17 == 0 ? 0.0 : x % 13 == 0 ? 1.0 : unit(random);
      row[x] = MakePix<Pix>(a, unit(random), unit(random), unit(random));
    }
  }
  return world;
}

std::vector<Pix> Pixels(const PixWorld& world) {
  std::vector<Pix> out;
  for (int y = 0; y < world.GetHeight(); ++y) out.insert(out.end(), world.Line(y).pixels, world.Line(y).pixels + kW);
  return out;
}

bool Same(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  // The sizes are compared first, since memcmp reads a.size() pixels from both vectors.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

// The mix's result with the given worker count.
std::vector<Pix> MixedWith(int workers, const std::function<void(const PixWorld&, const PixWorld&)>& mix) {
  MPSetProcessorsForTesting(workers);
  const PixWorld source = RandomWorld(1);
  // The mix reads this picture and also writes into it, so each run needs a fresh one; a shared
  // one would start the second run from mixed pixels.
  PixWorld result = RandomWorld(2);
  mix(source, result);
  MPSetProcessorsForTesting(0);
  return Pixels(result);
}

void ExpectSameOnOneAndSixteen(const char* what, const std::function<void(const PixWorld&, const PixWorld&)>& mix) {
  const std::vector<Pix> one = MixedWith(1, mix), sixteen = MixedWith(16, mix);
  EXPECT_TRUE(Same(one, sixteen)) << what;
  // Two untouched results would also be equal, so the output must differ from seed 2, the result
  // as it was before mixing.
  EXPECT_FALSE(Same(one, Pixels(RandomWorld(2)))) << what << " changed nothing";
}

TEST(FinalMixWorkers, SixteenWorkersMixAsOne) {
  for (float amount : {64.0f, 200.0f}) {
    SCOPED_TRACE(amount);
    ExpectSameOnOneAndSixteen("alpha aware", [amount](const PixWorld& s, const PixWorld& d) {
      MixPixMapsAlphaAware(s, d, amount);
    });
    ExpectSameOnOneAndSixteen("straight", [amount](const PixWorld& s, const PixWorld& d) {
      MixPixMapsNoComposite(s, d, amount);
    });
    ExpectSameOnOneAndSixteen("weight map, alpha aware", [amount](const PixWorld& s, const PixWorld& d) {
      // The map takes rows before columns, while PixWorld takes width before height.
      ChannelProcessMap map(kH, kW, false, true);
      map.MakeChannelMap(RandomWorld(3), kMapChannelRed);
      map.MixPixMapsAlphaAware(s, d, amount);
    });
  }
}

}  // namespace
