// The tiling renderer's tests' side: settings written into a bare key frame, renders through the
// renderer on a test host, and the tile grid written out from its description.
#pragma once

#include <cmath>
#include <cstdint>

#include "compat/Multiprocessing.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/stylize/zidarara/ZidararaParams.h"
#include "filters/stylize/zidarara/ZidararaRenderer.h"
#include "filters/stylize/zidarara/ZidararaTiles.h"
#include "params/KeyFrame.h"

namespace zidararatest {

using multipasstest::kInteger;
using multipasstest::Px;
using multipasstest::TapHost;

struct Settings {
  int mode = ZidararaFilterNS::kModeExpand;
  int type = ZidararaFilterNS::kRepeat;  // 1-based
  double right = 0, left = 0, down = 0, up = 0;
  bool lock = false;
  double seed = 0, blend = 0;
  double tlX = 0.25, tlY = 0.25, brX = 0.75, brY = 0.75, offX = 0.5, offY = 0.5;
  bool hardEdges = false;

  void Apply(KeyFrame& key) const {
    using namespace ZidararaFilterNS;
    auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    auto i = [&key](uint32_t id, int v) { key.SetParamValue(id, ParameterValue::FromInt(v)); };
    i(kModeID, mode);
    i(kTileTypeID, type - 1);
    f(kExpandRightID, right);
    f(kExpandLeftID, left);
    f(kExpandDownID, down);
    f(kExpandUpID, up);
    i(kLockExpandID, lock ? 1 : 0);
    f(kSeedID, seed);
    f(kBlendBordersID, blend);
    f(kTileTopLeftID, tlX);
    f(kTileTopLeftID + 1, tlY);
    f(kTileBotRightID, brX);
    f(kTileBotRightID + 1, brY);
    f(kOffsetID, offX);
    f(kOffsetID + 1, offY);
    i(kHardEdgesID, hardEdges ? 1 : 0);
  }

  // The output size the filter's frame setup gives a layer of w × h at full resolution.
  long OutWidth(long w) const {
    if (mode != ZidararaFilterNS::kModeExpand) return w;
    return w + long(lock ? 2 * long(right) : long(right) + long(left));
  }
  long OutHeight(long h) const {
    if (mode != ZidararaFilterNS::kModeExpand) return h;
    return h + long(lock ? 2 * long(right) : long(down) + long(up));
  }
};

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

inline PixWorld Render(TapHost& host, const Settings& s, const PixWorld& source) {
  KeyFrame key(&host);
  s.Apply(key);
  PixWorld dest(int(s.OutWidth(source.GetWidth())), int(s.OutHeight(source.GetHeight())));
  ZidararaFilterNS::ZidararaRenderer renderer(&host, key, source, dest, nullptr);
  renderer.Render();
  return dest;
}

inline Px At(const PixWorld& world, long x, long y) {
  if (x < 0 || y < 0 || x >= world.GetWidth() || y >= world.GetHeight()) return {0, 0, 0, 0};
  const Pix& p = world.Line(int(y)).pixels[x];
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}

inline long FloorDiv(long a, long d) { return long(std::floor(double(a) / double(d))); }

// The tile table: the transform of type t at tile (c, r) applied to the in-tile position, with
// mirrors at w − e − x (e = 1 for whole pixels, 0 for fractional tiles).
inline void Transform(int t, long c, long r, double w, double h, double e, double& x, double& y) {
  const bool cOdd = (c % 2) != 0, rOdd = (r % 2) != 0, odd = ((c + r) % 2) != 0;
  const double x0 = x, y0 = y;
  switch (t) {
    case 1: break;
    case 2: if (odd) x = w - e - x0; break;
    case 3: if (odd) y = h - e - y0; break;
    case 4:
      if (cOdd) x = w - e - x0;
      if (rOdd) y = h - e - y0;
      break;
    case 5: if (odd) { x = w - e - x0; y = h - e - y0; } break;
    case 6: if (odd) { x = y0; y = x0; } break;
    case 7: if (odd) { x = w - e - y0; y = x0; } break;
    case 8: if (odd) { x = y0; y = h - e - x0; } break;
    case 9: {
      double a = cOdd ? w - e - x0 : x0, b = rOdd ? h - e - y0 : y0;
      if (odd) std::swap(a, b);
      x = a;
      y = b;
      break;
    }
    default: break;
  }
}

// "Random": the type chosen for tile (c, r) and seed, with c′ and r′; 0 where the tile stays.
inline int RandomType(long c, long r, long seed, long& cp, long& rp) {
  cp = c + seed + 713;
  rp = r + seed + 137;
  const int64_t n64 = 17 * int64_t(rp) + 7 * int64_t(cp) * int64_t(rp) + 13751 * int64_t(cp);
  const int32_t n = int32_t(uint32_t(uint64_t(n64) & 0xFFFFFFFFu));
  if (rp + cp == 0) return 0;
  const float v = float(double(n) / double(rp + cp));
  const double m = v >= 0 ? std::fmod(double(v), 9.0) : 9.0 - std::fmod(-double(v), 9.0);
  if (float(m) == 9.0f) return 0;
  return int(float(m) + 1.0f);
}

inline void TransformAny(int t, long c, long r, long seed, double w, double h, double e, double& x, double& y) {
  if (t != 10) return Transform(t, c, r, w, h, e, x, y);
  long cp = 0, rp = 0;
  const int chosen = RandomType(c, r, seed, cp, rp);
  if (chosen != 0) Transform(chosen, cp, rp, w, h, e, x, y);
}

}  // namespace zidararatest
