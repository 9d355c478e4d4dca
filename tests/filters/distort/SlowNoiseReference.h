// The slow noise pass worked out directly: for every tile of 32 rows the four streams are seeded
// from the phase, the stream number and the tile, and stepped one draw at a time from the
// tile's first pixel, so no skip is involved; each pixel takes its draws in channel order.
#pragma once

#include <cmath>
#include <cstdint>

#include "filters/distort/slownoise/SlowNoiseParams.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"

namespace slownoisetest {

inline constexpr bool kInteger = BuildTraits::kIsInteger;
inline constexpr float kLevels = float(kBuildWhiteLevel);

struct ReferenceStreams {
  uint32_t s[4];
  float w[4];

  // b and the tile as the generator keys them; b stays small in the tests, so the sum
  // truncates exactly without any wrapping.
  ReferenceStreams(float b, long tile) {
    const float phi = b - std::floor(b);
    for (int k = 0; k < 4; ++k) {
      w[k] = 0.4082483f * (1.0f + std::cos((phi + float(1 - k)) * float(M_PI / 2)));
      s[k] = uint32_t(int64_t(std::trunc(double(b) + k + 100.0 * double(tile))));
    }
  }

  float Next() {
    float q = 0.0f;
    for (int k = 0; k < 4; ++k) {
      s[k] = s[k] * 1103515245u + 12345u;
      const float r = float((s[k] >> 16) & 0x7FFF) / 32767.0f;
      q += w[k] * (kInteger ? r * kLevels - kLevels * 0.5f : r - 0.5f);
    }
    return q;
  }
};

template <typename C>
C Added(C c, float q, float u) {
  if constexpr (kInteger) {
    float v = float(c) + std::floor(q * u + 0.5f);
    v = v < 0.0f ? 0.0f : (v > kLevels ? kLevels : v);
    return C(v);
  } else {
    return c + q * u;
  }
}

// The image with the noise of one pass added (amount already / 50 and scaled, as the snapshot
// holds it).
inline PixWorld ReferenceNoise(const PixWorld& source, float amount, float speed, float time, int channel) {
  const long w = source.GetWidth(), h = source.GetHeight();
  PixWorld out{int(w), int(h)};
  out.Duplicate(source);
  const float b = time * speed * 4.0f;
  for (long tile = 0; tile * 32 < h; ++tile) {
    ReferenceStreams streams(b, tile);
    for (long y = tile * 32; y < std::min(h, tile * 32 + 32); ++y)
      for (long x = 0; x < w; ++x) {
        Pix& p = out.Line(int(y)).pixels[x];
        const float u = kInteger ? float(p.alpha) / kLevels * amount : float(p.alpha) * amount;
        switch (channel) {
          case kSlowNoiseRGBA:
          case kSlowNoiseRGB: {
            const float q1 = streams.Next(), q2 = streams.Next(), q3 = streams.Next();
            if (channel == kSlowNoiseRGBA) p.alpha = Added(p.alpha, streams.Next(), u);
            p.red = Added(p.red, q1, u);
            p.green = Added(p.green, q2, u);
            p.blue = Added(p.blue, q3, u);
            break;
          }
          case kSlowNoiseRGBAMono:
          case kSlowNoiseRGBMono: {
            const float q = streams.Next();
            if (channel == kSlowNoiseRGBAMono) p.alpha = Added(p.alpha, q, u);
            p.red = Added(p.red, q, u);
            p.green = Added(p.green, q, u);
            p.blue = Added(p.blue, q, u);
            break;
          }
          case kSlowNoiseAlpha: p.alpha = Added(p.alpha, streams.Next(), u); break;
          case kSlowNoiseRed: p.red = Added(p.red, streams.Next(), u); break;
          case kSlowNoiseGreen: p.green = Added(p.green, streams.Next(), u); break;
          case kSlowNoiseBlue: p.blue = Added(p.blue, streams.Next(), u); break;
          default: break;
        }
      }
  }
  return out;
}

}  // namespace slownoisetest
