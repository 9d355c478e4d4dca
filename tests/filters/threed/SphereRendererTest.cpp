// The sphere renderer against its model in double precision, every pixel of a table of
// settings at both qualities; the pinned values of its default light, its rim and its
// coefficients; the noise environment against its lattice model; the workers; bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "SphereReference.h"
#include "compat/Multiprocessing.h"
#include "filters/threed/sphere/KRVSphereRenderer.h"
#include "filters/threed/sphere/SphereNoise.h"

namespace {

using namespace spheretest;
using KRVSphereFilterNS::KRVSphereRenderer;
using multipasstest::MakeWorld;
using multipasstest::Read;
using multipasstest::TapHost;

// With `scalar` every pixel takes the scalar path, also where the processor has the kernel.
PixWorld RenderSphere(TapHost& host, const PixWorld& source, const SphereSettings& s,
                      const PixWorld* reflection = nullptr, bool scalar = false) {
  KeyFrame key(&host);
  Apply(key, s);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  KRVSphereRenderer renderer(&host, key, source, dest, nullptr, reflection);
  if (scalar) renderer.mVectorFront = false;
  renderer.Render();
  return dest;
}

// Opaque gentle gradients.
PixWorld Smooth(long w, long h) { return distorttest::SmoothOpaque(w, h); }

// Gentle gradients with clear, half-clear and opaque bands across the columns, so the front
// shows the back through some texels.
PixWorld Banded(long w, long h) {
  return MakeWorld(w, h, [w, h](long x, long y) {
    const double u = double(x) / double(w), v = double(y) / double(h);
    const long band = (x * 6) / w;
    const double alpha = band == 1 ? 0.0 : band == 4 ? 0.5 : 1.0;
    return Px{alpha, 0.2 + 0.6 * u, 0.8 - 0.5 * v, 0.4 + 0.3 * std::sin(3.0 * u + v)};
  });
}

// A reflection picture of other gradients.
PixWorld Environment(long w, long h) {
  return MakeWorld(w, h, [w, h](long x, long y) {
    const double u = double(x) / double(w), v = double(y) / double(h);
    return Px{1.0, 0.9 - 0.6 * v, 0.3 + 0.5 * u * v, 0.6 + 0.3 * std::cos(2.0 * u)};
  });
}

// Every pixel against the model: unwritten pixels stay clear; written ones match within
// `tolerance` (colour weighted by alpha). Returns how many pixels were compared.
long ExpectMatchesModel(const PixWorld& got, const Image& source, const Image* reflection, const SphereSettings& s,
                        bool best, double tolerance, const std::string& what) {
  const Image have = Read(got);
  const SphereModel model(s, have.w, have.h);
  long compared = 0;
  int misses = 0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      bool undecided = false, loose = false;
      const std::optional<Px> want = model.Pixel(source, reflection, best, x, y, undecided, loose);
      if (undecided) continue;
      const Px& p = have.at(x, y);
      ++compared;
      const Px w = want.value_or(Px{});
      const double allowed = want ? tolerance + (loose ? kWhite / 255.0 : 0.0) : 0.0;
      for (size_t c = 0; c < 4; ++c) {
        const double e = c == 0 ? std::fabs(p[0] - w[0]) : std::fabs(p[c] * p[0] - w[c] * w[0]) / kWhite;
        if (!(e <= allowed) && misses++ < 6)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") channel " << c << " is " << p[c] << ", wants "
                        << w[c] << (want ? "" : " (unwritten)") << " alpha " << p[0] << "/" << w[0] << (loose ? " loose" : "");
      }
    }
  EXPECT_EQ(misses, 0) << what;
  return compared;
}

// The model's best-quality boxes and the renderer's 1/256-pixel boxes, the float roundings
// near level steps and the resampler's rounding in the integer builds.
const double kTolerance = kInteger ? (kWhite == 255.0 ? 3.0 : 3.0 * 128.0) : 2e-3;

