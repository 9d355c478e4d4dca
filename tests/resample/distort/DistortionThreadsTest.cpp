/*
 * Draws one random image through a rippling map twice per mode, at processor counts 1 and 16, and
 * demands matching pixels plus enough change from the source that two plain copies cannot pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../../image/queue/QueueTestSupport.h"
#include "../PolygonTestSupport.h"
#include "DistortTestSupport.h"
#include "resample/distort/DistortionProcess.h"

using namespace distorttest;
using namespace resampletest;

namespace {

Fixed24Point Ripple(int r, int c) {
  // Row comes first, then column; along row 0 the columns run from -2.5 to 161.4, past both sides
  // of the 150-pixel-wide source.
  return ToFixed(r * 0.9 + 3.0 * std::sin(c * 0.21), c * 1.1 - 5.0 + 2.5 * std::cos(r * 0.17));
}

// Every mode renders the same pixels on one processor and on the sixteen workers of the job
// queue, with pinning and a chooser preparing the map first.
TEST(DistortionProcess, OneAndSixteenProcessorsRenderAlike) {
  const int width = 150, height = 170;
  PixWorld source(width, height);
  FillRandom(source, 19);
  struct Mode {
    bool area;
    int quality;
    bool alphaOnly;
    PinMode pin;
  };
  // With area off, quality 1 mixes four neighbours and quality 2 takes the nearest pixel.
  const Mode modes[] = {{true, 2, false, kPinAllEdges}, {true, 2, true, kPinLeftEdge}, {false, 1, false, kPinNothing},
                        {false, 2, true, kPinCentreLines}};
  auto render = [&](const Mode& mode, unsigned long processors) {
    ProcessorScope scope(processors);
    ScriptedHost host;
    PixWorld dest(width, height);
    FillWith(dest, polygontest::Marker());
    // Pinning and the chooser alter the map, so each render starts from a new one.
    auto map = MakeMap(width, height, Ripple);
    map->SetLineBounds(40, 10, 120);
    // The values wrap at 1, so x + y = 150 gives 0.5.
    TableChooser chooser(width, height, false, [](int y, int x) { return std::fmod(0.01 * (x + y), 1.0); });
    DistortionChooser* choosers[1] = {&chooser};
    DistortionProcess process(&host, dest, source, map.get(), mode.quality, mode.area, mode.pin, choosers, 1, 0.2f,
                              nullptr, mode.alphaOnly);
    EXPECT_FALSE(process.Process());
    return dest;
  };
  for (const Mode& mode : modes) {
    const PixWorld one = render(mode, 1), many = render(mode, 16);
    int drawn = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        ASSERT_TRUE(Same(At(one, x, y), At(many, x, y))) << mode.area << mode.quality << " at " << x << "," << y;
        drawn += !Same(At(one, x, y), At(source, x, y));
      }
    // About a fifth of the 25500 pixels must differ from the source.
    EXPECT_GT(drawn, 5000);
  }
}

}  // namespace
