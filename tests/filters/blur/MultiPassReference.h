// A double-precision model of the multi-pass blurs' passes for their tests: images as doubles
// in the build's units, taps read as the renderers read them (bilinear on positions in 256ths
// of a pixel with the sampler's weights, or the nearest pixel, both clamped to the image),
// colour weighted by alpha or summed straight, and the copy pass.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/queue/BankQueue.h"
#include "params/ParamsTestHost.h"

namespace multipasstest {

inline constexpr bool kInteger = BuildTraits::kIsInteger;
inline constexpr double kWhite = double(kBuildWhiteLevel);

// A host with settable quality, downsampling and pixel aspect, optionally without a job queue
// (one block of rows), answering its polls with stop from a given poll on.
class TapHost : public ParamsTestHost {
 public:
  int quality = 2;
  int xNum = 1, yNum = 1;
  unsigned xDen = 1, yDen = 1;
  float pixelAspect = 1.0f;
  bool withQueue = true;
  int stopFrom = -1;
  std::atomic<int> polls{0};  // polled from every worker at once

  int GetQuality() override { return quality; }
  bool GetDownsampleRatios(int* xn, unsigned* xd, int* yn, unsigned* yd) override {
    *xn = xNum;
    *xd = xDen;
    *yn = yNum;
    *yd = yDen;
    return true;
  }
  float GetPixelAspect() override { return pixelAspect; }
  BankQueue* GetBankQueue() override { return withQueue ? ParamsTestHost::GetBankQueue() : nullptr; }
  bool ProgressReport(int done, int total, bool fromJob) override {
    if (!fromJob || done != 0 || total != 0) return false;
    return polls++ >= stopFrom && stopFrom >= 0;
  }
};

// alpha, red, green, blue
using Px = std::array<double, 4>;

struct Image {
  long w = 0, h = 0;
  std::vector<Px> p;
  Image(long width, long height) : w(width), h(height), p(size_t(width * height)) {}
  Px& at(long x, long y) { return p[size_t(y * w + x)]; }
  const Px& at(long x, long y) const { return p[size_t(y * w + x)]; }
};

// The three pixels the hand-worked one-pass cases read (alpha, red, green, blue in 8-bit units):
// opaque, half covered and transparent.
inline constexpr Px kPinnedPixels[3] = {{255, 200, 100, 0}, {128, 255, 64, 10}, {0, 50, 60, 70}};

// Writes kPinnedPixels to row y from column x on. The 16-bit build takes alpha 255 as white and
// scales the other levels by 128.
inline void PutPinnedPixels(PixWorld& world, long x, long y) {
  auto level = [](double v, bool alpha) {
    if constexpr (BuildTraits::kWhiteLevel == 255) return BuildTraits::Channel(v);
    else if constexpr (kInteger) return BuildTraits::Channel(alpha ? (v == 255 ? 32768 : v * 128) : v * 128);
    else return float(v / 255.0);
  };
  for (long k = 0; k < 3; ++k) {
    Pix& p = world.Line(int(y)).pixels[x + k];
    p.alpha = level(kPinnedPixels[k][0], true);
    p.red = level(kPinnedPixels[k][1], false);
    p.green = level(kPinnedPixels[k][2], false);
    p.blue = level(kPinnedPixels[k][3], false);
  }
}

// An image of the build's depth from f(x, y) in 0..1 units (integers rounded to levels).
inline PixWorld MakeWorld(long w, long h, const std::function<Px(long, long)>& f) {
  PixWorld world{int(w), int(h)};
  for (long y = 0; y < h; ++y) {
    Pix* row = world.Line(int(y)).pixels;
    for (long x = 0; x < w; ++x) {
      const Px v = f(x, y);
      auto level = [](double u) {
        if constexpr (kInteger) return BuildTraits::Channel(std::lround(std::clamp(u, 0.0, 1.0) * kWhite));
        else return float(u);
      };
      row[x].alpha = level(v[0]);
      row[x].red = level(v[1]);
      row[x].green = level(v[2]);
      row[x].blue = level(v[3]);
    }
  }
  return world;
}

inline Image Read(const PixWorld& world) {
  Image image(world.GetWidth(), world.GetHeight());
  for (long y = 0; y < image.h; ++y) {
    const Pix* row = world.Line(int(y)).pixels;
    for (long x = 0; x < image.w; ++x) image.at(x, y) = {double(row[x].alpha), double(row[x].red), double(row[x].green), double(row[x].blue)};
  }
  return image;
}

// A smooth test picture with partly transparent areas: gradients and slow waves, so a tap's
// position rounding the other way moves a sample very little.
inline Px Smooth(long x, long y, long w, long h) {
  const double u = double(x) / double(w), v = double(y) / double(h);
  return {0.55 + 0.45 * std::sin(3.0 * u + 2.0 * v), 0.5 + 0.4 * std::cos(4.0 * u), 0.2 + 0.7 * v, 0.5 + 0.4 * std::sin(5.0 * v - u)};
}

// What one tap adds to the sums: (alpha, colour) weighted by alpha for premultiplied reads,
// the plain channels otherwise.
inline Px TapValue(const Image& in, double x, double y, bool bilinear, bool premultiplied) {
  if (!bilinear) {
    auto nearest = [](double v, long size) { return std::clamp<long>(long(std::max(v + 0.5, 0.0)), 0, size - 1); };
    const Px& p = in.at(nearest(x, in.w), nearest(y, in.h));
    if (!premultiplied) return p;
    return {p[0], p[0] * p[1] / kWhite, p[0] * p[2] / kWhite, p[0] * p[3] / kWhite};
  }
  x = std::clamp(x, 0.0, std::max(double(in.w) - 1.001, 0.0));
  y = std::clamp(y, 0.0, std::max(double(in.h) - 1.001, 0.0));
  const long fixedX = long(x * 256.0), fixedY = long(y * 256.0);
  const long h0 = fixedX >> 8, v0 = fixedY >> 8, fx = fixedX & 0xFF, fy = fixedY & 0xFF, d = (fx * fy) >> 8;
  const long hs[4] = {h0, h0 + 1, h0, h0 + 1}, vs[4] = {v0, v0, v0 + 1, v0 + 1};
  const double weights[4] = {double(256 - fx - fy + d) / 256.0, double(fx - d) / 256.0, double(fy - d) / 256.0, double(d) / 256.0};
  Px sum{};
  for (int i = 0; i < 4; ++i) {
    if (weights[i] == 0.0) continue;
    const Px& p = in.at(std::min(hs[i], in.w - 1), std::min(vs[i], in.h - 1));
    const double m = premultiplied ? std::min(p[0] / kWhite, 1.0) : 1.0;
    sum[0] += weights[i] * p[0];
    for (int c = 1; c < 4; ++c) sum[c] += weights[i] * m * p[c];
  }
  if (premultiplied && !(sum[0] >= FLT_MIN)) return {};
  return sum;
}

inline Px Finish(const Px& s, bool premultiplied) {
  if (premultiplied) {
    const double k = std::min(s[0], kWhite);
    if (!(k >= (kInteger ? 1.0 : FLT_MIN))) return {};
    return {k, s[1] / k * kWhite, s[2] / k * kWhite, s[3] / k * kWhite};
  }
  if constexpr (kInteger) {
    auto limit = [](double v) { return std::clamp(v, 0.0, kWhite); };
    return {limit(s[0]), limit(s[1]), limit(s[2]), limit(s[3])};
  }
  return {std::clamp(s[0], 0.0, kWhite), s[1], s[2], s[3]};
}

// One pass: the taps of pixel (x, y) from position(x, y, i) with weights w.
inline Image Pass(const Image& in, const std::vector<double>& weights, bool bilinear, bool premultiplied,
                  const std::function<std::array<double, 2>(long, long, int)>& position) {
  Image out(in.w, in.h);
  for (long y = 0; y < in.h; ++y)
    for (long x = 0; x < in.w; ++x) {
      Px s{};
      for (size_t i = 0; i < weights.size(); ++i) {
        const auto [px, py] = position(x, y, int(i));
        const Px t = TapValue(in, px, py, bilinear, premultiplied);
        for (int c = 0; c < 4; ++c) s[c] += weights[i] * t[c];
      }
      out.at(x, y) = Finish(s, premultiplied);
    }
  return out;
}

inline Image CopyPass(const Image& in, double g) {
  Image out(in.w, in.h);
  for (size_t i = 0; i < in.p.size(); ++i) {
    const Px& p = in.p[i];
    out.p[i] = {std::clamp(g * p[0], 0.0, kWhite), g * p[1], g * p[2], g * p[3]};
  }
  return out;
}

// Every channel of every pixel within tolerance (build units); reports the first few misses.
// `premultiplied` compares colour times alpha, where the integer builds' rounding stays small
// instead of growing by white / alpha when colour is divided out.
inline void ExpectNear(const PixWorld& got, const Image& want, double tolerance, const std::string& what,
                       bool premultiplied = false) {
  const Image have = Read(got);
  ASSERT_EQ(have.w, want.w);
  ASSERT_EQ(have.h, want.h);
  int reported = 0;
  double worst = 0.0;
  for (size_t i = 0; i < want.p.size(); ++i)
    for (int c = 0; c < 4; ++c) {
      auto value = [&](const Px& p) { return premultiplied && c > 0 ? p[size_t(c)] * p[0] / kWhite : p[size_t(c)]; };
      const double h = value(have.p[i]), w = value(want.p[i]);
      const double d = std::fabs(h - w);
      worst = std::max(worst, d);
      if (!(d <= tolerance) && reported++ < 3)
        ADD_FAILURE() << what << ": channel " << c << " at (" << long(i) % want.w << ", " << long(i) / want.w << ") is "
                      << h << ", expected " << w;
    }
  if (reported > 0) ADD_FAILURE() << what << ": largest difference " << worst;
}

inline bool SamePixels(const PixWorld& a, const PixWorld& b) {
  const Image x = Read(a), y = Read(b);
  return x.w == y.w && x.h == y.h && x.p == y.p;
}

}  // namespace multipasstest
