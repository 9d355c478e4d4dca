// Pictures of the build's pixels handed to a hosted colour filter, and what it renders.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "ui/ContainerOverlay.h"

namespace colortest {

using Channel = BuildTraits::Channel;

struct Picture {
  int width = 0, height = 0;
  std::vector<Pix> pixels;
  Pix& At(int x, int y) { return pixels[size_t(y * width + x)]; }
};

// A picture from f(x, y), every pixel in the build's type.
inline Picture MakePicture(int width, int height, const std::function<Pix(int, int)>& f) {
  Picture p{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.pixels.push_back(f(x, y));
  return p;
}

// A layer whose pixels are exactly the picture's.
inline testhost::LayerSource LayerOf(const Picture& picture) {
  testhost::LayerSource layer;
  layer.mWidth = picture.width;
  layer.mHeight = picture.height;
  layer.mFill = [picture](int32_t, const PF_LRect& rect, PF_LayerDef& world) {
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      auto* row = reinterpret_cast<Pix*>(static_cast<char*>(world.data) + ptrdiff_t(y - rect.top) * world.rowbytes);
      std::memcpy(row, &picture.pixels[size_t(y * picture.width + rect.left)], size_t(rect.right - rect.left) * sizeof(Pix));
    }
  };
  return layer;
}

inline std::vector<Pix> PixelsOf(const testhost::OwnedWorld& out) {
  std::vector<Pix> pixels;
  const PF_LayerDef& w = out.World();
  for (int y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    pixels.insert(pixels.end(), row, row + w.width);
  }
  return pixels;
}

inline bool Same(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline bool Same32(const Pix32& a, const Pix32& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Records the overlays a filter registers instead of building the widgets.
class RecordingContainer : public ContainerOverlay {
 public:
  struct Call {
    int param;
    Pix32 colour;
    float angle;  // the oval's handle angle, or the dial's offset
    int centre;
    bool dial;
  };
  using ContainerOverlay::ContainerOverlay;
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 at) override {
    EXPECT_EQ(at.x, 0.5f);
    EXPECT_EQ(at.y, 0.5f);
    calls.push_back({param, colour, angle, centre, false});
  }
  void AddXYMasterOverlay(int, int, int, Pix32, float, float, int) override { ADD_FAILURE(); }
  void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius, int centre) override {
    EXPECT_EQ(radius, kRotationRadiusNormal);
    calls.push_back({param, colour, offset, centre, true});
  }
  std::vector<Call> calls;
};

// The overlay widgets the hosted filter registers now, in order.
inline std::vector<RecordingContainer::Call> RegisteredWidgets(filtertest::HostedFilter& hosted) {
  std::vector<RecordingContainer::Call> calls;
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    RecordingContainer container(nullptr, shell);
    shell.RegisterGenericWidgets(nullptr, container);
    calls = container.calls;
  });
  return calls;
}

}  // namespace colortest
