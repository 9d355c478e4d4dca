// The spot light's values of a row: per pixel the falloff by the ray's cosine to the cone
// axis times the incidence on the plane and the intensity, with the edge light's share;
// the full-light core between the two flanks of a span skips the falloff lookup.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "image/PixWorld.h"
#include "lighting/SpotLight.h"
#include "pixelops/processmap/ProcessMap.h"
#include "platform/math/Saturate.h"

namespace {

using LightValue = SpotLight::LightValue;
using FalloffValue = SpotLight::FalloffValue;

#if defined(KRV_BUILD_FLOAT)
// The flank loops test table entries for exact equality with this value, so the full core of a
// span is found only where the falloff table holds exactly it.
constexpr FalloffValue kFullFalloff = 1.0f;
#else
constexpr FalloffValue kFullFalloff = 65536;

// Clamps before narrowing, so a value beyond 32 bits becomes the brightest one instead of wrapping
// round to a dark one.
uint32_t Saturated(uint64_t v) { return uint32_t(std::min<uint64_t>(v, std::numeric_limits<uint32_t>::max())); }
#endif

// Adds in 64 bits: a wrapped sum would make a distant pixel look near.
uint32_t SaturatedSum(uint32_t a, uint32_t b, uint32_t c) {
  return uint32_t(std::min<uint64_t>(uint64_t(a) + b + c, std::numeric_limits<uint32_t>::max()));
}

// The cosine of the angle between the ray and the plane's normal, 16.16: 65536 x height / D
// with the largest exact integer scaling for near pixels.
uint32_t Incidence(int32_t heightFixed, int32_t d) {
  // The factor 65536 is split between numerator and divisor as d grows. With height 10000 and d
  // 20000 the second case gives (10000 << 14) / 5000 = 32768, a cosine of one half.
  int64_t q;
  if (d < (1 << 14)) {
    q = (int64_t(heightFixed) << 16) / d;
  } else if (d < (1 << 16)) {
    q = (int64_t(heightFixed) << 14) / (d >> 2);
  } else if (d < (1 << 18)) {
    q = (int64_t(heightFixed) << 12) / (d >> 4);
  } else {
    return TruncateToUint32(double(float(heightFixed) * 65536.0f / float(d)));
  }
  // A negative height gives a negative quotient, which reads as no light.
  return uint32_t(std::clamp<int64_t>(q, 0, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

// Works on the row's lit span cut to the area's columns. Values are indexed by absolute column, so
// the array bases are passed along with the span pointers.
void SpotLight::MakeLightValues(int row, LightValue* light, LightValue* edge, Pix* /*colors*/) {
  assert(row >= 0 && row < mHeight);
  if (row < 0 || row >= mHeight || mColumnDx.empty()) return;
  const int first = std::max(LineFirst(row), 0);
  const int end = std::min(LineEnd(row), mWidth);
  if (first >= end) return;
  const float dy = float(row * mLineStep) - LightY();
  // Squared distances carry a factor of 16, so their root is 4 times the distance, and the 64 in
  // write makes it 256 times. For 3 pixels: 16 · 9 = 144, root 12, 64 · 12 = 768 = 3 · 256.
  const uint32_t rowTerm = TruncateToUint32(double(16.0f * dy * dy));
  if (mLightSource == 3) {
    MakeGelLightValues(light + first, light + end, first, rowTerm, row, edge, light);
  } else {
    MakeGeometricLightValues(light + first, light + end, first, rowTerm, row, edge, light, nullptr);
  }
}

// Walks inward from both ends, looking up the falloff, until each side meets a full pixel, then
// fills the pixels between without lookups. This relies on the full pixels of a row being
// contiguous. A ring instead walks inward to its dark centre and clears that.
void SpotLight::MakeGeometricLightValues(LightValue* begin, LightValue* end, int first, uint32_t rowTerm, int row,
                                         LightValue* edge, LightValue* light, const spotgel::GelFactor* gel) {
  const int last = first + int(end - begin);  // exclusive
  const size_t r = size_t(row);
  const float rowDy = mRowDy[r];
  const float rowDistSq = mRowDistSq[r];
  const Vector3 axis = mUnitToLight;
  const float heightTerm = mAxisHeightTerm;
  const uint32_t heightSq16 = mHeightSquared16;
  const FalloffValue* falloff = mFalloffValues.get();
  const ProcessMap* edgeMap = mEdgeActive ? EdgeMap() : nullptr;
  // A row or column beyond the edge map adds no edge light.
  const MapCell* edgeRow = edgeMap != nullptr && row < edgeMap->Rows() ? edgeMap->Row(row) : nullptr;

  auto falloffAt = [&](int x) -> FalloffValue {
    const size_t c = size_t(x);
    const float cosine = (mColumnDx[c] * axis.x + rowDy * axis.y + heightTerm) / std::sqrt(mColumnDxSq[c] + rowDistSq);
    // Catches rays pointing away from the cone and also a cosine that is not a number, which must
    // not become a table index.
    if (!(cosine >= 0.0f)) return 0;
    // Rounding can lift the cosine to 1 or slightly above; the cap keeps the index inside the
    // table.
    const float position = std::min(cosine * 65536.0f, float(kFalloffValues - 1));
    return falloff[int(position)];
  };
  auto edgeAt = [&](int x) -> MapCell {
    if (edgeRow == nullptr || x >= edgeMap->Columns()) return 0;
    return edgeRow[x];
  };
  // The falloff times the pixel's gel factor.
  auto gelled = [&](int x, FalloffValue f) -> FalloffValue {
    if (gel == nullptr) return f;
#if defined(KRV_BUILD_FLOAT)
    return f * gel[x];
#else
    return FalloffValue((uint64_t(f) * gel[x]) >> 16);
#endif
  };
  // Writes the pixel's values, the light part by falloff f and the edge part by fEdge.
  auto write = [&](int x, FalloffValue f, FalloffValue fEdge) {
    const uint32_t d = 64u * SquareRootDown(SaturatedSum(rowTerm, heightSq16, mColumnDistSq16[size_t(x)]));
    const uint32_t q = Incidence(mHeightFixed, int32_t(d));
#if defined(KRV_BUILD_FLOAT)
    // Intensity 128 at a perpendicular ray gives 2 · 1 · 0.5 = 1, full light.
    const float l = 2.0f * (float(q) / 65536.0f) * (mIntensity / 256.0f);
    if (!mEdgeActive) {
      light[x] = f * l;
    } else if (edge != nullptr) {
      // With a separate edge array the two shares stay apart; without one, the branches below add
      // the edge share into the light value.
      light[x] = f * l;
      edge[x] = edgeAt(x) * mEdgeGainDiv128 * fEdge * 2.0f;
    } else if (f == fEdge) {
      light[x] = (edgeAt(x) * mEdgeGain * kEdgeLightFactor + l) * f;
    } else {
      light[x] = edgeAt(x) * mEdgeGain * kEdgeLightFactor * fEdge + l * f;
    }
#else
    // At q = 65536 and intensity 128 this is 256. With full falloff the light part is then 256 in
    // the 8-bit build and (256 · 65536) >> 9 = 32768 in the other, full light on each scale.
    const uint64_t lit = (uint64_t(q) * mIntensity) >> 15;
    const uint64_t v = std::min<uint64_t>(lit, 65535);
    const uint64_t fv = uint64_t(f);
#if defined(KRV_BUILD_8BIT)
    constexpr int kEdgeShift = 6;
    const uint64_t lightPart = (v * fv) >> 16;
#else
    constexpr int kEdgeShift = 8;
    const uint64_t lightPart = (v * fv) >> 9;
#endif
    if (!mEdgeActive) {
      light[x] = Saturated(lightPart);
      return;
    }
    // Negative edge cells count as 0 so that the unsigned gain cannot wrap.
    const uint64_t gain = TruncateToUint32(double(mEdgeGain) * double(std::max<MapCell>(edgeAt(x), 0)));
    const uint64_t edgeShare = gain >> kEdgeShift;
    const uint64_t fe = uint64_t(fEdge);
#if defined(KRV_BUILD_8BIT)
    const uint64_t edgePart = (edgeShare * fe) >> 16;
#else
    const uint64_t edgePart = (edgeShare * (fe >> 3)) >> 11;
#endif
    if (edge != nullptr) {
      light[x] = Saturated(lightPart);
      edge[x] = Saturated(edgePart);
    } else {
#if defined(KRV_BUILD_8BIT)
      // The sum is shifted once, so fractions of the two shares can add up: two products of 32768
      // give 1 here but 0 when shifted apart. The light share is also the uncapped one.
      light[x] = Saturated((lit * fv + edgeShare * fe) >> 16);
#else
      light[x] = Saturated(lightPart + edgePart);
#endif
    }
#endif
  };
  // Returns the falloff before the gel, so a dark gel pixel cannot hide the start of the full
  // core.
  auto pixel = [&](int x) {
    const FalloffValue f = falloffAt(x);
    const FalloffValue g = gelled(x, f);
    write(x, g, g);
    return f;
  };

  if (mRing) {
    // The dark centre starts where the falloff drops to 0 after a pixel the cone lights;
    // the gel does not move it.
    auto ringPixel = [&](int x, bool& lit) {
      // The pixel is first written without the gel so that lit reflects the cone alone, then
      // written again with the gel if there is one.
      const FalloffValue f = falloffAt(x);
      write(x, f, f);
#if defined(KRV_BUILD_FLOAT)
      lit = light[x] >= 1.0f / 256.0f;
#else
      lit = light[x] != 0;
#endif
      if (gel != nullptr) write(x, gelled(x, f), gelled(x, f));
      return f;
    };
    // Dark pixels outside the ring do not stop the walk, since no lit pixel came before them.
    // Falloffs 0, .5, .8, 0, 0, 0, .7, 0 stop it at column 3 from the left and 5 from the right.
    bool before = false, here = false;
    int x = first;
    for (; x < last; ++x, before = here) {
      if (ringPixel(x, here) == 0 && before) break;
    }
    if (x == last) return;
    // The left walk ended with this true; kept so, a dark last column would end the right walk at
    // once.
    before = false;
    int b = last - 1;
    for (; b > x; --b, before = here) {
      if (ringPixel(b, here) == 0 && before) break;
    }
    // The inner pixels were not visited by either walk and still hold old buffer contents.
    for (int c = x; c <= b; ++c) {
      light[c] = 0;
      if (edge != nullptr) edge[c] = 0;
    }
    return;
  }

  int x = first;
  for (; x < last; ++x) {
    if (pixel(x) == kFullFalloff) break;
  }
  // No full pixel was met, so the left walk has already written the whole span.
  if (x == last) return;
  int b = last - 1;
  for (; b > x; --b) {
    if (pixel(b) == kFullFalloff) break;
  }
  // The middle: the light part takes the gel, the edge part stays whole.
  for (int c = x; c <= b; ++c) write(c, gelled(c, kFullFalloff), kFullFalloff);
}

// Scales values already in the arrays, so it has to run after they are made. The matte's left edge
// lies at column 0.
void SpotLight::MatteLightValues(int row, LightValue* light, LightValue* edge) const {
  if (row < 0 || row >= mHeight) return;
  const int first = std::max(LineFirst(row), 0);
  const int end = std::min(LineEnd(row), mWidth);
  // Without usable matte pixels for this row the width below stays 0 and the whole span goes dark.
  const bool hasMatte = mGelWorld != nullptr && mGelWorld->GetBaseAddress() != nullptr && row < mGelWorld->GetHeight();
  const Pix* matte = hasMatte ? mGelWorld->Line(row).pixels : nullptr;
  const int matteWidth = hasMatte ? int(mGelWorld->GetWidth()) : 0;
  for (int x = first; x < end; ++x) {
    // Outside the matte nothing is lit.
    if (x >= matteWidth) {
      light[x] = 0;
      if (edge != nullptr) edge[x] = 0;
      continue;
    }
    const spotgel::GelFactor g = spotgel::GelLuminance(matte[x]);
#if defined(KRV_BUILD_FLOAT)
    light[x] *= g;
    if (edge != nullptr) edge[x] *= g;
#elif defined(KRV_BUILD_8BIT)
    light[x] = uint32_t((uint64_t(g) * light[x]) >> 16);
    if (edge != nullptr) edge[x] = uint32_t((uint64_t(g) * edge[x]) >> 16);
#else
    // The 16-bit shift is spread over the factors as 3 + 2 + 11. Light 32768 with g = 32768 gives
    // (8192 · 4096) >> 11 = 16384, half.
    const uint64_t h = g >> 3;
    light[x] = uint32_t(((uint64_t(light[x]) >> 2) * h) >> 11);
    if (edge != nullptr) edge[x] = uint32_t(((uint64_t(edge[x]) >> 2) * h) >> 11);
#endif
  }
}

void SpotLight::AdjustLightForAlpha(Pix& pixel, const LightValue& light, const Pix& source) const {
  PullTowardColour(pixel, light, source, mLightColor);
}

// Blends the lit pixel toward colour c, where w is the share the lit pixel keeps. No light gives w
// = 1 for a partly transparent source; light at or above the alpha gives w = a. With alpha .5 and
// light .25, w = .5 + .5 · .75 · .25 / .5 = .6875. Callers wanting unlit, fully transparent pixels
// left alone must test for them first, as CorrectPartialAlpha does.
void SpotLight::PullTowardColour(Pix& pixel, LightValue light, const Pix& source, const Pix& c) {
#if defined(KRV_BUILD_FLOAT)
  const float a = source.alpha;
  if (a == 0.0f) {
    pixel.red = c.red, pixel.green = c.green, pixel.blue = c.blue;
    return;
  }
  const float l = light;
  const float w = a > l ? a + (1.0f - a) * (1.0f - std::min(l, 1.0f)) * (a - l) / a : a;
  pixel.red = c.red + w * (pixel.red - c.red);
  pixel.green = c.green + w * (pixel.green - c.green);
  pixel.blue = c.blue + w * (pixel.blue - c.blue);
#else
  // The weight in 16.16, alpha and light both as fractions of full.
#if defined(KRV_BUILD_8BIT)
  constexpr int64_t kFullLight = 256;
#else
  constexpr int64_t kFullLight = 32768;
#endif
  if (source.alpha == 0) {
    pixel.red = c.red, pixel.green = c.green, pixel.blue = c.blue;
    return;
  }
  const int64_t a = (int64_t(source.alpha) << 16) / BuildTraits::kWhite;
  // Light above full is capped so that 65536 − l below cannot turn negative.
  const int64_t l = (std::min<int64_t>(light, kFullLight) << 16) / kFullLight;
  const int64_t w = a > l ? a + (((65536 - a) * (65536 - l)) >> 16) * (a - l) / a : a;
  // The difference is signed, so the blend works in both directions: from 200 to 100 with w =
  // 45056 gives 200 − 69 = 131.
  auto mix = [w](int64_t from, int64_t to) { return BuildTraits::Channel(from + ((w * (to - from)) >> 16)); };
  pixel.red = mix(c.red, pixel.red);
  pixel.green = mix(c.green, pixel.green);
  pixel.blue = mix(c.blue, pixel.blue);
#endif
}
