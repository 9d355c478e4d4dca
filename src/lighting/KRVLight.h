// The suite's built-in surface light as the drawing code reads it: its settings, its noise
// generator and its specular table. The lighting subsystem owns the light and fills these.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/pixels/PixelTypes.h"
#include "platform/math/Geometry.h"

struct KRVLightParams {
  bool on = false;
  float ambient = 0.0f;
  float diffuse = 0.0f;      // already times the light's intensity
  float specular = 0.0f;     // already times the light's intensity
  float metallicMix = 1.0f;  // 1 - metallic
  float red = 1.0f, green = 1.0f, blue = 1.0f;
  float noiseAmplitude = 0.0f;
  int type = 0;                         // 0 distant, otherwise point
  Vector3 direction{0.0f, 0.0f, 1.0f};  // unit direction of a distant light
  Vector3 position{};                   // a point light's position in layer units, z its depth
  Vector3 view{0.0f, 0.0f, 1.0f};
};

// Highlight strength by reflection cosine: 0 at or below the cut-off, above it the entries
// interpolated at min(value - cut-off, range) · scale.
struct KRVSpecularTable {
  float cutOff = 1.0f, scale = 0.0f, range = 0.0f;
  std::vector<float> entries;

  float At(float value) const {
    if (!(value > cutOff) || entries.empty()) return 0.0f;
    const float u = std::fmin(value - cutOff, range) * scale;
    if (!(u > 0.0f)) return entries.front();
    const size_t last = entries.size() - 1;
    const size_t i = u >= float(last) ? last : size_t(u);
    if (i >= last) return entries[last];
    return entries[i] + (entries[i + 1] - entries[i]) * (u - float(i));
  }
};

class KRVLight {
 public:
  virtual ~KRVLight() = default;

  // The light's noise for one shaded pixel; steps the 32-bit state once.
  float NextNoise() {
    mNoiseState = mNoiseState * 1103515245u + 12345u;
    return float((mNoiseState >> 16) & 0x7fffu) * mParams.noiseAmplitude;
  }

  // The 8-bit build's two-sided lighting of one bubble pixel: the colour lit from lightDir at the
  // given intensity; steps the noise state once per call.
  virtual Pix32 CalcLightingBubble(const Vector3& normal, const Vector3& lightDir, Pix32 colour, float intensity) = 0;

  KRVLightParams mParams;
  uint32_t mNoiseState = 0;
  KRVSpecularTable mSpecular;
};
