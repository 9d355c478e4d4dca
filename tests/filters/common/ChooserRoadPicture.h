// The pictures the filters' road tests render through the chooser: a soft-alpha picture with
// fine detail everywhere (and a twin that differs from it only where asked), its pixels at
// this program's depth, and the chooser's chosen pixels read back from its view.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "filters/light/LightFilterTestSupport.h"

namespace chooserroad {

inline testhost::LayerSource Picture(const std::function<bool(int x, int y)>& differs = {}) {
  testhost::LayerSource layer;
  layer.mWidth = lighttest::kW;
  layer.mHeight = lighttest::kH;
  layer.mPixel = [differs](int32_t, int32_t x, int32_t y) {
    if (differs && differs(x, y)) return PF_PixelFloat{1.0f, 1.0f, 0.0f, 1.0f};
    return PF_PixelFloat{0.4f + 0.6f * float((x * 5 + y * 3) % 7) / 6.0f, float((x * 7) % 11) / 10.0f,
                         float(y) / 29.0f, float((x + y) % 2)};
  };
  return layer;
}

inline std::vector<Pix> Pixels(const testhost::LayerSource& layer) { return lighttest::SourcePixels(layer); }

// The chooser's choice as its "chosen pixels" view draws it: 1 chosen, 0 not, -1 on its
// anti-aliased rim.
inline std::vector<int> Chosen(const lighttest::Rendered& view) {
  std::vector<int> chosen;
  for (const Pix& p : view.pixels)
    chosen.push_back(double(p.red) == lighttest::kWhite ? 1 : p.red == BuildTraits::Channel(0) ? 0 : -1);
  return chosen;
}

// The setting of a filter's road tests: a strong effect, "Mix with Original" at `mix` and,
// unless `apply` is negative, the chooser in view `view` over its oval and "Apply
// PixelChooser" at item `apply`.
using RoadSetting = std::function<lighttest::Setting(int apply, double mix, int view)>;

// The oval of the road's chooser, from its view of the chosen pixels.
inline std::vector<int> Oval(uint32_t filterId, const RoadSetting& road, int apply) {
  return Chosen(lighttest::RenderFilter(filterId, road(apply, 0, 2), 0, Picture()));
}

// The effect changes the picture; "Mix with Original" 100 gives the source back (within the
// alpha-aware mix's rounding); the chooser's view is drawn instead of the effect (with the
// chooser after the effect at `postItem`); a stop ends the render with the host's cancel.
inline void ExpectMixViewAndStop(uint32_t filterId, const RoadSetting& road, int postItem) {
  const testhost::LayerSource layer = Picture();
  const std::vector<Pix> source = Pixels(layer);
  const lighttest::Rendered effect = lighttest::RenderFilter(filterId, road(-1, 0, 1), 0, layer);
  EXPECT_GT(centredtest::Largest(effect.pixels, source), 10 * lighttest::kLevel);
  EXPECT_LE(centredtest::Largest(lighttest::RenderFilter(filterId, road(-1, 100, 1), 0, layer).pixels, source),
            lighttest::kLevel);
  const lighttest::Rendered view = lighttest::RenderFilter(filterId, road(postItem, 0, 2), 0, layer);
  EXPECT_EQ(view.err, 0);
  EXPECT_FALSE(lighttest::Same(view.pixels, effect.pixels));
  EXPECT_EQ(lighttest::RenderFilter(filterId, road(-1, 0, 1), 1, layer).err, PF_Interrupt_CANCEL);
}

}  // namespace chooserroad