const struct SphereCase {
  const char* name;
  SphereSettings s;
  bool banded = false;
  bool withMap = false;
} kCases[] = {
    {"defaults", {}},
    {"turned", {.rotX = 30, .rotY = 45, .rotZ = -20}},
    {"Rotation Y 90, large, off centre", {.radius = 1.2, .rotY = 90, .offsetX = 0.4, .offsetY = 0.6}},
    {"front and back through clear bands", {.rotY = 30}, true},
    {"front only", {.rotY = 30, .render = 1}, true},
    {"back only", {.rotY = 30, .render = 2}, true},
    {"falloff", {.rotY = 60, .falloff = true}, true},
    {"internal shadows", {.rotY = 30, .lightDirection = 120, .lightDepth = -0.3, .shadows = true}, true},
    {"light from behind", {.lightDirection = 200, .lightDepth = -0.8, .specular = 1.0, .roughness = 0.1}},
    {"noise reflection", {.rotX = 10, .rotY = 20, .rotZ = 30, .reflective = 0.6}},
    {"full noise reflection", {.reflective = 1.0}, true},
    {"mapped reflection", {.rotY = 70, .reflective = 0.5}, false, true},
    {"mapped reflection through clear bands", {.rotY = 20, .reflective = 1.0, .shadows = true}, true, true},
    {"summed above 1", {.ambient = 0.5, .diffuse = 1.0, .specular = 1.0}},
};

TEST(SphereRenderer, MatchesTheModelAtBothQualities) {
  constexpr long kW = 96, kH = 72;
  const PixWorld smooth = Smooth(kW, kH), banded = Banded(kW, kH), map = Environment(kW, kH);
  const Image smoothImage = Read(smooth), bandedImage = Read(banded), mapImage = Read(map);
  for (const SphereCase& c : kCases)
    for (int quality : {0, 2})
      for (bool scalar : {false, true}) {
      TapHost host;
      host.quality = quality;
      const PixWorld& source = c.banded ? banded : smooth;
      const std::string what = std::string(c.name) + (quality == 2 ? ", best" : ", low") + (scalar ? ", scalar" : "");
      const PixWorld got = RenderSphere(host, source, c.s, c.withMap ? &map : nullptr, scalar);
      const long compared = ExpectMatchesModel(got, c.banded ? bandedImage : smoothImage, c.withMap ? &mapImage : nullptr,
                                               c.s, quality == 2, kTolerance, what);
      EXPECT_GT(compared, kW * kH / 2) << what;
    }
}

}  // namespace

namespace {

PixWorld Uniform(long w, long h, double level) {
  return MakeWorld(w, h, [level](long, long) { return Px{1.0, level, level, level}; });
}

// The default light at the ball's centre: the sum 1.0625 scaled to 1 leaves T = 0.39159, a
// darkening of 55 levels; rotations 0 put the layer's centre there.
TEST(SphereRenderer, TheDefaultLightDarkensTheCentreBy55Levels) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Uniform(96, 72, 0.6);
  KeyFrame key(&host);
  Apply(key, SphereSettings{});
  PixWorld dest(96, 72);
  KRVSphereRenderer r(&host, key, source, dest, nullptr, nullptr);
  EXPECT_FLOAT_EQ(r.mSpecular, float(0.5 / 1.0625));
  EXPECT_FLOAT_EQ(r.mDiffuse, float(0.5 / 1.0625));
  EXPECT_FLOAT_EQ(r.mAmbient, float(0.0625 / 1.0625));
  EXPECT_FLOAT_EQ(r.mSpecPower, 32.0f);
  const KRVSphereRenderer::TexturePosition at = r.TextureAt({0.0, 0.0, -1.0}, true);
  EXPECT_NEAR(at.x, 0.5 * 95, 1e-4);
  EXPECT_NEAR(at.y, 0.5 * 71, 1e-4);
  const double t = 0.5 / 1.0625 * (std::sqrt(0.5) + std::pow(std::sqrt(0.5), 32)) + 0.0625 / 1.0625;
  EXPECT_NEAR(t, 0.39159, 1e-5);
  EXPECT_EQ(int(t * 512 - 256), -55);

