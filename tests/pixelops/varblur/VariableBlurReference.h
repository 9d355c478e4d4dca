#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/BottomUpImage.h"

// Direct weighted sums for the variable-radius blur tests: every neighbour read one by one
// with the edge rule, premultiplied, weights summed in double.
namespace VariableBlurReference {

struct Sum {
  double a = 0, r = 0, g = 0, b = 0;
};

inline Pix& At(const PixWorld& w, long x, long y) { return w.Line(int(y)).pixels[x]; }

inline Sum Premultiplied(const PixWorld& w, long x, long y, bool transparentEdges) {
  const long width = w.GetWidth(), height = w.GetHeight();
  if (transparentEdges && (x < 0 || y < 0 || x >= width || y >= height)) return {};
  x = x < 0 ? 0 : (x >= width ? width - 1 : x);
  y = y < 0 ? 0 : (y >= height ? height - 1 : y);
  const Pix& p = At(w, x, y);
  const double s = 1.0 / double(kBuildWhiteLevel), a = double(p.alpha) * s;
  return {a, a * double(p.red) * s, a * double(p.green) * s, a * double(p.blue) * s};
}

// weight(dx, dy) over |dx| <= reachX, |dy| <= reachY, divided by the weights' sum.
inline Sum Weighted(const PixWorld& w, long x, long y, long reachX, long reachY, bool transparentEdges,
                    const std::function<double(long, long)>& weight) {
  Sum s;
  double total = 0;
  for (long dy = -reachY; dy <= reachY; ++dy)
    for (long dx = -reachX; dx <= reachX; ++dx) {
      const double k = weight(dx, dy);
      if (k == 0) continue;
      const Sum p = Premultiplied(w, x + dx, y + dy, transparentEdges);
      s.a += k * p.a, s.r += k * p.r, s.g += k * p.g, s.b += k * p.b, total += k;
    }
  s.a /= total, s.r /= total, s.g /= total, s.b /= total;
  return s;
}

inline Sum Box(const PixWorld& w, long x, long y, long rx, long ry, bool transparentEdges) {
  return Weighted(w, x, y, rx, ry, transparentEdges, [](long, long) { return 1.0; });
}

// The separable tent of half-widths f and g: weights (f - |dx|)(g - |dy|).
inline Sum Tent(const PixWorld& w, long x, long y, long f, long g, bool transparentEdges) {
  return Weighted(w, x, y, f - 1, g - 1, transparentEdges,
                  [f, g](long dx, long dy) { return double(f - std::labs(dx)) * double(g - std::labs(dy)); });
}

// Each group on its own thread.
inline void ThreadPerGroup(Host*, int count, const std::function<void(int)>& run) {
  std::vector<std::thread> threads;
  for (int g = 0; g < count; ++g) threads.emplace_back([&run, g] { run(g); });
  for (auto& t : threads) t.join();
}

}  // namespace VariableBlurReference
