/*
 * Turns a find-edges block into a gain and an edge map, then merges rows of edge values into a
 * spot light's row. The constructor copies the settings after scaling them, and MixLight takes its
 * mode and edge colour from that copy. Without settings, or with an intensity of 0, the gains stay
 * 0 and no map is made.
 */
#include "lighting/EdgeLight.h"

#include <algorithm>
#include <limits>

#include "host/Host.h"
#include "image/PixWorld.h"

namespace {

int32_t SizeOf(const PixWorld& world, bool width) {
  if (world.GetBaseAddress() == nullptr) return 0;
  return int32_t(width ? world.GetWidth() : world.GetHeight());
}

#if !defined(KRV_BUILD_FLOAT)
using Channel = BuildTraits::Channel;

// (wl x light + we x edge) / (wl + we), truncated; the sum is not 0.
Channel Weighted(uint64_t wl, Channel light, uint64_t we, Channel edge) {
  return Channel((wl * light + we * edge) / (wl + we));
}

// Two 32-bit light values can add up past 32 bits, so the sum stops at the maximum instead of
// wrapping to a dark value.
EdgeLight::LightValue Saturated(uint64_t v) {
  return EdgeLight::LightValue(std::min<uint64_t>(v, std::numeric_limits<EdgeLight::LightValue>::max()));
}
#endif

}  // namespace

EdgeLight::EdgeLight(Host* host, const PixWorld& source, const PixWorld& destination, FindEdgesDataBlock* settings)
    : mWidth(SizeOf(destination, true)),
      mHeight(SizeOf(destination, false)),
      mFieldRendering(host != nullptr && host->GetFieldRendering()) {
  if (settings == nullptr || settings->mEdgeIntensity == 0.0f) return;
  settings->mEdgeIntensity *= 256.0f;
  mSettings = *settings;
  // A source without width gives no widening rather than an infinite gain.
  const double sourceWidth = double(SizeOf(source, true));
  // An edge width of 50 on a source 1000 wide gives 50 x 40 / 1000 + 1 = 3, so an intensity of 2
  // becomes a gain of 2 x 256 x 3 = 1536.
  const double widening = sourceWidth > 0 ? double(mSettings.mEdgeWidth) * 40.0 / sourceWidth + 1.0 : 1.0;
  mEdgeGain = float(double(mSettings.mEdgeIntensity) * widening);
  mEdgeGainDiv128 = mEdgeGain * 0.0078125f;
  mEnabled = mSettings.mEdgeMode != 0;
  mEdgeMap = std::make_unique<ProcessMap>(mHeight, mWidth, mFieldRendering, true, kProcessMapValues);
}

EdgeLight::~EdgeLight() = default;

void EdgeLight::MixLight(LightValue* light, Pix lightColor, const LightValue* edge, Pix* colors, int start,
                         int end) const {
  const Pix& edgeColor = mSettings.mEdgeColor;
  for (int x = start; x < end; ++x) {
    const LightValue e = edge[x];
    LightValue l = light[x];
    if (e == 0) {
      colors[x] = lightColor;
      continue;
    }
    if (l == 0) {
      colors[x] = edgeColor;
      light[x] = e;
      continue;
    }
    // In mode 2 the stored sum comes out as the larger of the two values: light 200 with edge 50
    // gives 150 + 50 = 200, while light 50 with edge 200 gives 0 + 200.
    if (mSettings.mEdgeMode == 2) l = l > e ? l - e : 0;
    Pix& c = colors[x];
#if defined(KRV_BUILD_FLOAT)
    const float sum = l + e;
    light[x] = sum;
    c.red = (l * lightColor.red + e * edgeColor.red) / sum;
    c.green = (l * lightColor.green + e * edgeColor.green) / sum;
    c.blue = (l * lightColor.blue + e * edgeColor.blue) / sum;
#else
    // Zero edges have already been skipped, so the sum is at least e and never 0, even when mode 2
    // has emptied l.
    const uint64_t sum = uint64_t(l) + e;
    light[x] = Saturated(sum);
    uint64_t wl = l, we = e;
#if defined(KRV_BUILD_16BIT)
    // Weights in 32nds keep the products small; below 32 both would vanish, and then the
    // edge value weighs the edge colour and the summed value the light colour.
    wl >>= 5;
    we >>= 5;
    if (wl == 0 && we == 0) {
      wl = sum;
      we = e;
    }
#endif
    c.red = Weighted(wl, lightColor.red, we, edgeColor.red);
    c.green = Weighted(wl, lightColor.green, we, edgeColor.green);
    c.blue = Weighted(wl, lightColor.blue, we, edgeColor.blue);
#endif
  }
}
