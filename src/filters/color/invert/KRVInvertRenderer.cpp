/*
 * Inverts a picture row by row in the way the channel value selects. Render reads that value from
 * the key frame and runs the pass, whose RenderLine picks one template instance per row, so the
 * pixel loops carry no run-time mode test. Direct works on the stored channels; YIQ and HLSView
 * convert each pixel, turn over the chosen parts and convert back; other values copy the row. Of
 * these, only Direct can change alpha.
 */
#include "filters/color/invert/KRVInvertRenderer.h"

#include <algorithm>
#include <cstring>

#include "filters/color/common/ColorHLS.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/threshold/ColorConversion.h"

namespace KRVInvertFilterNS {

namespace {

using namespace colorhls;

// white - v; in the 16-bit build a value above white gives 0 rather than wrapping round.
inline Channel Complement(Channel v) {
#if defined(KRV_BUILD_FLOAT)
  // Not limited: 1.25 gives -0.25, and inverting again brings it back.
  return 1.0f - v;
#elif defined(KRV_BUILD_8BIT)
  // For a byte ~v equals 255 - v; the cast drops the upper bits that integer promotion adds.
  return Channel(~v);
#else
  return Channel(kBuildWhiteLevel - std::min<long>(v, kBuildWhiteLevel));
#endif
}

template <bool kRed, bool kGreen, bool kBlue, bool kAlpha>
void Direct(const Pix* in, Pix* out, int width) {
  for (int x = 0; x < width; ++x) {
    const Pix& p = in[x];
    out[x].alpha = kAlpha ? Complement(p.alpha) : p.alpha;
    out[x].red = kRed ? Complement(p.red) : p.red;
    out[x].green = kGreen ? Complement(p.green) : p.green;
    out[x].blue = kBlue ? Complement(p.blue) : p.blue;
  }
}

// YIQ results: as they come in float; truncated and limited to 0..white in the integer builds.
inline Channel YIQLevel(float v) {
#if defined(KRV_BUILD_FLOAT)
  return v;
#else
  return Store(std::min(v, kWhite));
#endif
}

inline float Dot(const float row[3], float a, float b, float c) { return row[0] * a + row[1] * b + row[2] * c; }

template <bool kY, bool kI, bool kQ>
void YIQ(const Pix* in, Pix* out, int width) {
  for (int x = 0; x < width; ++x) {
    const Pix& p = in[x];
    const float r = float(p.red), g = float(p.green), b = float(p.blue);
    using namespace ColorConversionTables;
    float y = Dot(RGBtoYIV[0], r, g, b), i = Dot(RGBtoYIV[1], r, g, b), q = Dot(RGBtoYIV[2], r, g, b);
    if (kY) y = kWhite - y;
    if (kI) i = -i;
    if (kQ) q = -q;
    out[x].alpha = p.alpha;
    out[x].red = YIQLevel(Dot(YIVtoRGB[0], y, i, q));
    out[x].green = YIQLevel(Dot(YIVtoRGB[1], y, i, q));
    out[x].blue = YIQLevel(Dot(YIVtoRGB[2], y, i, q));
  }
}

// The HLS modes: which of hue, lightness and saturation turn over.
template <bool kHue, bool kLightness, bool kSaturation>
void HLSView(const Pix* in, Pix* out, int width) {
  for (int x = 0; x < width; ++x) {
    const Pix& p = in[x];
    const HLS c = FromRGB(p.red, p.green, p.blue);
    // A grey has no hue to turn: turning it gives hue 180, turning its saturation gives 1.
    float hue = c.grey ? (kHue ? 180.0f : 0.0f) : (kHue ? c.hue + 180.0f : c.hue);
    // Brings the turned hue back into one circle: 200 becomes 380 and then 20.
    if (kHue) {
      if (hue >= 360.0f) {
        hue -= 360.0f;
      } else if (hue < 0.0f) {
        hue += 360.0f;
      }
    }
    const float lightness = kLightness ? kWhite - c.lightness : c.lightness;
    // With hue left alone, a grey given saturation 1 is drawn at hue 0, while a fully saturated
    // colour turns grey.
    const float saturation = c.grey ? (kSaturation ? 1.0f : 0.0f) : (kSaturation ? 1.0f - c.saturation : c.saturation);
#if defined(KRV_BUILD_FLOAT)
    // Float pixels can lie beyond black or white; their hue is turned half way round, for example
    // from 90 to 270, even in modes that leave hue alone.
    if (lightness < 0.0f || lightness > 1.0f) {
      hue += 180.0f;
      if (hue > 360.0f) hue -= 360.0f;
    }
#endif
    out[x].alpha = p.alpha;
    if (saturation == 0.0f) {
      out[x].red = out[x].green = out[x].blue = Store(lightness);
      continue;
    }
    // m1 is derived so that lightness stays the mean of the two ends: with lightness 0.5 and m2
    // 0.75, m1 is 0.25.
    const float m2 = UpperRamp(lightness, saturation), m1 = 2.0f * lightness - m2;
    float r, g, b;
    ToRGB(hue, m1, m2, r, g, b);
    out[x].red = Store(r);
    out[x].green = Store(g);
    out[x].blue = Store(b);
  }
}

}  // namespace

void InvertPass::RenderLine(uint32_t line, int32_t) {
  const Pix* in = mSource->Line(int(line)).pixels;
  Pix* out = mDestination->Line(int(line)).pixels;
  if (in == nullptr || out == nullptr) return;
  // The width is the destination's, so a source row must hold at least that many pixels.
  const int width = mDestination->GetWidth();
  switch (*mChannel) {
    case kInvertRGB: Direct<true, true, true, false>(in, out, width); break;
    case kInvertRGBA: Direct<true, true, true, true>(in, out, width); break;
    case kInvertRed: Direct<true, false, false, false>(in, out, width); break;
    case kInvertGreen: Direct<false, true, false, false>(in, out, width); break;
    case kInvertBlue: Direct<false, false, true, false>(in, out, width); break;
    case kInvertAlpha: Direct<false, false, false, true>(in, out, width); break;
    case kInvertHLS: HLSView<true, true, true>(in, out, width); break;
    case kInvertHue: HLSView<true, false, false>(in, out, width); break;
    case kInvertLightness: HLSView<false, true, false>(in, out, width); break;
    case kInvertSaturation: HLSView<false, false, true>(in, out, width); break;
    case kInvertYIQ: YIQ<true, true, true>(in, out, width); break;
    case kInvertLuminance: YIQ<true, false, false>(in, out, width); break;
    case kInvertInPhase: YIQ<false, true, false>(in, out, width); break;
    case kInvertQuadrature: YIQ<false, false, true>(in, out, width); break;
    // memmove, unlike memcpy, stays correct if the two rows overlap or are the same.
    default: std::memmove(out, in, sizeof(Pix) * size_t(width)); break;
  }
}

void KRVInvertRenderer::Render() {
  const int32_t channel = GetKeyFrame().GetParamValue(kChannelID).Int();
  GenericXYProcess process(GetHost(), &mSource, &mDest, false, 0);
  // The pass keeps the address of this local, so channel has to stay alive until Process has
  // finished with the pass.
  InvertPass pass(GetHost(), mSource, mDest, &channel);
  process.Process(pass, kModeRows);
}

}  // namespace KRVInvertFilterNS
