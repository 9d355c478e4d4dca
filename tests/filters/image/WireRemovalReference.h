// A model of the wire removal for its tests, written from the per-pixel rules in double
// precision: the band's distances across and along the wire, the end taper, the four styles,
// and a bilinear sampler of its own (colour weighted by alpha, neighbours outside transparent,
// positions quantised to 1/256 with the weights in 256ths).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "filters/image/simplewireremoval/SimpleWireRemovalParams.h"
#include "filters/image/simplewireremoval/SimpleWireRemovalRenderer.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamsTestHost.h"

namespace wiretest {

using namespace SimpleWireRemovalFilterNS;

inline constexpr bool kInteger = BuildTraits::kIsInteger;
inline constexpr double kWhite = double(kBuildWhiteLevel);

// alpha, red, green, blue in the build's units
using Px = std::array<double, 4>;

struct Image {
  long w = 0, h = 0;
  std::vector<Px> p;
  Image(long width, long height) : w(width), h(height), p(size_t(width * height)) {}
  Px& at(long x, long y) { return p[size_t(y * w + x)]; }
  const Px& at(long x, long y) const { return p[size_t(y * w + x)]; }
};

// An image of the build's depth from f(x, y) in 0..1 units (integer builds rounded to levels).
inline PixWorld MakeWorld(long w, long h, const std::function<Px(long, long)>& f) {
  PixWorld world{int(w), int(h)};
  for (long y = 0; y < h; ++y) {
    Pix* row = world.Line(int(y)).pixels;
    for (long x = 0; x < w; ++x) {
      const Px v = f(x, y);
      auto level = [](double u) {
        if constexpr (kInteger) return BuildTraits::Channel(std::lround(std::clamp(u, 0.0, 1.0) * kWhite));
        else return float(u);
      };
      row[x].alpha = level(v[0]);
      row[x].red = level(v[1]);
      row[x].green = level(v[2]);
      row[x].blue = level(v[3]);
    }
  }
  return world;
}

inline Image Read(const PixWorld& world) {
  Image image(world.GetWidth(), world.GetHeight());
  for (long y = 0; y < image.h; ++y) {
    const Pix* row = world.Line(int(y)).pixels;
    for (long x = 0; x < image.w; ++x)
      image.at(x, y) = {double(row[x].alpha), double(row[x].red), double(row[x].green), double(row[x].blue)};
  }
  return image;
}

// Soft alpha from 0.35 to 1 with colour that changes in both directions.
inline Px SoftPicture(long x, long y, long w, long h) {
  const double u = double(x) / double(w), v = double(y) / double(h);
  return {0.675 + 0.325 * std::sin(5.0 * u + 3.0 * v), 0.5 + 0.45 * std::cos(7.0 * u - v), 0.15 + 0.8 * v,
          0.5 + 0.4 * std::sin(6.0 * v + 2.0 * u)};
}

// Another frame: other colours and alpha, so a mix with it shows.
inline Px OtherFrame(long x, long y, long w, long h) {
  const double u = double(x) / double(w), v = double(y) / double(h);
  return {0.9 - 0.5 * u * v, 0.9 - 0.7 * v, 0.3 + 0.5 * u, 0.1 + 0.2 * std::cos(9.0 * u)};
}

struct Settings {
  int style = kStyleDisplace;
  double ax = 0.5, ay = 0.75, bx = 0.5, by = 0.25;  // fractions of the width and height
  double thickness = 4.0;
  double slope = 0.5, mirror = 0.5;
  double frames = 2.0;
};

inline void Fill(BaseKeyFrame& key, const Settings& s) {
  key.SetParamValue(kRemovalStyleID, ParameterValue::FromInt(s.style));
  key.SetParamValue(kPointAXID, ParameterValue::FromFloat(float(s.ax)));
  key.SetParamValue(kPointAYID, ParameterValue::FromFloat(float(s.ay)));
  key.SetParamValue(kPointBXID, ParameterValue::FromFloat(float(s.bx)));
  key.SetParamValue(kPointBYID, ParameterValue::FromFloat(float(s.by)));
  key.SetParamValue(kThicknessID, ParameterValue::FromFloat(float(s.thickness)));
  key.SetParamValue(kSlopeID, ParameterValue::FromFloat(float(s.slope)));
  key.SetParamValue(kMirrorBlendingID, ParameterValue::FromFloat(float(s.mirror)));
  key.SetParamValue(kFramesToOffsetID, ParameterValue::FromFloat(float(s.frames)));
}

// A host whose vertical downsampling is settable.
class WireHost : public ParamsTestHost {
 public:
  unsigned yDen = 1;
  bool GetDownsampleRatios(int* xn, unsigned* xd, int* yn, unsigned* yd) override {
    *xn = 1;
    *xd = yDen;
    *yn = 1;
    *yd = yDen;
    return true;
  }
};

// Renders source through the renderer; the snapshot it worked from goes to `seen`.
inline PixWorld Render(WireHost& host, const PixWorld& source, const Settings& s, const PixWorld* offset = nullptr,
                       SimpleWireRemovalParams* seen = nullptr) {
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  KeyFrame key(&host);
  Fill(key, s);
  SimpleWireRemovalParams params(&host, dest);
  params.mOffsetWorld = s.style == kStyleFrameOffset ? (offset != nullptr ? offset : &source) : nullptr;
  SimpleWireRemovalRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
  if (seen != nullptr) *seen = params;
  return dest;
}

inline PixWorld Render(const PixWorld& source, const Settings& s, const PixWorld* offset = nullptr) {
  WireHost host;
  return Render(host, source, s, offset);
}

// A sample and how far it may stray in an integer build: the sampler rounds its alpha and its
// premultiplied sums to whole levels and truncates the colour it divides back by the alpha,
// which together stay within 3 x white / alpha levels of colour.
struct Sample {
  Px value{};
  double colourSlack = 0.0;
  double alphaSlack = kInteger ? 0.5 : 0.0;  // its alpha comes back rounded to a level
};

inline Sample Bilinear(const Image& in, float x, float y) {
  auto fixed = [](float v) -> long {
    if (std::isnan(v)) return 0;
    const float f = v * 256.0f;
    if (f >= 2147483647.0f) return 2147483647L;
    if (f <= -2147483648.0f) return -2147483648L;
    return long(f);  // toward zero
  };
  const long fx256 = fixed(x), fy256 = fixed(y);
  const long h0 = long(std::floor(double(fx256) / 256.0)), v0 = long(std::floor(double(fy256) / 256.0));
  const long fx = fx256 - h0 * 256, fy = fy256 - v0 * 256, d = (fx * fy) >> 8;
  const long hs[4] = {h0, h0 + 1, h0, h0 + 1}, vs[4] = {v0, v0, v0 + 1, v0 + 1};
  const double weights[4] = {double(256 - fx - fy + d) / 256.0, double(fx - d) / 256.0, double(fy - d) / 256.0,
                             double(d) / 256.0};
  double a = 0.0, r = 0.0, g = 0.0, b = 0.0;
  for (int i = 0; i < 4; ++i) {
    if (hs[i] < 0 || hs[i] >= in.w || vs[i] < 0 || vs[i] >= in.h) continue;
    const Px& p = in.at(hs[i], vs[i]);
    const double pa = p[0] / kWhite;
    a += weights[i] * p[0];
    r += weights[i] * pa * p[1];
    g += weights[i] * pa * p[2];
    b += weights[i] * pa * p[3];
  }
  Sample s;
  if (a <= 0.0) {
    s.colourSlack = kInteger ? std::numeric_limits<double>::infinity() : 0.0;
    return s;
  }
  s.value = {a, r * kWhite / a, g * kWhite / a, b * kWhite / a};
  if constexpr (kInteger) s.colourSlack = a < 1.0 ? std::numeric_limits<double>::infinity() : 3.0 * kWhite / a;
  return s;
}

inline Px Mix(const Px& a, const Px& b, double w) {
  Px out;
  for (int c = 0; c < 4; ++c) out[size_t(c)] = a[size_t(c)] * (1.0 - w) + b[size_t(c)] * w;
  return out;
}

struct Expected {
  Image pixels;
  // per pixel, integer builds only
  std::vector<double> colourSlack, alphaSlack;
  Expected(long w, long h) : pixels(w, h), colourSlack(size_t(w * h), 0.0), alphaSlack(size_t(w * h), 0.0) {}
};

// The wire removal of `in` from the rules, with points in output pixels and the vertical
// downsample ratio `scaleY`; `offset` is the other frame (nullptr: the source stands in).
inline Expected Reference(const Image& in, const Settings& s, double scaleY, const Image* offset) {
  Expected out(in.w, in.h);
  out.pixels = in;
  const double ax = double(float(float(s.ax) * float(in.w))), ay = double(float(float(s.ay) * float(in.h)));
  const double bx = double(float(float(s.bx) * float(in.w))), by = double(float(float(s.by) * float(in.h)));
  const double dx = ax - bx, dy = ay - by, length = std::sqrt(dx * dx + dy * dy);
  const double nx = -dy / length, ny = dx / length, ux = -dx / length, uy = -dy / length;
  const double t = std::max(double(float(s.thickness)) * scaleY, 0.00001);
  const double slope = double(float(s.slope)), mirror = double(float(s.mirror));
  const double strength = std::max(s.style >= kStyleDisplace ? slope : 1.001 - slope, 0.00001);
  for (long y = 0; y < in.h; ++y)
    for (long x = 0; x < in.w; ++x) {
      const double qx = double(x) - ax, qy = double(y) - ay;
      const double d = nx * qx + ny * qy, along = ux * qx + uy * qy;
      if (!(along > 0.0 && along < length && std::fabs(d) < t)) continue;
      const double e = d >= 0.0 ? t : -t, r = std::fabs(d) / t;
      double g = 1.0;
      bool atEnd = true;
      if (along < 1.5) g = 0.66667 * along;
      else if (along > length - 1.5) g = 0.66667 * (length - along);
      else atEnd = false;
      const Px here = in.at(x, y);
      Px result = here;
      double slack = 0.0, alphaSlack = 0.0;
      if (s.style == kStyleFade) {
        double k = 1.0 - (1.0 - r) / strength;
        if (atEnd) k = std::max(k, 1.0 - g);
        if (k > 0.0) result[0] = here[0] * k;
        else result = {0, 0, 0, 0};
      } else if (s.style == kStyleFrameOffset) {
        double w = (1.0 - r) / strength;
        if (atEnd) w = std::min(w, g);
        const Px other = offset != nullptr && x < offset->w && y < offset->h ? offset->at(x, y) : here;
        if (w >= 1.0) result = other;
        else if (w > 0.0) result = Mix(here, other, w);
      } else {
        const double o = (e - d) * strength, k2 = -2.0 * d - o;
        // Along the row the shifts take the normal's side, so both samples lie outside the band.
        const bool across = s.style == kStyleDisplace;
        const double side = nx < 0.0 ? -1.0 : 1.0;
        const Sample p1 =
            across ? Bilinear(in, float(x + o * nx), float(y + o * ny)) : Bilinear(in, float(x + o * side), float(y));
        const Sample p2 =
            across ? Bilinear(in, float(x + k2 * nx), float(y + k2 * ny)) : Bilinear(in, float(x + k2 * side), float(y));
        const double m = std::clamp((1.0 - r) * mirror, 0.0, 1.0);
        const Px v = Mix(p1.value, p2.value, m);
        const double gain = atEnd ? std::clamp(g, 0.0, 1.0) : 1.0;
        auto share = [](double w, double sl) { return w > 0.0 ? w * sl : 0.0; };
        slack = gain * (share(1.0 - m, p1.colourSlack) + share(m, p2.colourSlack));
        alphaSlack = gain * p1.alphaSlack;
        result = Mix(here, v, gain);
      }
      out.pixels.at(x, y) = result;
      out.colourSlack[size_t(y * in.w + x)] = slack;
      out.alphaSlack[size_t(y * in.w + x)] = alphaSlack;
    }
  return out;
}

// Checks every pixel: within 1e-5 in the float build; within one level in the integer builds,
// sampled pixels also within the sampler's own rounding.
inline void ExpectNear(const PixWorld& got, const Expected& want, const std::string& what) {
  const Image g = Read(got);
  ASSERT_EQ(g.w, want.pixels.w) << what;
  ASSERT_EQ(g.h, want.pixels.h) << what;
  int reported = 0;
  for (long y = 0; y < g.h; ++y)
    for (long x = 0; x < g.w; ++x)
      for (int c = 0; c < 4; ++c) {
        double tolerance = kInteger ? 1.0 : 1e-5;
        if (kInteger) tolerance += (c > 0 ? want.colourSlack : want.alphaSlack)[size_t(y * g.w + x)];
        const double diff = std::fabs(g.at(x, y)[size_t(c)] - want.pixels.at(x, y)[size_t(c)]);
        if (!(diff <= tolerance) && reported++ < 8)
          ADD_FAILURE() << what << " at (" << x << ", " << y << ") channel " << c << ": got " << g.at(x, y)[size_t(c)]
                        << ", want " << want.pixels.at(x, y)[size_t(c)];
      }
}

}  // namespace wiretest