  r.Render();
  const Pix& centre = dest.Line(36).pixels[48];
  const Pix& sample = source.Line(35).pixels[47];
  if constexpr (!kInteger) {
    EXPECT_FLOAT_EQ(centre.red, sample.red * (1.0f - 55.0f / 255.0f));
  } else if constexpr (kWhite == 255.0) {
    EXPECT_EQ(int(centre.red), (int(sample.red) * 201) >> 8);
  } else {
    EXPECT_EQ(int(centre.red), (int(sample.red) * 25728) >> 15);
  }
  EXPECT_EQ(centre.alpha, sample.alpha);
}

// 720 x 486 at "Radius" 0.5: r = 217.17; nothing beyond r / 2 from the centre is written and
// the last two units of r fade linearly in squared distance.
TEST(SphereRenderer, TheRimFadesInSquaredDistanceAndNothingBeyondIsWritten) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Uniform(720, 486, 0.7);
  const PixWorld got = RenderSphere(host, source, SphereSettings{});
  const double r = 0.5 * std::hypot(720.0, 486.0) / 2.0;
  EXPECT_NEAR(r, 217.17, 0.01);
  const double outer = r / 2, inner = (r - 2) / 2;
  EXPECT_NEAR(outer, 108.58, 0.01);
  EXPECT_NEAR(inner, 107.58, 0.01);
  int faded = 0;
  for (long y = 0; y < 486; ++y)
    for (long x = 0; x < 720; ++x) {
      const double d2 = (x - 360.0) * (x - 360.0) + (y - 243.0) * (y - 243.0);
      const Pix& p = got.Line(int(y)).pixels[x];
      const double alpha = double(p.alpha) / kWhite;
      if (d2 > outer * outer + 0.05) {
        ASSERT_EQ(p.alpha, 0) << x << ", " << y;
        ASSERT_EQ(p.red, 0) << x << ", " << y;
      } else if (d2 > inner * inner + 0.05 && d2 < outer * outer - 0.05) {
        const double e = (outer * outer - d2) / (outer * outer - inner * inner);
        ASSERT_NEAR(alpha, e, kInteger ? 1.5 / kWhite : 1e-4) << x << ", " << y;
        ++faded;
      } else if (d2 < inner * inner - 0.05) {
        ASSERT_EQ(alpha, 1.0) << x << ", " << y;
      }
    }
  EXPECT_GT(faded, 600);
}

TEST(SphereRenderer, CoefficientsAndReflective) {
  struct Case {
    SphereSettings s;
    float specular, diffuse, ambient, reflective;
  };
  const Case cases[] = {
      // Scaled down together to sum 1.
      {{.ambient = 0.5, .diffuse = 1.0, .specular = 1.0}, 0.4f, 0.4f, 0.2f, 0.0f},
      // Below 1 they stay.
      {{.ambient = 0.1, .diffuse = 0.3, .specular = 0.2}, 0.2f, 0.3f, 0.1f, 0.0f},
      // "Reflective" takes its share from the diffuse term; at 1 it removes it.
      {{.ambient = 0.1, .diffuse = 0.6, .specular = 0.2, .reflective = 0.5}, 0.2f, 0.3f, 0.1f, 0.5f},
      {{.ambient = 0.1, .diffuse = 0.6, .specular = 0.2, .reflective = 1.0}, 0.2f, 0.0f, 0.1f, 1.0f},
      {{.ambient = 0.1, .diffuse = 0.6, .specular = 0.2, .reflective = 3.0}, 0.2f, 0.0f, 0.1f, 1.0f},
  };
  for (const Case& c : cases) {
    TapHost host;
    KeyFrame key(&host);
    Apply(key, c.s);
    const PixWorld source = Uniform(8, 8, 0.5);
    PixWorld dest(8, 8);
    const KRVSphereRenderer r(&host, key, source, dest, nullptr, nullptr);
    EXPECT_FLOAT_EQ(r.mSpecular, c.specular);
    EXPECT_FLOAT_EQ(r.mDiffuse, c.diffuse);
    EXPECT_FLOAT_EQ(r.mAmbient, c.ambient);
    EXPECT_FLOAT_EQ(r.mReflective, c.reflective);
  }
}

