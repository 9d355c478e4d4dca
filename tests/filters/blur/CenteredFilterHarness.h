// Helpers for the hosted tests of the blurs about a centre: the handles a filter registers, a
// striped picture and a render of it with parameters set by identifier, and pixel distances.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "shell/FilterShell.h"
#include "image/BuildPixel.h"
#include "ui/ContainerOverlay.h"

namespace centredtest {

// Records the one-parameter handles and the dials a filter registers.
class RecordingContainer : public ContainerOverlay {
 public:
  struct Call {
    bool dial;
    int param, centre;
    Pix32 colour;
    float angle;
  };
  using ContainerOverlay::ContainerOverlay;
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2) override {
    calls.push_back({false, param, centre, colour, angle});
  }
  void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius, int centre) override {
    calls.push_back({true, param, centre, colour, offset});
  }
  std::vector<Call> calls;
};

inline std::vector<RecordingContainer::Call> Widgets(filtertest::HostedFilter& hosted) {
  std::vector<RecordingContainer::Call> calls;
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    RecordingContainer container(nullptr, shell);
    shell.RegisterGenericWidgets(nullptr, container);
    calls = container.calls;
  });
  return calls;
}

inline bool SameColour(Pix32 a, Pix32 b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Opaque stripes in both directions: spinning, zooming and smearing all change them.
inline testhost::LayerSource Stripes(int width, int height) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x % 6) / 5.0f, float(y % 5) / 4.0f, float((x + y) % 7) / 6.0f};
  };
  return layer;
}

// One render of `layer` after `set` has set the parameters; the output's pixels, rows top first.
inline std::vector<Pix> RenderPixels(uint32_t filterId, const testhost::LayerSource& layer,
                                     const std::function<void(filtertest::HostedFilter&)>& set) {
  filtertest::HostedFilter hosted(filterId);
  hosted.BindSource(layer);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.Render(out), 0);
  std::vector<Pix> pixels;
  const PF_LayerDef& w = out.World();
  for (int y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    pixels.insert(pixels.end(), row, row + w.width);
  }
  out.Release();
  hosted.Finish();
  return pixels;
}

inline double Distance(const Pix& a, const Pix& b) {
  return std::max({std::fabs(double(a.alpha) - double(b.alpha)), std::fabs(double(a.red) - double(b.red)),
                   std::fabs(double(a.green) - double(b.green)), std::fabs(double(a.blue) - double(b.blue))});
}

inline double Largest(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  EXPECT_EQ(a.size(), b.size());
  double worst = 0.0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, Distance(a[i], b[i]));
  return worst;
}

}  // namespace centredtest
