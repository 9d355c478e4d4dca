#include "shell/render/RenderTestFilter.h"

#include <cmath>

#include "shell/registry/AERegistry.h"

namespace rendertest {

RenderKnobs& RenderKnob() {
  static RenderKnobs knobs;
  return knobs;
}

namespace {
FilterShell* Create() { return new RenderTestFilter; }
}  // namespace

void RegisterRenderTestFilters() {
  AERegistry::RegisterFilter(kRenderTestId, &Create, nullptr);
  AERegistry::RegisterFilter(kNestedTestId, &Create, nullptr);
}

PF_PixelFloat LayerColour(int32_t time, int32_t x, int32_t y) {
  return PF_PixelFloat{1.0f, static_cast<float>(x % 5) / 4.0f, static_cast<float>(y % 3) / 2.0f,
                       static_cast<float>(time % 2) * 0.5f + 0.25f};
}

testhost::LayerSource GradientLayer(int32_t width, int32_t height) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = &LayerColour;
  return layer;
}

PF_PixelFloat Rendered(const PF_PixelFloat& c) { return PF_PixelFloat{c.alpha, c.blue, 1.0f - c.green, c.red}; }

PF_PixelFloat ReadPixel(const PF_LayerDef& world, int32_t x, int32_t y) {
  const auto* row = static_cast<const uint8_t*>(world.data) + static_cast<size_t>(y) * world.rowbytes;
  switch (world.pixel_format) {
    case PF_PixelFormat_ARGB32: {
      const uint8_t* p = row + x * 4;
      return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    case PF_PixelFormat_ARGB64: {
      const auto* p = reinterpret_cast<const uint16_t*>(row) + x * 4;
      return {p[0] / 32768.0f, p[1] / 32768.0f, p[2] / 32768.0f, p[3] / 32768.0f};
    }
    default: return reinterpret_cast<const PF_PixelFloat*>(row)[x];
  }
}

void FillJunk(PF_LayerDef& world) {
  const size_t bytes = static_cast<size_t>(PF_PixelFormatBytes(world.pixel_format));
  for (int32_t y = 0; y < world.height; ++y) {
    auto* row = static_cast<uint8_t*>(world.data) + static_cast<size_t>(y) * world.rowbytes;
    for (size_t i = 0; i < world.width * bytes; ++i) row[i] = static_cast<uint8_t>(0x35 + (i % 7));
  }
}

double Tolerance(const PF_LayerDef& world) {
  switch (world.pixel_format) {
    case PF_PixelFormat_ARGB32: return 1.01 / 255.0;
    case PF_PixelFormat_ARGB64: return 1.01 / 32768.0;
    default: return 1e-6;
  }
}

}  // namespace rendertest