// Without a map the reflection at the centre (reflection vector (0, 0, 1)) is the noise at
// (3 Rv + the rotations / 60), "Rotation Y" as 180 - it.
TEST(SphereRenderer, TheNoiseEnvironmentTurnsWithTheRotations) {
  const double rotations[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {45, -30, 200}};
  std::vector<double> noises;
  for (const auto& rot : rotations) {
    TapHost host;
    host.quality = 0;
    const PixWorld source = Uniform(96, 72, 0.5);
    const SphereSettings s{.rotX = rot[0], .rotY = rot[1], .rotZ = rot[2], .specular = 0.0, .reflective = 1.0};
    const PixWorld got = RenderSphere(host, source, s);
    const double noise = ReferenceNoise(float(rot[0] / 60), float((180 - rot[1]) / 60), float(3 + rot[2] / 60));
    const double grey = kInteger ? std::clamp(std::trunc(kWhite == 255 ? 128 * noise + 127.5 : 16384 * noise + 16383.5), 0.0, kWhite)
                                 : std::clamp(0.5 * noise + 0.5, 0.0, 1.0);
    const Pix& centre = got.Line(36).pixels[48];
    EXPECT_NEAR(double(centre.green), grey, kInteger ? 1.0 : 1e-5) << rot[0] << " " << rot[1] << " " << rot[2];
    noises.push_back(noise);
  }
  // The cases are apart: a renderer that does not turn the noise fails one of them.
  for (size_t i = 1; i < noises.size(); ++i) EXPECT_GT(std::fabs(noises[i] - noises[0]), 1e-3) << i;
}

TEST(SphereNoise, MatchesItsLatticeModelAtRandomPoints) {
  std::mt19937 random(88);
  std::uniform_real_distribution<float> coordinate(-40.0f, 40.0f);
  double worst = 0.0;
  for (int i = 0; i < 1000; ++i) {
    const float p[3] = {coordinate(random), coordinate(random), coordinate(random)};
    const double want = ReferenceNoise(p[0], p[1], p[2]);
    worst = std::max(worst, std::fabs(double(KRVSphereFilterNS::fnoise3(p)) - want));
  }
  EXPECT_LT(worst, 1e-6);
}

// Negative corners shift bits out of the top: the hash wraps as unsigned 32-bit arithmetic.
TEST(SphereNoise, TheHashWrapsInUnsigned32Bits) {
  const int32_t corners[][3] = {{0, 0, 0}, {-1, -1, -1}, {-600000, 12345, -7}, {2147483647, -2147483647 - 1, 99},
                                {10000, -20000, 30000}};
  for (const auto& c : corners)
    EXPECT_FLOAT_EQ(KRVSphereFilterNS::LatticeHash(c[0], c[1], c[2]), float(ReferenceHash(c[0], c[1], c[2])))
        << c[0] << " " << c[1] << " " << c[2];
  const float huge[3] = {std::numeric_limits<float>::quiet_NaN(), 1e30f, -std::numeric_limits<float>::infinity()};
  EXPECT_TRUE(std::isfinite(KRVSphereFilterNS::fnoise3(huge)));
}

TEST(SphereRenderer, OneAndSixteenWorkersGiveTheSamePixels) {
  const SphereSettings cases[] = {{.rotX = 20, .rotY = 30, .reflective = 0.4, .shadows = true, .falloff = true},
                                  {.radius = 2.0, .render = 2}};
  for (const SphereSettings& s : cases)
    for (int quality : {0, 2}) {
      std::vector<PixWorld> renders;
      for (unsigned workers : {1u, 16u}) {
        MPSetProcessorsForTesting(workers);
        TapHost host;
        host.quality = quality;
        renders.push_back(RenderSphere(host, Banded(203, 157), s));
        MPSetProcessorsForTesting(0);
      }
      EXPECT_TRUE(multipasstest::SamePixels(renders[0], renders[1])) << quality;
    }
}

}  // namespace
