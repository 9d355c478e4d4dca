// Small lights for the ball's light-driven shading: a built-in light whose 8-bit bubble form
// follows the integer lighting steps, and a host light with simple, checkable terms.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "lighting/AELights.h"
#include "lighting/KRVLight.h"

namespace drawtest {

// A built-in light; its bubble form works in 15-bit fixed point from the 8-bit forms of its
// settings and records every call.
class TestLight : public KRVLight {
 public:
  struct Call {
    Vector3 normal, lightDir;
    Pix32 colour;
    float intensity;
  };
  std::vector<Call> calls;

  Pix32 CalcLightingBubble(const Vector3& n, const Vector3& l, Pix32 colour, float intensity) override {
    calls.push_back({n, l, colour, intensity});
    mNoiseState = mNoiseState * 1103515245u + 12345u;
    const double h = double((mNoiseState >> 16) & 0x7fffu) * mParams.noiseAmplitude;
    const int64_t ambient = int64_t(mParams.ambient * 32768.0f), metallic = int64_t(mParams.metallicMix * 256.0f);
    const int64_t lc[3] = {Byte(mParams.red), Byte(mParams.green), Byte(mParams.blue)};
    const int64_t ch[3] = {colour.red, colour.green, colour.blue};
    const int64_t limit = 255 * 32768;
    auto product = [](int64_t c, int64_t v) { return ((c * v + 128) + ((c * v + 128) >> 8)) >> 8; };
    auto metal = [&](int64_t v) { return v + (((255 - v) * metallic) >> 8); };
    int64_t sum[3];
    for (int c = 0; c < 3; ++c) sum[c] = int64_t(double(ch[c]) * (double(ambient) + 32768.0 * h));
    int alpha = colour.alpha;
    auto side = [&](const Vector3& nn, double weight, bool first) {
      const double d = nn.x * l.x + nn.y * l.y + nn.z * l.z;
      double diffuse = 0, highlight = 0;
      if (d >= 0) {
        diffuse = d * weight;
        if (mParams.specular != 0) {
          const Vector3 r{float(2 * d * nn.x - l.x), float(2 * d * nn.y - l.y), float(2 * d * nn.z - l.z)};
          highlight = Spec(r.x * mParams.view.x + r.y * mParams.view.y + r.z * mParams.view.z) * weight;
        }
      }
      const int64_t f = int64_t((diffuse * mParams.diffuse * intensity + h) * 32768.0);
      for (int c = 0; c < 3; ++c) {
        if (!first) sum[c] = std::min(limit, sum[c]);
        sum[c] = std::min(limit, product(lc[c], ch[c]) * f + sum[c]);
      }
      if (highlight > 0) {
        const int64_t s = int64_t((highlight * mParams.specular * intensity + h) * 32768.0);
        for (int c = 0; c < 3; ++c) sum[c] += product(lc[c], metal(ch[c])) * s;
        alpha = std::max<int>(alpha, int(std::min<int64_t>(255, (255 * s) >> 15)));
      }
    };
    side(n, 1.0, true);
    side(Vector3{-n.x, -n.y, n.z}, 0.5, false);
    Pix32 out = colour;
    out.alpha = uint8_t(alpha);
    out.red = uint8_t(std::min<int64_t>(255, sum[0] >> 15));
    out.green = uint8_t(std::min<int64_t>(255, sum[1] >> 15));
    out.blue = uint8_t(std::min<int64_t>(255, sum[2] >> 15));
    return out;
  }

 private:
  static int64_t Byte(float v) { return int64_t(v * 255.0f + 0.5f); }
  // The table in its 8-bit layout: start, index scale and largest offset at 0, 2 and 3.
  double Spec(double x) const {
    std::vector<double> t = {mSpecular.cutOff, 0, mSpecular.scale, mSpecular.range};
    t.insert(t.end(), mSpecular.entries.begin(), mSpecular.entries.end());
    if (x < 0 || x <= t[0]) return 0;
    const double u = std::min(x - t[0], t[3]) * t[2];
    const size_t i = size_t(u);
    if (4 + i + 1 >= t.size()) return t.back();
    return t[4 + i] + (t[5 + i] - t[4 + i]) * (u - double(i));
  }
};

// A host light: red and blue are the surface's times k, green k·(1 + nx)/2, the specular highlight·(1 +
// nx)/2, so the front and back normals give different terms. Records where it lit.
class TestHostLight : public AELightKRV {
 public:
  TestHostLight(float k, float highlight) : k(k), highlight(highlight) {}
  float k, highlight;
  mutable std::vector<std::pair<int, int>> at;

  void RenderLight(OpaquePixFloat& out, OpaquePixFloat surface, const Vector3& n, int x, int y,
                   float& specular) const override {
    at.emplace_back(x, y);
    out = {surface.red * k, k * (1 + n.x) / 2, surface.blue * k};
    specular = highlight * (1 + n.x) / 2;
  }
};

}  // namespace drawtest
