// What the glass and blob renderer tests share: bump pictures, a render through the whole
// renderer that keeps its height map, the map rebuilt by the test from the image channel and
// two triangle blurs, and the lit pixel worked out in double precision from the normal the
// test forms (nearest sampling, a distant light).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/queue/QueueTestSupport.h"
#include "lighting/BlobRIPReference.h"
#include "lighting/KRVLight.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace lithmtest {

constexpr double kWhite = double(kBuildWhiteLevel);
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Heights as the shaders see them: the map's values on the 0-to-1 scale.
constexpr double kUnit = BuildTraits::kIsInteger ? 1.0 / kWhite : 1.0;

inline double Fraction(double level) { return level / kWhite; }

// A grey bump of level v (a fraction) with alpha a, exact in every depth when v × white is whole.
inline PixWorld GreyWorld(int width, int height, double v, double a = 1.0) {
  return blobtest::MakeWorld(width, height, [&](int, int) {
    return PixFloat{{float(a), float(v), float(v), float(v)}};
  });
}

// A smooth bump of sines, coloured so that every channel differs, alpha below full in places.
inline PixWorld SineBump(int width, int height) {
  return blobtest::MakeWorld(width, height, [](int x, int y) {
    const auto wave = [](double t) { return float(0.5 + 0.45 * std::sin(t)); };
    return PixFloat{{x % 9 == 0 ? 0.5f : 1.0f, wave(x * 0.21 + y * 0.05), wave(y * 0.17 - x * 0.08),
                     wave((x + y) * 0.13)}};
  });
}

inline KRVLightParams Unlit() {
  KRVLightParams p = blobtest::OverheadLight(1.0f, 0.0f, 0.0f, 0.02f, 50.0f, 0.0f);
  p.mLightOn = false;
  return p;
}

// A distant light from the upper left with every surface term.
inline KRVLightParams Lit(float noise = 0.0f) {
  KRVLightParams p = blobtest::OverheadLight(0.5f, 0.5f, 1.0f, 0.03f, 50.0f, noise);
  p.mLightVector = {-0.2785f, -0.2785f, 0.9191f};
  return p;
}

// A chooser map of one weight (a fraction) everywhere.
inline std::unique_ptr<ChannelProcessMap> UniformChooser(int width, int height, double weight) {
  auto map = std::make_unique<ChannelProcessMap>(height, width, false, true);
  const MapCell cell = BuildTraits::kIsInteger ? MapCell(std::lround(weight * 1024.0)) : MapCell(weight);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) map->Row(y)[x] = cell;
  return map;
}

struct Rendered {
  std::unique_ptr<PixWorld> out;
  int rows = 0, columns = 0;
  std::vector<float> heights;  // the renderer's map, row-major
  double Height(int y, int x) const {
    return y >= 0 && y < rows && x >= 0 && x < columns ? double(heights[size_t(y) * columns + x]) : 0.0;
  }
};

// The whole renderer on the record and key frame; the output starts as a marker colour so that a
// render that writes nothing shows.
template <class Renderer, class Params>
Rendered RenderThrough(Params params, BaseKeyFrame& keyFrame, const PixWorld& source, unsigned processors = 4,
             int stopFromCall = 0) {
  ProcessorScope scope(processors);
  ScriptedHost host;
  host.mStopFromCall = stopFromCall;
  Rendered r;
  r.out = std::make_unique<PixWorld>(source.GetWidth(), source.GetHeight());
  for (int y = 0; y < r.out->GetHeight(); ++y)
    for (int x = 0; x < r.out->GetWidth(); ++x) r.out->Line(y).pixels[x] = Pix::Blue;
  Renderer renderer(&host, keyFrame, source, *r.out, params);
  renderer.Render();
  if (const Float32Map* map = params.mHeightMap) {
    r.rows = map->Rows();
    r.columns = map->Columns();
    for (int y = 0; y < r.rows; ++y) r.heights.insert(r.heights.end(), map->Row(y), map->Row(y) + r.columns);
  }
  return r;
}

// The height of a pixel for the weighted channels, worked out by the test on the channel's own
// scale as the float build sums it: luma 77, 150, 29 over 256, the average a third each, by
// alpha where the channel weighs by it. No value for the other channels.
inline bool WeightedHeight(const Pix& q, Float32MapChannel channel, double* height) {
  double sum = 0.0;
  if (channel == kFloatMapLuminance || channel == kFloatMapLuminanceByAlpha)
    sum = (77.0 * q.red + 150.0 * q.green + 29.0 * q.blue) / 256.0;
  else if (channel == kFloatMapAverageByAlpha)
    sum = (double(q.red) + double(q.green) + double(q.blue)) * 0.333333;
  else
    return false;
  *height = channel == kFloatMapLuminance ? sum : sum * Fraction(q.alpha);
  return true;
}

// The map the test makes: the channel of the image (the weighted ones from WeightedHeight, the
// others as the map extracts them), blurred twice at the radii given.
inline std::vector<float> BlurredChannel(const PixWorld& image, Float32MapChannel channel, float radiusX,
                                         float radiusY) {
  ScriptedHost host;
  Float32Map map(image, channel, false, Float32MapThreshold(0.5f), 0, false);
  double height = 0.0;
  for (int y = 0; y < map.Rows(); ++y)
    for (int x = 0; x < map.Columns(); ++x)
      if (WeightedHeight(image.Line(y).pixels[x], channel, &height)) map.Row(y)[x] = float(height);
  for (int pass = 0; pass < 2; ++pass) map.BlurMapToMap(radiusX, radiusY, &host, &map, 1.0f, false);
  std::vector<float> values;
  for (int y = 0; y < map.Rows(); ++y) values.insert(values.end(), map.Row(y), map.Row(y) + map.Columns());
  return values;
}

