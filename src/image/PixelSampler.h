#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <type_traits>

#include "image/ImageGeometry.h"
#include "image/PixelTraits.h"

// value x 255 / alpha as the 8-bit build un-premultiplies colour: truncated for alpha 2 and
// up, value x 255 for alpha 1, 0 for alpha 0; limited to 255.
constexpr uint8_t DivideByAlpha255(int value, int alpha) {
  int r = alpha >= 2 ? value * 255 / alpha : (alpha == 1 ? value * 255 : 0);
  return static_cast<uint8_t>(r > 255 ? 255 : (r < 0 ? 0 : r));
}

// Reads an image of pixel type P at fractional positions. Positions outside the image are
// transparent (or skipped by the coverage form), never clamped to the edge. The sampler
// caches the geometry; it does not own the pixels.
template <typename P>
class PixelSampler {
 public:
  using Traits = PixelTraits<P>;
  using Channel = typename Traits::Channel;

  PixelSampler() = default;
  // rowBytes may be negative (base is then the top row of a bottom-up image).
  PixelSampler(const void* base, int32_t width, int32_t height, int32_t rowBytes)
      : mWidth(base ? width : 0), mHeight(base ? height : 0), mBase(static_cast<const uint8_t*>(base)),
        mRowBytes(rowBytes) {}

  int32_t Width() const { return mWidth; }
  int32_t Height() const { return mHeight; }

  // The pixel nearest (x, y): h = floor(x + 0.5), v = floor(y + 0.5).
  P PixelNearestNeighbor(float x, float y) const {
    float hx = std::floor(x + 0.5f);
    float vy = std::floor(y + 0.5f);
    if (!(hx >= 0.0f && hx < float(mWidth) && vy >= 0.0f && vy < float(mHeight))) return P::Transparent;
    return *At(int32_t(hx), int32_t(vy));
  }

  // Bilinear with colour weighted by alpha; outside neighbours transparent.
  P Pixel(Fixed24Point p) const {
    Footprint f(p);
    Sums s;
    for (int i = 0; i < 4; ++i) {
      const P* n = At(f.h[i], f.v[i]);
      if (n) s.AddPremultiplied(*n, f.weight[i]);
    }
    return s.FinishPremultiplied();
  }
  P Pixel(float x, float y) const { return Pixel(MakeFixed24Point(x, y)); }

  // Bilinear with colour weighted by alpha, outside neighbours skipped and the result
  // renormalised; coverage receives the weight of the neighbours inside the image.
  P Pixel(Fixed24Point p, float& coverage) const {
    Footprint f(p);
    Sums s;
    int32_t covered = 0;
    coverage = 0.0f;
    float coveredF = 0.0f;
    for (int i = 0; i < 4; ++i) {
      const P* n = At(f.h[i], f.v[i]);
      if (!n) continue;
      s.AddPremultiplied(*n, f.weight[i]);
      covered += f.weight[i];
      coveredF += float(f.weight[i]) * 0.00390625f;
      coverage = coveredF;
    }
    if (covered == 0) {
      coverage = 0.0f;
      return P::Transparent;
    }
    if (!s.Renormalise(covered, coveredF)) coverage = 1.0f;
    return s.FinishPremultiplied();
  }

  // Plain bilinear of all four channels; outside neighbours transparent.
  P PixelNoAlphaPremult(Fixed24Point p) const {
    Footprint f(p);
    Sums s;
    for (int i = 0; i < 4; ++i) {
      const P* n = At(f.h[i], f.v[i]);
      if (n) s.AddPlain(*n, f.weight[i]);
    }
    return s.FinishPlain();
  }
  P PixelNoAlphaPremult(float x, float y) const { return PixelNoAlphaPremult(MakeFixed24Point(x, y)); }

  // Plain bilinear of alpha alone; outside neighbours 0.
  Channel PixelAlphaOnly(Fixed24Point p) const {
    Footprint f(p);
    Sums s;
    for (int i = 0; i < 4; ++i) {
      const P* n = At(f.h[i], f.v[i]);
      if (n) s.AddAlpha(n->alpha, f.weight[i]);
    }
    return s.FinishPlain().alpha;
  }

 private:
  // The four neighbours in order (h, v), (h+1, v), (h, v+1), (h+1, v+1) and their weights
  // in 256ths, which sum to exactly 256.
  struct Footprint {
    int32_t h[4], v[4], weight[4];
    explicit Footprint(Fixed24Point p) {
      int32_t hh = p.h >> 8, vv = p.v >> 8;
      int32_t fx = p.h & 0xFF, fy = p.v & 0xFF;
      int32_t d = (fx * fy) >> 8;
      h[0] = hh; v[0] = vv; weight[0] = 256 - fx - fy + d;
      h[1] = hh + 1; v[1] = vv; weight[1] = fx - d;
      h[2] = hh; v[2] = vv + 1; weight[2] = fy - d;
      h[3] = hh + 1; v[3] = vv + 1; weight[3] = d;
      if (hh == INT32_MAX) h[1] = h[3] = hh;  // no wrap; the neighbour is outside anyway
      if (vv == INT32_MAX) v[2] = v[3] = vv;
    }
  };

