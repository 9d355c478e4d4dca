#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "image/DepthTestSupport.h"
#include "image/queue/QueueTestSupport.h"

// Runs a whole-image pass from source into a fresh image and in place, at 1 and at 16
// processors, and expects the four results to be the same bytes.
inline void ExpectSameAtAnyProcessorCountAndInPlace(
    int w, int h, unsigned seed, const std::function<void(Host*, const PixWorld&, const PixWorld&)>& render) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  PixWorld src(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) src.Line(y).pixels[x] = MakePix<Pix>(u(rng), u(rng), u(rng), u(rng));
  std::vector<std::vector<Pix>> results;
  for (unsigned long processors : {1ul, 16ul}) {
    ProcessorScope scope(processors);
    ScriptedHost host;
    PixWorld dst(w, h), inPlace(w, h);
    inPlace.Duplicate(src);
    render(&host, src, dst);
    render(&host, inPlace, inPlace);
    std::vector<Pix> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        pixels.push_back(dst.Line(y).pixels[x]);
        ASSERT_EQ(0, std::memcmp(&dst.Line(y).pixels[x], &inPlace.Line(y).pixels[x], sizeof(Pix)));
      }
    results.push_back(pixels);
  }
  ASSERT_EQ(0, std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(Pix)));
}
