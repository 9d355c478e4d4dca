// Brute-force references for the Median renderer: each window's pixels gathered by direct
// loops (edges repeating the nearest pixel), quantised to 256 levels by the build's rule,
// sorted by level and walked until the running weight reaches half the window's weight; and
// the renderer driven on a bare key frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "filters/image/median/MedianParamIDs.h"
#include "filters/image/minmax/MinMaxReference.h"
#include "filters/image/median/MedianRenderer.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamsTestHost.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace mediantest {

using namespace MedianFilterNS;
using minmaxtest::At;
using minmaxtest::k8Bit;
using minmaxtest::kFloat;
using minmaxtest::Level;
// A host with a settable job queue that never stops a render.
using MedianHost = minmaxtest::MinMaxHost;

// The level q of a channel value, written out per build.
inline int Quantised(Level v) {
  if constexpr (kFloat) {
    const double s = double(v) * 255.0;
    if (!(s > 0.0)) return 0;
    return int(std::min(s, 255.0));
  } else if constexpr (k8Bit) {
    return int(v);
  } else {
    return std::min(int((int64_t(v) * 32767) >> 22), 255);
  }
}

// The channel value written for level q.
inline Level Written(int q) {
  if constexpr (kFloat) return float(q) * 0.003921569f;
  else if constexpr (k8Bit) return Level(q);
  else return Level((q * 65795) >> 9);
}

// A value whose level is q (the float value in the middle of its level).
inline Level OfLevel(int q) {
  if constexpr (kFloat) return (float(q) + 0.5f) / 255.0f;
  else if constexpr (k8Bit) return Level(q);
  else return Level(((q << 22) + 32766) / 32767);  // the smallest v with (v x 32767) >> 22 = q
}

// A map cell for a weight w in 0..1 (levels of 1024 in the integer builds).
inline MapCell CellFor(double w) {
  if constexpr (kFloat) return MapCell(w);
  else return MapCell(std::lround(w * 1024.0));
}

// The colour weight of a pixel of alpha level a under the map cell, as the filter documents it.
inline int Weight(int a, const MapCell* cell) {
  if (cell == nullptr) return a;
#if defined(KRV_BUILD_FLOAT)
  const float m = *cell;
  if (m == 1.0f) return a;
  if (m == 0.0f) return 5;
  const double r = std::floor(double(m * float(a)) + 0.5);
  return std::max(int(std::min(r, 255.0)), 5);
#else
  return std::max(int(std::min<int64_t>((int64_t(a) * *cell) >> 10, 255)), 5);
#endif
}

// The lower weighted median of (level, weight) pairs: sorted by level, the first level at
// which the running weight reaches (total + 1) / 2.
inline int LowerMedian(std::vector<std::pair<int, int>> items) {
  std::sort(items.begin(), items.end());
  uint64_t total = 0;
  for (const auto& [level, weight] : items) total += uint64_t(weight);
  const uint64_t threshold = (total + 1) / 2;
  uint64_t sum = 0;
  for (const auto& [level, weight] : items) {
    sum += uint64_t(weight);
    if (sum >= threshold && weight > 0) return level;
  }
  return 0;
}

// The median of every window ww x wh (odd) by direct loops; with `bias` the colour weights are
// biased by the map.
inline PixWorld Reference(const PixWorld& source, int ww, int wh, const ChannelProcessMap* bias) {
  const int w = int(source.GetWidth()), h = int(source.GetHeight());
  PixWorld out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::vector<std::pair<int, int>> items[4];
      int colourTotal = 0;
      for (int j = y - wh / 2; j <= y + wh / 2; ++j)
        for (int i = x - ww / 2; i <= x + ww / 2; ++i) {
          const int sy = std::clamp(j, 0, h - 1), sx = std::clamp(i, 0, w - 1);
          const Pix& p = source.Line(sy).pixels[sx];
          const int a = Quantised(p.alpha);
          const MapCell* cell = nullptr;
          if (bias != nullptr)
            cell = &bias->Row(std::clamp(sy, 0, bias->Rows() - 1))[std::clamp(sx, 0, bias->Columns() - 1)];
          const int weight = Weight(a, cell);
          items[0].push_back({a, 1});
          for (int k = 1; k < 4; ++k) items[k].push_back({Quantised(At(p, k)), weight});
          colourTotal += weight;
        }
      Pix& d = out.Line(y).pixels[x];
      if (colourTotal == 0) {
        d = source.Line(y).pixels[x];
      } else {
        for (int k = 1; k < 4; ++k) At(d, k) = Written(LowerMedian(items[k]));
      }
      d.alpha = Written(LowerMedian(items[0]));
    }
  return out;
}

struct Settings {
  int channels = kChannelsRGBA;
  bool lock = false;
  float horizontal = 0, vertical = 0;
  int chooserUse = kChooserBlend;
};

inline PixWorld Render(const PixWorld& source, const Settings& s, ChannelProcessMap* map = nullptr,
                       bool withQueue = true) {
  MedianHost host;
  host.withQueue = withQueue;
  KeyFrame key(&host);
  key.SetParamValue(kChannelsID, ParameterValue::FromInt(s.channels));
  key.SetParamValue(kLockVerticalID, ParameterValue::FromInt(s.lock ? 1 : 0));
  key.SetParamValue(kHorizontalID, ParameterValue::FromFloat(s.horizontal));
  key.SetParamValue(kVerticalID, ParameterValue::FromFloat(s.vertical));
  key.SetParamValue(kApplyPixelChooserID, ParameterValue::FromInt(s.chooserUse));
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  MedianRenderer renderer(&host, key, source, dest, map);
  EXPECT_FALSE(renderer.Render());
  return dest;
}

inline bool SameBits(const PixWorld& a, const PixWorld& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < int(a.GetHeight()); ++y)
    if (std::memcmp(a.Line(y).pixels, b.Line(y).pixels, sizeof(Pix) * size_t(a.GetWidth())) != 0) return false;
  return true;
}

// The first differing pixel, for messages.
inline std::string FirstDifference(const PixWorld& a, const PixWorld& b) {
  for (int y = 0; y < int(a.GetHeight()); ++y)
    for (int x = 0; x < int(a.GetWidth()); ++x)
      for (int k = 0; k < 4; ++k)
        if (At(a.Line(y).pixels[x], k) != At(b.Line(y).pixels[x], k))
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ") channel " + std::to_string(k) + ": " +
                 std::to_string(double(At(a.Line(y).pixels[x], k))) + " vs " +
                 std::to_string(double(At(b.Line(y).pixels[x], k)));
  return "none";
}

// Opaque pixels of random levels.
inline PixWorld OpaqueLevels(int w, int h, unsigned seed, std::vector<uint8_t>* levels = nullptr) {
  PixWorld image(w, h);
  std::mt19937 rng(seed);
  if (levels != nullptr) levels->assign(size_t(w * h * 4), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Pix& p = image.Line(y).pixels[x];
      p.alpha = OfLevel(255);
      for (int k = 1; k < 4; ++k) {
        // Smooth with noise, so windows hold runs of equal and of scattered levels.
        const int q = std::clamp(int(120 + 90 * std::sin(0.3 * x * k + 0.2 * y) + int(rng() % 41) - 20), 0, 255);
        At(p, k) = OfLevel(q);
        if (levels != nullptr) (*levels)[size_t((y * w + x) * 4 + k - 1)] = uint8_t(q);
      }
      if (levels != nullptr) (*levels)[size_t((y * w + x) * 4 + 3)] = 255;
    }
  return image;
}

}  // namespace mediantest