  const P* At(int32_t h, int32_t v) const {
    if (h < 0 || h >= mWidth || v < 0 || v >= mHeight) return nullptr;
    return reinterpret_cast<const P*>(mBase + static_cast<std::ptrdiff_t>(v) * mRowBytes) + h;
  }

  struct FloatSums {
    float r = 0, g = 0, b = 0, a = 0;
    void AddPremultiplied(const P& n, int32_t weight) {
      float w = float(weight) * 0.00390625f;
      if (n.alpha < 1.0f) {
        r += (n.alpha * n.red) * w;
        g += (n.alpha * n.green) * w;
        b += (n.alpha * n.blue) * w;
      } else {
        r += n.red * w;
        g += n.green * w;
        b += n.blue * w;
      }
      a += w * n.alpha;
    }
    void AddPlain(const P& n, int32_t weight) {
      float w = float(weight) * 0.00390625f;
      a += w * n.alpha;
      r += w * n.red;
      g += w * n.green;
      b += w * n.blue;
    }
    void AddAlpha(float alpha, int32_t weight) { a += float(weight) * 0.00390625f * alpha; }
    // Divides by the covered weight unless it is 1 within 0.00001; false when it was not.
    bool Renormalise(int32_t, float covered) {
      if (std::fabs(covered - 1.0f) < 0.00001f) return false;
      float inv = 1.0f / covered;
      r *= inv;
      g *= inv;
      b *= inv;
      a *= inv;
      return true;
    }
    P FinishPremultiplied() const {
      if (a == 1.0f) return MakePixel(1.0f, r, g, b);
      if (a >= 1.1754944e-38f) {
        float inv = 1.0f / a;
        return MakePixel(a, r * inv, g * inv, b * inv);
      }
      return P::Transparent;  // a = 0, negative or denormal
    }
    P FinishPlain() const { return MakePixel(a, r, g, b); }
  };

  struct IntegerSums {
    int64_t r = 0, g = 0, b = 0, a = 0;
    int32_t divisor = 0;  // 0: the weights sum to 256
    static constexpr int64_t kFull = Traits::kWhiteLevel;
    static int64_t Premultiply(int64_t c, int64_t alpha) {
      if constexpr (std::is_same_v<P, Pix32>) {
        int64_t x = c * alpha + 128;
        return (x + (x >> 8)) >> 8;
      } else {
        return (c * alpha + 16384) >> 15;
      }
    }
    void AddPremultiplied(const P& n, int32_t weight) {
      if (n.alpha >= kFull) {
        r += int64_t(weight) * n.red;
        g += int64_t(weight) * n.green;
        b += int64_t(weight) * n.blue;
      } else {
        r += int64_t(weight) * Premultiply(n.red, n.alpha);
        g += int64_t(weight) * Premultiply(n.green, n.alpha);
        b += int64_t(weight) * Premultiply(n.blue, n.alpha);
      }
      a += int64_t(weight) * n.alpha;
    }
    void AddPlain(const P& n, int32_t weight) {
      AddAlpha(n.alpha, weight);
      r += int64_t(weight) * n.red;
      g += int64_t(weight) * n.green;
      b += int64_t(weight) * n.blue;
    }
    void AddAlpha(int64_t alpha, int32_t weight) { a += int64_t(weight) * alpha; }
    bool Renormalise(int32_t covered, float) {
      if (covered == 256) return false;
      divisor = covered;
      return true;
    }
    int64_t Round(int64_t sum) const { return divisor ? (sum + divisor / 2) / divisor : (sum + 128) >> 8; }
    static Channel Limit(int64_t v) { return Channel(std::clamp<int64_t>(v, 0, std::numeric_limits<Channel>::max())); }
    P FinishPremultiplied() const {
      int64_t A = Round(a);
      if (A <= 0) return P::Transparent;
      int64_t R = Round(r), G = Round(g), B = Round(b);
      if (A < kFull) {
        if constexpr (std::is_same_v<P, Pix32>) {
          return MakePixel(Channel(A), DivideByAlpha255(int(R), int(A)), DivideByAlpha255(int(G), int(A)),
                           DivideByAlpha255(int(B), int(A)));
        } else {
          auto un = [A](int64_t c) { return Channel(std::min<int64_t>(kFull, (c << 15) / A)); };
          return MakePixel(Channel(A), un(R), un(G), un(B));
        }
      }
      return MakePixel(Limit(A), Limit(R), Limit(G), Limit(B));
    }
    P FinishPlain() const { return MakePixel(Limit(Round(a)), Limit(Round(r)), Limit(Round(g)), Limit(Round(b))); }
  };

  using Sums = std::conditional_t<Traits::kIsInteger, IntegerSums, FloatSums>;

  static P MakePixel(Channel a, Channel r, Channel g, Channel b) {
    P p;
    p.alpha = a;
    p.red = r;
    p.green = g;
    p.blue = b;
    return p;
  }

  int32_t mWidth = 0;
  int32_t mHeight = 0;
  const uint8_t* mBase = nullptr;
  int32_t mRowBytes = 0;
};