// Two height maps alike within the rounding of single precision on the channel's scale.
inline void ExpectHeightsAlike(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], want[i], 2e-6 * kWhite) << i;
}

inline bool SamePixels(const PixWorld& a, const PixWorld& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.Line(y).pixels, b.Line(y).pixels, size_t(a.GetWidth()) * sizeof(Pix)) != 0) return false;
  return true;
}

inline std::string Show(const Pix& p) {
  return "(" + std::to_string(double(p.alpha)) + ", " + std::to_string(double(p.red)) + ", " +
         std::to_string(double(p.green)) + ", " + std::to_string(double(p.blue)) + ")";
}

// Every pixel of the output against want(x, y), channel by channel as fractions of full (only
// alpha with alphaOnly).
template <class Want>
void ExpectImage(const PixWorld& out, Want want, double tolerance, int limitFailures = 5, bool alphaOnly = false) {
  int failures = 0;
  for (int y = 0; y < out.GetHeight(); ++y)
    for (int x = 0; x < out.GetWidth(); ++x) {
      const Pix got = out.Line(y).pixels[x];
      const PixFloat w = want(x, y);
      const double g[4] = {Fraction(got.alpha), Fraction(got.red), Fraction(got.green), Fraction(got.blue)};
      const double e[4] = {w.alpha, w.red, w.green, w.blue};
      for (int c = 0; c < (alphaOnly ? 1 : 4); ++c)
        if (!(std::fabs(g[c] - e[c]) <= tolerance)) {
          if (++failures <= limitFailures)
            ADD_FAILURE() << "at (" << x << ", " << y << ") channel " << c << ": " << g[c] << " vs " << e[c];
          break;
        }
    }
  EXPECT_EQ(failures, 0);
}

inline PixFloat AsFraction(const Pix& p) {
  return PixFloat{{float(Fraction(p.alpha)), float(Fraction(p.red)), float(Fraction(p.green)),
                   float(Fraction(p.blue))}};
}

// One pixel of the lit refraction worked out in double: the three heights h (here, left, up) on
// the 0-to-1 scale and already signed, the normal (left − here, up − here) × scale × kS with
// depth z, the offset n × refraction × scale × kD folded back into the image, the nearest source
// pixel, the distant light's ambient, diffuse and highlight faded by m, and with clip the
// cut-out at level and its edge alpha.
struct LitReference {
  const PixWorld& source;
  KRVLightParams light;
  double refraction = 0.0;
  double scaleX = 1.0, scaleY = 1.0;
  bool clip = false;

  // The colour c lit from the normal n, the light faded out by m.
  PixFloat Light(PixFloat c, const double n[3], double m) const {
    if (!light.mLightOn) return c;
    const KRVLightParams& p = light;
    const double a = p.mAmbient * (1 - m) + m, b = p.mDiffuse * (1 - m), cs = p.mSpecular * (1 - m);
    const double l[3] = {p.mLightVector.x, p.mLightVector.y, p.mLightVector.z};
    double d = n[0] * l[0] + n[1] * l[1] + n[2] * l[2], s = 0;
    if (d < 0)
      d = 0;
    else if (cs != 0)
      s = blobtest::Highlight(2 * d * n[2] - l[2], p.mSpecularPower);
    float* ch[3] = {&c.red, &c.green, &c.blue};
    for (float* v : ch) {
      const double q = *v;  // a white light
      double r = q * a + q * d * b;
      if (s > 0) r += (q + std::max(1 - q, 0.0) * double(p.NonMetallicFraction())) * s * cs;
      *v = float(std::clamp(r, 0.0, 1.0));
    }
    return c;
  }

  PixFloat Shade(const double h[3], int x, int y, double z, double kS, double m, double kD, double level) const {
    if (clip && h[0] < level && h[1] < level && h[2] < level) return PixFloat{{0, 0, 0, 0}};
    const int w = int(source.GetWidth()), hh = int(source.GetHeight());
    double n[3] = {(h[1] - h[0]) * scaleX * kS, (h[2] - h[0]) * scaleY * kS, z};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len > 0)
      for (double& v : n) v /= len;
    if (w - 2 < 1 || hh - 2 < 1) return clip ? PixFloat{{0, 0, 0, 0}} : AsFraction(source.Line(y).pixels[x]);
    const double px = blobtest::FoldByWalking(x + n[0] * refraction * scaleX * kD, w - 2, 0, w - 1);
    const double py = blobtest::FoldByWalking(y + n[1] * refraction * scaleY * kD, hh - 2, 0, hh - 1);
    PixFloat c = Light(AsFraction(source.Line(int(std::lround(py))).pixels[int(std::lround(px))]), n, m);
    if (clip) {
      const double hi = std::max({h[0], h[1], h[2]}), lo = std::min({h[0], h[1], h[2]});
      if (lo < level && hi != lo) c.alpha = float(c.alpha * (hi - level) / (hi - lo));
    }
    return c;
  }
};

// The three heights of a pixel from a rendered map: here, left (itself at column 0) and up
// (itself at row 0), times the sign.
inline void HeightsAt(const Rendered& r, int x, int y, double sign, double h[3]) {
  h[0] = sign * kUnit * r.Height(y, x);
  h[1] = sign * kUnit * r.Height(y, x > 0 ? x - 1 : 0);
  h[2] = sign * kUnit * r.Height(y > 0 ? y - 1 : 0, x);
}

}  // namespace lithmtest
