// A spot light with every buffer made is destroyed whole, leaving the maps its caller attached;
// and pixels and light values beyond any picture's range (not a number, infinite, far above
// full light) render without faults in every pass and every applier (run under the sanitizers).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "SpotLightRenderFixture.h"
#include "pixelops/processmap/ProcessMap.h"

namespace {

using namespace spotrender;

TEST(SpotLightLifetime, DestroyingALightWithEveryBufferFreesItAndKeepsTheMaps) {
  // Both maps are declared outside the loop, so two lights in turn borrow the same pair and each
  // map outlives the light it was attached to.
  ProcessMap lightMap(kHeight, kWidth, false, false), renderMap(kHeight, kWidth, false, false);
  // The initialisers are positional: the second case's last two zeros are the bias and the
  // quality, so it runs at quality 0, while the first stops at the mix and keeps quality 2.
  for (const Case& c : {Case{"gel colours, edge map, second layer", 1, true, 1, false, 50, 0, 3, 256},
                        Case{"gel light at best quality", 3, false, 2, true, 100, 0, 3, 256, 0, 0}}) {
    auto frame = std::make_unique<Frame>(c);
    SpotLight& light = frame->Light();
    // Task data is set up for every task index, however many workers the passes use, so the
    // destructor has the full set to release.
    for (int task = 0; task < SpotLight::kTasks; ++task) light.InitTaskData(task);
    light.SetLightMap(&lightMap);
    light.SetRenderMap(&renderMap);
    frame->Render(1);
    frame->Render(2);
    // The frame sits on the heap so that the light dies here, before the writes below. Had the
    // light freed a map, those writes would touch released memory, which the sanitizers report.
    frame.reset();
    // Still the caller's.
    lightMap.Fill(MapCell(1));
    renderMap.SetLine(MapCell(2), kHeight - 1);
    EXPECT_EQ(renderMap.Row(kHeight - 1)[0], MapCell(2)) << c.name;
  }
}

// Channel values no picture holds: not a number and infinities in the float build, the top
// of the channel (above white) in the 16-bit build.
Pix Wild(int x, int y) {
  Pix p;
  if constexpr (kInteger) {
    const auto top = std::numeric_limits<BuildTraits::Channel>::max();
    p.alpha = (x + y) % 3 == 0 ? top : BuildTraits::Channel(x % 200);
    p.red = top, p.green = BuildTraits::Channel(y), p.blue = (x % 5 == 0) ? top : 0;
  } else {
    // Eight values, picked below by an index modulo 8. The x multipliers are all odd, so any eight
    // neighbours in a row take every value in each channel; pixel (1, 0) has infinite alpha, 3e38
    // red and zero blue.
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 3e38f, -2.0f, 0.5f, 1.0f, 0.0f};
    p.alpha = values[(x + 2 * y) % 8];
    p.red = values[(3 * x + y) % 8];
    p.green = values[(x + 5 * y) % 8];
    p.blue = values[(7 * x + 3 * y) % 8];
  }
  return p;
}

TEST(SpotLightLifetime, WildPixelsRenderInEveryPass) {
  const std::vector<Case> cases = {
      {"cone, second layer, edge light", 0, true, 1, true, 50, 30, 12, 128},
      {"gel colours", 1, false, 0, false, 0, 0, 8, 256},
      {"matte colours", 2, true, 0, true, 100, 30, 17, 200},
      {"matte light", 4, false, 2, false, 100, 0, 20, 256},
      {"default path", 0, false, 0, true, 100, 0, 9, 256},
      {"alpha mode", 0, false, 0, false, 100, 0, 22, 256},
  };
  for (const Case& c : cases) {
    Frame frame(c);
    Fill(frame.GetScene().mSource, Wild);
    // Swapping the coordinates keeps the gel from repeating the source: in the float build pixel
    // (1, 0) has alpha +infinity in the source and -infinity in the gel.
    Fill(frame.GetScene().mGel, [](int x, int y) { return Wild(y, x); });
    frame.Render(2);
    // The map is declared after the frame and so is destroyed before it. The light's destructor
    // must therefore not touch an attached map.
    ProcessMap map(kHeight, kWidth, false, false);
    frame.Light().SetLightMap(&map);
    frame.Light().SetRenderMap(&map);
    frame.Render(1);
    frame.Render(3);
  }
}

TEST(SpotLightLifetime, WildLightValuesInEveryApplierAndMode) {
  Scene scene(32, 32);
  std::vector<Pix> src, layer, colors;
  for (int i = 0; i < 16; ++i) {
    src.push_back(Wild(i, 1));
    layer.push_back(Wild(2, i));
    colors.push_back(Wild(i, i));
  }
#if defined(KRV_BUILD_FLOAT)
  const std::vector<Value> wild = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(), 1e30f, -5.0f, 3.0f};
#else
  const std::vector<Value> wild = {Value(~0u), Value(1u << 31), Value(kFullLight * 3), 0};
#endif
  // The range runs one past both ends: -1, 0 and 23 are neither blend modes 1 to 20 nor alpha
  // modes 21 and 22.
  for (int mode = -1; mode <= 23; ++mode) {
    LightApplyDataBlock p = Apply();
    p.mMode = mode;
    p.mMix = 100;
    p.mAmbient = 40;
    p.mAmbientCut = 50;
    auto light = scene.Make(Spot(), p);
    std::vector<Pix> dst(16);
    auto values = [&] {
      std::vector<Value> l(16);
      // The light values repeat with a different period from the pixels. In the float build that
      // is six against eight, so the 16 entries pair light and source alpha in 16 different ways.
      for (size_t i = 0; i < l.size(); ++i) l[i] = wild[i % wild.size()];
      return l;
    };
    std::vector<Value> l = values();
    light->ApplyLightColorDefault(src.data(), src.data() + 16, dst.data(), l.data());
    light->ApplyLightColorGeneral(src.data(), src.data() + 16, dst.data(), l.data());
    light->ApplyLightColorSecondLayer(layer.data(), src.data(), src.data() + 16, dst.data(), l.data());
    light->ApplyLightFromPixels(src.data(), src.data() + 16, dst.data(), l.data(), colors.data());
    // Refilled so that nothing the calls above may have left in the values carries over to the
    // remaining ones.
    l = values();
    light->ApplyLightFromPixelsSecondLayer(layer.data(), src.data(), src.data() + 16, dst.data(), l.data(),
                                           colors.data());
    SpotLight::AlphaFromLight(dst.data(), l.data(), 16);
    light->RenderOutsideSpanGeneral(src.data(), dst.data(), 16, true);
  }
}

}  // namespace
