// Brute-force references for the MinMax renderer: the extreme of each rectangular window by
// direct loops (edges repeating the nearest pixel), on the levels the build's histograms keep,
// and the renderer driven on a bare key frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "filters/image/minmax/MinMaxParamIDs.h"
#include "filters/image/minmax/MinMaxRenderer.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamsTestHost.h"

namespace minmaxtest {

using namespace MinMaxFilterNS;
using Level = BuildTraits::Channel;
inline constexpr bool kFloat = !BuildTraits::kIsInteger;
inline constexpr bool k8Bit = BuildTraits::kWhiteLevel == 255;

// A host with a settable job queue and answers to the renderer's polls.
class MinMaxHost : public ParamsTestHost {
 public:
  bool withQueue = true;
  BankQueue* GetBankQueue() override { return withQueue ? ParamsTestHost::GetBankQueue() : nullptr; }
  bool ProgressReport(int, int, bool) override { return false; }
};

// Channel k of a pixel: 0 alpha, 1 red, 2 green, 3 blue.
inline Level& At(Pix& p, int k) { return k == 0 ? p.alpha : k == 1 ? p.red : k == 2 ? p.green : p.blue; }
inline Level At(const Pix& p, int k) { return k == 0 ? p.alpha : k == 1 ? p.red : k == 2 ? p.green : p.blue; }

// Whether "Level" item c filters channel k (0 alpha, 1 red, 2 green, 3 blue).
inline bool Filters(int c, int k) {
  static const bool kTable[6][4] = {
      {false, true, true, true}, {true, true, true, true}, {false, true, false, false},
      {false, false, true, false}, {false, false, false, true}, {true, false, false, false}};
  return c >= 0 && c < 6 && kTable[c][k];
}

// The level the histograms keep of a value: 1/4096 steps held to 0 .. 4111/4096 (NaN as 0) in
// float, bytes in 8-bit, multiples of 8 up to 4111 x 8 in 16-bit.
inline Level Kept(Level v) {
  if constexpr (kFloat) {
    if (!(v * 4096.0f + 0.5f > 0.0f)) return 0.0f;
    return float(std::min(std::floor(double(v) * 4096.0 + 0.5), 4111.0) / 4096.0);
  } else if constexpr (k8Bit) {
    return v;
  } else {
    return Level(std::min(int(v) / 8, 4111) * 8);
  }
}

// A random level the histograms keep exactly.
inline Level RandomLevel(std::mt19937& rng) {
  if constexpr (kFloat) return float(rng() % 4097) / 4096.0f;
  else if constexpr (k8Bit) return Level(rng() % 256);
  else return Level((rng() % 4097) * 8);
}

inline PixWorld RandomImage(int w, int h, unsigned seed) {
  PixWorld image(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 4; ++k) At(image.Line(y).pixels[x], k) = RandomLevel(rng);
  return image;
}

inline PixWorld Copy(const PixWorld& source) {
  PixWorld out(int(source.GetWidth()), int(source.GetHeight()));
  source.CopyTo(out);
  return out;
}

// The minimum or maximum of every ww x wh window by direct loops over the kept levels; the
// channels "Level" c leaves alone are the source's.
inline PixWorld Extreme(const PixWorld& source, int ww, int wh, bool maximum, int c) {
  const int w = int(source.GetWidth()), h = int(source.GetHeight());
  PixWorld out = Copy(source);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 4; ++k) {
        if (!Filters(c, k)) continue;
        Level best = Kept(At(source.Line(y).pixels[x], k));
        for (int dy = -wh / 2; dy <= wh / 2; ++dy)
          for (int dx = -ww / 2; dx <= ww / 2; ++dx) {
            const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
            const Level v = Kept(At(source.Line(sy).pixels[sx], k));
            best = maximum ? std::max(best, v) : std::min(best, v);
          }
        At(out.Line(y).pixels[x], k) = best;
      }
  return out;
}

// narrow + (wide - narrow) x f per channel, as the renderer blends the two window sizes: in float
// directly, in the integer builds in 1024ths rounded up.
inline PixWorld Blend(const PixWorld& wide, const PixWorld& narrow, float f) {
  PixWorld out = Copy(narrow);
  const int weight = int(f * 1024.0f);
  for (int y = 0; y < int(out.GetHeight()); ++y)
    for (int x = 0; x < int(out.GetWidth()); ++x)
      for (int k = 0; k < 4; ++k) {
        const Level n = At(narrow.Line(y).pixels[x], k), w = At(wide.Line(y).pixels[x], k);
        if constexpr (kFloat) At(out.Line(y).pixels[x], k) = n + (w - n) * f;
        else At(out.Line(y).pixels[x], k) = Level((int(n) * (1024 - weight) + int(w) * weight + 1023) >> 10);
      }
  return out;
}

struct Settings {
  int channel = kChannelRGBA;
  int operation = kOperationMaximum;
  float horizontal = 0.0f, vertical = 0.0f;
  bool smoother = false;
};

inline void Fill(BaseKeyFrame& key, const Settings& s) {
  key.SetParamValue(kChannelID, ParameterValue::FromInt(s.channel));
  key.SetParamValue(kOperationID, ParameterValue::FromInt(s.operation));
  key.SetParamValue(kSmootherInterpolationID, ParameterValue::FromInt(s.smoother ? 1 : 0));
}

inline PixWorld Render(const PixWorld& source, const Settings& s, bool withQueue = true) {
  MinMaxHost host;
  host.withQueue = withQueue;
  KeyFrame key(&host);
  Fill(key, s);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  MinMaxRenderer renderer(&host, key, source, dest, s.horizontal, s.vertical);
  EXPECT_FALSE(renderer.Render());
  return dest;
}

inline bool SameBits(const PixWorld& a, const PixWorld& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < int(a.GetHeight()); ++y)
    if (std::memcmp(a.Line(y).pixels, b.Line(y).pixels, sizeof(Pix) * size_t(a.GetWidth())) != 0) return false;
  return true;
}

// The first pixel where the two differ, for failure messages.
inline std::string FirstDifference(const PixWorld& got, const PixWorld& want) {
  for (int y = 0; y < int(got.GetHeight()); ++y)
    for (int x = 0; x < int(got.GetWidth()); ++x)
      for (int k = 0; k < 4; ++k) {
        const double g = double(At(got.Line(y).pixels[x], k)), w = double(At(want.Line(y).pixels[x], k));
        if (std::memcmp(&At(got.Line(y).pixels[x], k), &At(want.Line(y).pixels[x], k), sizeof(Level)) != 0)
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ") channel " + std::to_string(k) + ": " +
                 std::to_string(g) + " instead of " + std::to_string(w);
      }
  return "none";
}

}  // namespace minmaxtest
