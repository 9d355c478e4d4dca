// The water waves renderer against its double-precision model (the seeded waves, the slope,
// the mapped point, the edge treatments, the lighting and the alpha), on bare key frames with
// no filter behind them, as a caller with a key frame of its own builds it; the shortcuts,
// the guards on damaged values and the worker count checked on the images themselves.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "WaterWavesReference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/waterwaves/WaterWavesWideLight.h"
#include "filters/distort/waterwaves/WaterWavesWideSlope.h"
#include "platform/cpu/CpuFeatures.h"
#include "filters/common/AngleConstants.h"
#include "filters/distort/waterwaves/WaterWavesRenderer.h"
#include "shell/FilterShell.h"
#include "shell/host/AEHost.h"

namespace {

using namespace wavestest;
using distorttest::RenderWith;
using distorttest::SameImages;
using distorttest::TapHost;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Renders the settings on a bare key frame, the slopes eight at a time where the processor
// allows (wide) or pixel by pixel.
PixWorld RenderSettings(TapHost& host, const PixWorld& source, const Settings& s, ChannelProcessMap* map = nullptr,
                        bool wide = true) {
  KeyFrame key(&host);
  Fill(key, s);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  WaterWavesRenderer renderer(&host, key, source, dest, map);
  renderer.SetWideSlope(wide);
  renderer.Render();
  return dest;
}

PixWorld RenderSettings(const PixWorld& source, const Settings& s, int quality = 0, bool wide = true) {
  TapHost host;
  host.quality = quality;
  return RenderSettings(host, source, s, nullptr, wide);
}

// The slope paths this processor has.
std::vector<bool> SlopePaths() { return CpuHasAvx2() ? std::vector<bool>{false, true} : std::vector<bool>{false}; }

Frame FrameOf(const TapHost& host, const PixWorld& image, double time = 0.0) {
  Frame f;
  f.w = image.GetWidth();
  f.h = image.GetHeight();
  f.scaleX = double(host.xNum) / double(host.xDen) / double(host.pixelAspect);
  f.scaleY = double(host.yNum) / double(host.yDen);
  f.time = time;
  return f;
}

// Every pixel against the model: nearest reads exact but for points within 0.01 of a pixel
// edge, lit and resampled values within `tolerance` build units.
// slack: a factor on the tolerance where float arguments of many or steep waves lose more.
void ExpectMatchesModel(const PixWorld& got, const Image& source, const Settings& s, const Frame& f, bool highQuality,
                        double tolerance, const std::string& what,
                        const std::function<double(long, long)>& weight = nullptr, double slack = 1.0) {
  const Surface surface = MakeSurface(s, f);
  const Image have = distorttest::Image(multipasstest::Read(got));
  int misses = 0, decided = 0;
  double worst = 0.0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      const Expected want = Pixel(surface, s, f, source, x, y, weight ? weight(x, y) : 1.0, highQuality);
      if (want.undecided) continue;
      ++decided;
      for (int c = 0; c < 4; ++c) {
        const double e = std::fabs(have.at(x, y)[size_t(c)] - want.p[size_t(c)]);
        worst = std::max(worst, e);
        if (!(e <= tolerance * slack + want.slack) && misses++ < 5)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") channel " << c << " is "
                        << have.at(x, y)[size_t(c)] << ", wants " << want.p[size_t(c)] << " (point " << want.x << ", "
                        << want.y << ")";
      }
    }
  EXPECT_EQ(misses, 0) << what << ": worst " << worst;
  EXPECT_GT(decided, have.w * have.h / 2) << what;
}

// How many pixels of the model map to a point outside the picture.
long PointsBeyondTheEdges(const Settings& s, const Frame& f) {
  const Surface surface = MakeSurface(s, f);
  const Image blank(f.w, f.h);
  long beyond = 0;
  for (long y = 0; y < f.h; ++y)
    for (long x = 0; x < f.w; ++x) {
      const Expected e = Pixel(surface, s, f, blank, x, y, 1.0, false);
      beyond += e.x < 0.0 || e.y < 0.0 || e.x >= f.w || e.y >= f.h;
    }
  return beyond;
}

// Float: single against double precision. Integer builds: a level from rounding or truncating
// the other way, a little more in 16 bits where the resampler's 1/256-pixel positions show.
double Tolerance(bool highQuality) {
  if constexpr (!kInteger) return highQuality ? 2e-4 : 1e-4;
  else return kWhite == 255.0 ? 1.0 : (highQuality ? 3.0 : 1.0);
}

Settings Lit() {
  Settings s;
  s.reflections = 60;
  s.top = {255, 200, 40, 40};
  s.bottom = {255, 20, 30, 220};
  s.right = {128, 250, 250, 10};
  return s;
}

TEST(WaterWavesRenderer, MatchesTheModelInDoublePrecision) {
  struct Case {
    const char* what;
    Settings s;
    double slack = 1.0;
  };
  std::vector<Case> cases;
  cases.push_back({"defaults", Settings{}});
  {
    Settings s = Lit();
    s.spotIntensity = 0;
    s.amplitude = 50;
    s.seed = 7;
    cases.push_back({"reflections only", s});
  }
  {
    Settings s = Lit();
    s.spotX = 0.1f;
    s.spotY = 0.95f;  // beyond the inscribed circle
    s.spotWidth = 60;
    s.focus = kFocusManual;
    s.manualFocus = 250;
    cases.push_back({"lit, manual focus, far spotlight", s});
  }
  {
    Settings s;
    s.waves = 20;
    s.amplitude = 200;
    s.wavelength = 10;
    s.edge = kEdgeReflect;
    s.spotIntensity = 0;
    cases.push_back({"reflect beyond the edges", s});
  }
  {
    Settings s;
    s.amplitude = 200;
    s.edge = kEdgeTransparent;
    s.direction = 200;
    s.spotIntensity = 0;
    cases.push_back({"transparent beyond the edges", s});
  }
  {
    Settings s;
    s.amplitude = 200;
    s.spread = 10;
    s.direction = -30;
    s.spotIntensity = 0;
    cases.push_back({"repeat beyond the edges", s});
  }
  {
    Settings s = Lit();
    s.alphaFromWave = true;
    s.undistort = 40;
    cases.push_back({"alpha from the wave, undistort 40", s});
  }
  {
    Settings s = Lit();
    s.undistort = -50;
    s.alphaFromWave = true;
    cases.push_back({"undistort -50", s});
  }
  {
    Settings s;
    s.undistort = 50;
    s.reflections = 100;
    s.spotX = s.spotY = 0.5f;
    cases.push_back({"undistort 50 halves displacement and light", s});
  }
  {
    Settings s = Lit();
    s.lightOnly = true;
    s.reflections = 100;
    cases.push_back({"light only", s});
  }
  {
    Settings s;
    s.waves = 100;
    s.amplitude = -40;
    s.speed = -60;
    s.wavelengthSpread = 200;
    s.seed = 32767;
    cases.push_back({"100 waves, negative amplitude", s, 6.0});
  }
  {
    Settings s;
    s.texture = kTextureCombined;
    s.amplitude = 80;
    cases.push_back({"texture X Y combined", s});
  }
  {
    Settings s;
    s.texture = kTextureIndependent;
    s.amplitude = 80;
    cases.push_back({"texture X Y independent", s});
  }
  const PixWorld picture = distorttest::Checkered(64, 48), smooth = distorttest::SmoothOpaque(64, 48);
  for (const Case& c : cases) {
    if (c.s.edge != kEdgeRepeat || c.s.amplitude == 200)
      EXPECT_GT(PointsBeyondTheEdges(c.s, FrameOf(TapHost{}, picture)), 20) << c.what;
    for (int quality : {0, 2})
      for (bool wide : SlopePaths()) {
        const PixWorld& source = quality == 2 ? smooth : picture;
        TapHost host;
        host.quality = quality;
        const PixWorld got = RenderSettings(host, source, c.s, nullptr, wide);
        ExpectMatchesModel(got, multipasstest::Read(source), c.s, FrameOf(host, source), quality == 2,
                           Tolerance(quality == 2),
                           std::string(c.what) + (quality == 2 ? ", best" : ", normal") + (wide ? ", wide" : ""),
                           nullptr, c.slack);
      }
  }
}

// Half resolution across and a pixel aspect of 2: the waves keep their place on the
// full-resolution square picture.
TEST(WaterWavesRenderer, FollowsDownsamplingAndPixelAspect) {
  Settings s = Lit();
  s.alphaFromWave = true;
  for (int variant = 0; variant < 3; ++variant)
    for (int quality : {0, 2}) {
      TapHost host;
      host.quality = quality;
      if (variant == 0) host.xDen = 2;
      if (variant == 1) host.pixelAspect = 2.0f;
      if (variant == 2) host.yDen = 2, host.xDen = 4, host.pixelAspect = 0.9f;
      const PixWorld source = quality == 2 ? distorttest::SmoothOpaque(48, 40) : distorttest::Checkered(48, 40);
      const PixWorld got = RenderSettings(host, source, s, nullptr, false);
      ExpectMatchesModel(got, multipasstest::Read(source), s, FrameOf(host, source), quality == 2,
                         Tolerance(quality == 2), "variant " + std::to_string(variant) + " quality " + std::to_string(quality));
      // A pixel on its own, at the running sum of 1 / x scale, is the rendered pixel.
      KeyFrame key(&host);
      Fill(key, s);
      const WaterWavesRenderer r(&host, key, source, got, nullptr);
      const int row = 7;
      const float ys = float(row) * r.mInverseScaleY;
      float xs = 0.0f;
      for (int column = 0; column < 48; ++column) {
        Pix alone;
        r.WaterWavesImage(xs, ys, &source.Line(row).pixels[column], &alone, row, column, float(column), float(row));
        const Pix& p = got.Line(row).pixels[column];
        EXPECT_TRUE(alone.alpha == p.alpha && alone.red == p.red && alone.green == p.green && alone.blue == p.blue)
            << variant << " " << column;
        xs += r.mInverseScaleX;
      }
    }
}

TEST(WaterWavesRenderer, ChooserWeightsRaiseTheUndistortFraction) {
  const PixWorld source = distorttest::Checkered(64, 48);
  const auto weight = [](long x, long y) {
    if (x < 16) return 0.0;
    if (x < 32) return 0.5;
    if (x < 48) return y < 24 ? 1.0 : 0.25;
    return double(x + y) / 120.0;
  };
  auto map = distorttest::MakeWeightMap(64, 48, weight);
  const auto stored = [&weight](long x, long y) {
    return kInteger ? double(std::lround(weight(x, y) * kMapCellFull)) / kMapCellFull : weight(x, y);
  };
  Settings s = Lit();
  s.alphaFromWave = true;
  s.undistort = 20;
  TapHost host;
  host.quality = 0;
  const PixWorld got = RenderSettings(host, source, s, map.get());
  ExpectMatchesModel(got, multipasstest::Read(source), s, FrameOf(host, source), false, Tolerance(false), "weights",
                     stored);
  // Weight 0: the source pixel itself, unlit and with its own alpha.
  for (long y = 0; y < 48; ++y)
    for (long x = 0; x < 16; ++x) {
      const Pix &p = got.Line(int(y)).pixels[x], &q = source.Line(int(y)).pixels[x];
      ASSERT_TRUE(p.alpha == q.alpha && p.red == q.red && p.green == q.green && p.blue == q.blue) << x << ", " << y;
    }
}

// One wave on 640 x 480 (frame scale 1): the mean wavelength, the mean direction as a compass
// bearing, and the height normalised by n - 2/3.
TEST(WaterWavesRenderer, OneWaveKeepsTheMeanWavelengthDirectionAndHeight) {
  TapHost host;
  const PixWorld source(640, 480), dest(640, 480);
  for (float direction : {0.0f, 45.0f, 90.0f, 181.0f, -300.0f}) {
    Settings s;
    s.waves = 1;
    s.direction = direction;
    KeyFrame key(&host);
    Fill(key, s);
    const WaterWavesRenderer r(&host, key, source, dest, nullptr);
    ASSERT_FALSE(r.mNoEffect);
    EXPECT_NEAR(r.mFrameScale, 1.0, 1e-6);
    EXPECT_NEAR(r.mWaveLengths[0], 64.0, 1e-3);
    EXPECT_NEAR(r.mWaveDirections[0], (direction - 90.0) * kPi / 180.0, 1e-6) << direction;
    EXPECT_NEAR(r.mWaveAmplitudes[0], 0.57735 * 30.0, 1e-3);
    const double k = std::hypot(double(r.mWaveKx[0]), double(r.mWaveKy[0]));
    EXPECT_NEAR(k, 2.0 * kPi / 64.0, 1e-6);
    if (direction == 90.0f) {
      // Travelling right: the displacement is horizontal, at most 1.7004 pixels.
      EXPECT_NEAR(std::fabs(r.mWaveAmplitudes[0]) * k * r.mFrameScale, 1.7004, 1e-3);
      EXPECT_LT(std::fabs(r.mWaveAmplitudes[0] * r.mWaveKy[0] * r.mFrameScale), 1e-4);
    }
  }
}

// The wave set of the model, wave by wave.
TEST(WaterWavesRenderer, WaveTablesFollowTheSeededGenerator) {
  struct Case {
    float waves, seed, spread, wavelengthSpread;
  };
  const Case cases[] = {{5, 1, 90, 45}, {100, 12345, 360, 250}, {3, 0, 30, 55.9f}, {17, -9, -120, 0}};
  TapHost host;
  host.xDen = 2;
  const PixWorld source(200, 120), dest(200, 120);
  for (const Case& c : cases) {
    Settings s;
    s.waves = c.waves;
    s.seed = c.seed;
    s.spread = c.spread;
    s.wavelengthSpread = c.wavelengthSpread;
    KeyFrame key(&host);
    Fill(key, s);
    const WaterWavesRenderer r(&host, key, source, dest, nullptr);
    const Surface model = MakeSurface(s, FrameOf(host, dest));
    ASSERT_EQ(r.mWaveCount, int(model.waves.size()));
    for (int i = 0; i < r.mWaveCount; ++i) {
      const Wave& w = model.waves[size_t(i)];
      const std::string at = "seed " + std::to_string(c.seed) + " wave " + std::to_string(i);
      EXPECT_NEAR(r.mWaveLengths[i], w.length, 1e-5 * w.length) << at;
      EXPECT_NEAR(r.mWaveAmplitudes[i], w.amplitude, 1e-5 * std::fabs(w.amplitude) + 1e-6) << at;
      EXPECT_NEAR(r.mWaveDirections[i], w.direction, 1e-5) << at;
      EXPECT_NEAR(r.mWaveOmega[i], w.omega, 1e-5 * std::fabs(w.omega)) << at;
      EXPECT_NEAR(r.mWavePhase[i], w.phase, 1e-4) << at;
    }
  }
}

// Nothing to do: an exact copy, even with reflections; the undistort shortcut at 99.9 %.
TEST(WaterWavesRenderer, CopiesTheSourceWhenNothingChanges) {
  struct Case {
    const char* what;
    float waves, amplitude, spotIntensity, undistort;
    bool copies;
  };
  const Case cases[] = {
      {"no waves, reflections", 0, 30, 100, 0, true},
      {"flat, unlit, reflections", 5, 0, 0, 0, true},
      {"undistort 100", 5, 30, 100, 100, true},
      {"undistort 99.9", 5, 30, 100, 99.9f, true},
      {"undistort 99.7", 5, 30, 100, 99.7f, false},
      {"wave count not a number", kNaN, 30, 100, 0, true},
      {"wave count below 0", -3, 30, 100, 0, true},
      {"undistort not a number", 5, 30, 100, kNaN, false},
  };
  const PixWorld source = distorttest::Checkered(40, 30);
  for (const Case& c : cases)
    for (int quality : {0, 2}) {
      Settings s = Lit();
      s.spotX = s.spotY = 0.5f;  // so that even flat water would show the spotlight
      s.waves = c.waves;
      s.amplitude = c.amplitude;
      s.spotIntensity = c.spotIntensity;
      s.undistort = c.undistort;
      EXPECT_EQ(SameImages(RenderSettings(source, s, quality), source), c.copies) << c.what << " quality " << quality;
    }
}

// Flat water under a spotlight at the centre: no displacement and the full spot everywhere.
TEST(WaterWavesRenderer, FlatWaterUnderTheCentredSpotlightAddsTheSpotColour) {
  const PixWorld source = distorttest::SmoothOpaque(32, 24);
  Settings s;
  s.amplitude = 0;
  s.spotX = s.spotY = 0.5f;
  for (bool lightOnly : {false, true}) {
    s.lightOnly = lightOnly;
    const Image got = multipasstest::Read(RenderSettings(source, s)), in = multipasstest::Read(source);
    const double add[3] = {150.0 / 255.0, 1.0, 1.0};
    for (long y = 0; y < in.h; ++y)
      for (long x = 0; x < in.w; ++x) {
        EXPECT_EQ(got.at(x, y)[0], kWhite);
        for (int c = 0; c < 3; ++c) {
          const double base = lightOnly ? 0.0 : in.at(x, y)[size_t(c + 1)];
          const double want = kInteger ? std::min(std::round(base + add[c] * kWhite), kWhite) : base + add[c];
          ASSERT_NEAR(got.at(x, y)[size_t(c + 1)], want, kInteger ? 1.0 : 1e-6) << x << ", " << y << " channel " << c;
        }
      }
  }
}

TEST(WaterWavesRenderer, TextureOfFlatWaterIsBlackWithTheSourceAlpha) {
  const PixWorld source = distorttest::Checkered(20, 10);
  Settings s;
  s.amplitude = 0;  // with the spotlight on, so the frame is rendered
  s.texture = kTextureIndependent;
  const Image got = multipasstest::Read(RenderSettings(source, s)), in = multipasstest::Read(source);
  for (size_t i = 0; i < in.p.size(); ++i) EXPECT_EQ(got.p[i], (Px{in.p[i][0], 0.0, 0.0, 0.0})) << i;
}

// Colour parameters on 0..1: times 0.003921569 from the byte, the 16-bit build from its own
// level (c x 257) >> 1, 32768 for 255, times 1/32768.
TEST(WaterWavesRenderer, ColourParametersTakeTheBuildsScale) {
  TapHost host;
  const PixWorld source(8, 8), dest(8, 8);
  for (int c : {0, 1, 128, 150, 254, 255}) {
    Settings s;
    const uint8_t b = uint8_t(c);
    s.spotColour = {b, b, 0, b};
    s.left = {b, 0, b, 0};
    KeyFrame key(&host);
    Fill(key, s);
    const WaterWavesRenderer r(&host, key, source, dest, nullptr);
    const float want = kWhite == 32768.0 ? float(c == 255 ? 32768 : (c * 257) >> 1) * (1.0f / 32768.0f)
                                         : float(c) * 0.003921569f;
    EXPECT_EQ(r.mSpotColor[0], want) << c;
    EXPECT_EQ(r.mSpotColor[1], 0.0f) << c;
    EXPECT_EQ(r.mSpotColor[2], want) << c;
    EXPECT_EQ(r.mReflectColors[0].alpha, want) << c;
    EXPECT_EQ(r.mReflectColors[0].green, want) << c;
    EXPECT_EQ(r.mReflectColors[4].green, want) << c;
  }
}

// Items past the six of "Spotlight Focus" (damaged projects give up to 255) count as Normal.
TEST(WaterWavesRenderer, SpotlightFocusItemsGiveTheirExponents) {
  struct Case {
    int item;
    float manual, exponent;
  };
  const Case cases[] = {{0, 100, 0.25f}, {1, 100, 0.8f}, {2, 300, 1.0f}, {3, 100, 1.25f}, {4, 100, 4.0f},
                        {5, 100, 1.0f},  {5, 250, 2.5f}, {6, 250, 1.0f}, {9, 250, 1.0f}, {255, 100, 1.0f},
                        {-1, 250, 1.0f}, {INT_MAX, 250, 1.0f}};
  TapHost host;
  const PixWorld source(16, 16), dest(16, 16);
  for (const Case& c : cases) {
    Settings s;
    s.focus = c.item;
    s.manualFocus = c.manual;
    KeyFrame key(&host);
    Fill(key, s);
    EXPECT_FLOAT_EQ(WaterWavesRenderer(&host, key, source, dest, nullptr).mSpotFocus, c.exponent) << c.item;
  }
}

// Values outside the valid ranges, as another caller's key frame may hold them.
TEST(WaterWavesRenderer, LimitsWaveCountAndSeedBeforeConverting) {
  const PixWorld source = distorttest::Checkered(32, 24);
  struct Case {
    const char* what;
    float waves, seed, sameWaves, sameSeed;
  };
  const Case cases[] = {
      {"150 waves are 100", 150, 1, 100, 1},
      {"1e30 waves are 100", 1e30f, 1, 100, 1},
      {"seed 1e12 is the largest", 5, 1e12f, 5, 2147483520.0f},
      {"seed -1e12 is the smallest", 5, -1e12f, 5, -2147483648.0f},
      {"seed not a number is 0", 5, kNaN, 5, 0},
  };
  for (const Case& c : cases) {
    Settings s = Lit(), same = Lit();
    s.waves = c.waves;
    s.seed = c.seed;
    same.waves = c.sameWaves;
    same.seed = c.sameSeed;
    EXPECT_TRUE(SameImages(RenderSettings(source, s), RenderSettings(source, same))) << c.what;
  }
  TapHost host;
  KeyFrame key(&host);
  Settings s;
  s.waves = 1e9f;
  Fill(key, s);
  EXPECT_EQ(WaterWavesRenderer(&host, key, source, source, nullptr).mWaveCount, 100);
}

// "View Texture" values beyond its three items would write no colour: they show the picture.
TEST(WaterWavesRenderer, ViewTextureBeyondItsItemsIsOff) {
  const PixWorld source = distorttest::Checkered(32, 24);
  const PixWorld off = RenderSettings(source, Lit());
  for (int item : {3, 6, 255, -1}) {
    Settings s = Lit();
    s.texture = item;
    EXPECT_TRUE(SameImages(RenderSettings(source, s), off)) << item;
  }
}

// A slope steep enough to overflow the integer conversion gives full scale, not wrapped levels.
TEST(WaterWavesRenderer, SteepSlopeTextureStaysAtFullScale) {
  if constexpr (!kInteger) GTEST_SKIP() << "the float build keeps the slope's value";
  const PixWorld source = distorttest::Checkered(32, 24);
  for (int texture : {kTextureCombined, kTextureIndependent}) {
    Settings s;
    s.texture = texture;
    s.amplitude = 1e9f;
    s.wavelength = 2;
    TapHost host;
    host.quality = 0;
    const PixWorld got = RenderSettings(host, source, s);
    ExpectMatchesModel(got, multipasstest::Read(source), s, FrameOf(host, source), false, 1.0,
                       "texture " + std::to_string(texture));
    long full = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) full += got.Line(y).pixels[x].red == BuildTraits::kWhite;
    EXPECT_GT(full, 32 * 24 / 2) << texture;
  }
}

// A slope pointing straight left lies on the seam of the compass ring, from either side.
TEST(WaterWavesRenderer, SlopePointingLeftTakesTheLeftColour) {
  const PixFloat ring[5] = {{1.0f, 0.1f, 0.2f, 0.3f}, {1.0f, 0.9f, 0.9f, 0.9f}, {1.0f, 0.5f, 0.5f, 0.5f},
                            {1.0f, 0.7f, 0.7f, 0.7f}, {1.0f, 0.1f, 0.2f, 0.3f}};
  for (float az : {atan2f(0.0f, -1.0f), atan2f(-0.0f, -1.0f), float(kPi), -float(kPi)}) {
    const PixFloat c = SlopeColour(ring, az);
    EXPECT_NEAR(c.red, 0.1f, 1e-5) << az;
    EXPECT_NEAR(c.green, 0.2f, 1e-5) << az;
    EXPECT_NEAR(c.blue, 0.3f, 1e-5) << az;
  }
  // Down, right and up take their own colours.
  EXPECT_NEAR(SlopeColour(ring, -float(kPi) / 2.0f).red, 0.9f, 1e-5);
  EXPECT_NEAR(SlopeColour(ring, 0.0f).red, 0.5f, 1e-5);
  EXPECT_NEAR(SlopeColour(ring, float(kPi) / 2.0f).red, 0.7f, 1e-5);
}

// A minimal effect object whose command carries a time.
class TimedShell : public FilterShell {
 public:
  TimedShell(long time, unsigned long scale) {
    mIn.current_time = time;
    mIn.time_scale = scale;
    mIn.time_step = mIn.local_time_step = 1;
    mIn.downsample_x = mIn.downsample_y = {1, 1};
    mIn.pixel_aspect_ratio = {1, 1};
    Initialize(PF_Cmd_RENDER, &mIn, &mOut, nullptr, nullptr, nullptr);
  }
  const char* GetFilterName() const override { return "KRV Wave Time"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }

 private:
  PF_InData mIn{};
  PF_OutData mOut{};
};

class TimedHost : public AEHost {
 public:
  explicit TimedHost(FilterShell* shell) : AEHost(shell) {}
  bool ProgressReport(int, int, bool) override { return false; }
  int GetQuality() override { return 0; }
};

// The same seed and time give the same frame; a later time only advances the phases.
TEST(WaterWavesRenderer, TimeMovesOnlyThePhases) {
  const PixWorld source = distorttest::Checkered(48, 32);
  Settings s = Lit();
  s.speed = 60;
  PixWorld frames[2];
  double phases[2][5];
  for (int k = 0; k < 2; ++k) {
    TimedShell shell(k == 0 ? 0 : 45, 30);  // 0 and 1.5 seconds
    TimedHost host(&shell);
    KeyFrame key(&host);
    Fill(key, s);
    frames[k] = PixWorld(48, 32);
    WaterWavesRenderer r(&host, key, source, frames[k], nullptr);
    EXPECT_FLOAT_EQ(r.mTime, k == 0 ? 0.0f : 1.5f);
    r.Render();
    const Surface model = MakeSurface(s, Frame{48, 32, 1.0, 1.0, r.mTime});
    for (int i = 0; i < 5; ++i) {
      phases[k][i] = r.mWavePhase[i];
      EXPECT_NEAR(r.mWavePhase[i], model.waves[size_t(i)].phase, 1e-4) << i;
    }
    const PixWorld again = RenderWith<WaterWavesRenderer>(host, key, source);
    EXPECT_TRUE(SameImages(again, frames[k])) << "time " << k;
    ExpectMatchesModel(frames[k], multipasstest::Read(source), s, Frame{48, 32, 1.0, 1.0, r.mTime}, false,
                       Tolerance(false), "time " + std::to_string(k));
  }
  EXPECT_FALSE(SameImages(frames[0], frames[1]));
  // The tables but the phases are those of time 0.
  TimedShell early(0, 30), late(45, 30);
  TimedHost a(&early), b(&late);
  KeyFrame ka(&a), kb(&b);
  Fill(ka, s);
  Fill(kb, s);
  const WaterWavesRenderer ra(&a, ka, source, source, nullptr), rb(&b, kb, source, source, nullptr);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ra.mWaveLengths[i], rb.mWaveLengths[i]);
    EXPECT_EQ(ra.mWaveAmplitudes[i], rb.mWaveAmplitudes[i]);
    EXPECT_EQ(ra.mWaveKx[i], rb.mWaveKx[i]);
    EXPECT_EQ(ra.mWaveKy[i], rb.mWaveKy[i]);
    EXPECT_EQ(ra.mWaveOmega[i], rb.mWaveOmega[i]);
    EXPECT_NEAR(phases[1][i] - phases[0][i], ra.mWaveOmega[i] * 1.5, 1e-4);
  }
}

// Rows are rendered on any number of workers with the same result, in both qualities.
TEST(WaterWavesRenderer, SixteenWorkersMatchOne) {
  const PixWorld source = distorttest::Checkered(150, 97);
  Settings s = Lit();
  s.alphaFromWave = true;
  s.waves = 40;
  for (int quality : {0, 2})
    for (bool wide : SlopePaths()) {
      PixWorld out[2];
      for (int workers : {1, 16}) {
        MPSetProcessorsForTesting(workers);
        out[workers == 16] = RenderSettings(source, s, quality, wide);
      }
      MPSetProcessorsForTesting(0);
      EXPECT_TRUE(SameImages(out[0], out[1])) << quality << (wide ? " wide" : "");
    }
}

// Damaged or foreign key frames: every slider not a number in turn, popups past their items,
// values far beyond the valid ranges. They render without a fault in either quality.
TEST(WaterWavesRenderer, DamagedValuesRenderWithoutFault) {
  using Field = float Settings::*;
  const Field sliders[] = {&Settings::waves,     &Settings::amplitude,  &Settings::speed,
                           &Settings::direction, &Settings::spread,     &Settings::wavelength,
                           &Settings::wavelengthSpread, &Settings::spotX, &Settings::spotY,
                           &Settings::spotIntensity, &Settings::manualFocus, &Settings::spotWidth,
                           &Settings::reflections, &Settings::seed,   &Settings::undistort};
  std::vector<Settings> damaged;
  for (Field f : sliders) {
    Settings s = Lit();
    s.alphaFromWave = true;
    s.*f = kNaN;
    damaged.push_back(s);
  }
  for (int item : {6, 7, 100, 255}) {
    Settings s = Lit();
    s.edge = s.texture = s.focus = item;
    damaged.push_back(s);
  }
  for (float amplitude : {10000.0f, -10000.0f, 1e30f}) {
    Settings s = Lit();
    s.amplitude = amplitude;
    s.wavelength = 2;
    s.alphaFromWave = true;
    s.undistort = 1000;
    damaged.push_back(s);
  }
  {
    Settings s = Lit();
    s.waves = 150;
    s.seed = 1e12f;
    s.spotWidth = 0;  // a pin-point spot
    s.manualFocus = -5;
    s.focus = kFocusManual;
    s.undistort = -1000;
    damaged.push_back(s);
  }
  const PixWorld source = distorttest::Checkered(24, 16);
  for (size_t i = 0; i < damaged.size(); ++i)
    for (int quality : {0, 2}) {
      for (int texture : {damaged[i].texture, int(kTextureCombined)}) {
        Settings s = damaged[i];
        s.texture = texture;
        EXPECT_EQ(RenderSettings(source, s, quality).GetWidth(), 24) << i;
      }
    }
}

TEST(WaterWavesRenderer, EmptyAndSinglePixelImagesRender) {
  for (int size : {0, 1}) {
    const PixWorld source = distorttest::Checkered(size, size);
    Settings s = Lit();
    s.edge = kEdgeReflect;
    for (int quality : {0, 2}) {
      const PixWorld got = RenderSettings(source, s, quality);
      EXPECT_EQ(got.GetWidth(), size);
    }
  }
}

// The wide sines against sinf, with arguments out beyond the reduction's range (late times
// and short waves; those lanes take sinf) and slopes that are not numbers.
TEST(WaterWavesRenderer, WideSlopesAgreeWithThePlainSines) {
  if (!CpuHasAvx2()) GTEST_SKIP() << "no AVX2";
  const PixWorld source(64, 64), dest(64, 64);
  Settings s;
  s.waves = 100;
  s.wavelength = 2;
  s.wavelengthSpread = 300;
  s.speed = 10000;
  long beyond = 0;
  for (long frames : {0L, 90L, 18000L}) {
    TimedShell shell(frames, 30);
    TimedHost host(&shell);
    KeyFrame key(&host);
    Fill(key, s);
    WaterWavesRenderer r(&host, key, source, dest, nullptr);
    ASSERT_TRUE(r.UsesWideSlope());
    ASSERT_EQ(r.UsesFusedSlope(), CpuHasAvx2Fma());
    double scale = 0.0;
    for (int i = 0; i < r.mWaveCount; ++i)
      scale += std::fabs(double(r.mWaveAmplitudes[i])) * std::hypot(double(r.mWaveKx[i]), double(r.mWaveKy[i]));
    for (float ys : {0.0f, 17.5f, 2000.0f}) {
      // Short runs (every argument within the reduction's range) and long ones.
      for (float step : {0.37f, 61.3f})
        for (bool fused : {false, true}) {
          r.SetWideSlope(true, fused);
          float xs[64], dx[64], dy[64];
          for (int k = 0; k < 64; ++k) xs[k] = float(k) * step;
          r.RowSlopes(xs, ys, 64, dx, dy);
          for (int k = 0; k < 64; ++k) {
            float wantX, wantY;
            r.Slope(xs[k], ys, wantX, wantY);
            EXPECT_NEAR(dx[k], wantX, 1e-6 * scale) << frames << " " << ys << " " << k << " " << fused;
            EXPECT_NEAR(dy[k], wantY, 1e-6 * scale) << frames << " " << ys << " " << k << " " << fused;
          }
        }
      float xs[64];
      for (int k = 0; k < 64; ++k) xs[k] = float(k) * 61.3f;
      for (int i = 0; i < r.mWaveCount; ++i)
        beyond += std::fabs(xs[63] * r.mWaveKx[i] + ys * r.mWaveKy[i] - r.mWavePhase[i]) > 12800.0f;
    }
  }
  EXPECT_GT(beyond, 0);
  // Not a number in: not a number out, on both paths.
  Settings broken = s;
  broken.direction = kNaN;
  TapHost host;
  KeyFrame key(&host);
  Fill(key, broken);
  WaterWavesRenderer r(&host, key, source, dest, nullptr);
  for (bool fused : {false, true}) {
    r.SetWideSlope(true, fused);
    float xs[8] = {0, 1, 2, 3, 4, 5, 6, 7}, dx[8], dy[8];
    r.RowSlopes(xs, 3.0f, 8, dx, dy);
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(std::isnan(dx[k]) && std::isnan(dy[k])) << k << " " << fused;
  }
}

// The wide arctangents against the double-precision ones: every octant and both sides of
// each fold (tan(pi/8), 1), the zeros with atan2's signs, steep and shallow slopes and NaNs.
TEST(WaterWavesRenderer, WideAnglesAgreeWithTheArctangents) {
  if (!CpuHasAvx2()) GTEST_SKIP() << "no AVX2";
  std::vector<float> dx, dy;
  const float sizes[] = {0.0f, 1e-30f, 1e-3f, 0.4142f, 0.4143f, 1.0f, 2.4142f, 7.0f, 18.257f, 18.26f, 500.0f, 1e7f};
  for (float a : sizes)
    for (float b : sizes)
      for (float sa : {1.0f, -1.0f})
        for (float sb : {1.0f, -1.0f}) {
          dx.push_back(sa * a);
          dy.push_back(sb * b);
        }
  for (int k = 0; k < 720; ++k) {
    const double angle = k * kPi / 360.0, length = 0.01 * (k % 97) * (k % 13);
    dx.push_back(float(length * std::cos(angle)));
    dy.push_back(float(length * std::sin(angle)));
  }
  for (float nan : {0.0f, 3.0f}) {
    dx.push_back(kNaN);
    dy.push_back(nan);
    dx.push_back(nan);
    dy.push_back(kNaN);
  }
  while (dx.size() % 8 != 0) {
    dx.push_back(1.0f);
    dy.push_back(1.0f);
  }
  const int n = int(dx.size());
  std::vector<float> tilt(size_t(n), 0.0f), az(size_t(n), 0.0f);
  WideRunAngles(dx.data(), dy.data(), n, tilt.data(), az.data());
  for (int i = 0; i < n; ++i) {
    const double x = dx[size_t(i)], y = dy[size_t(i)];
    const double wantTilt = 2.0 * std::atan(std::sqrt(0.003 * x * x + 0.003 * y * y));
    const double wantAz = std::atan2(-y, x);
    if (std::isnan(x) || std::isnan(y)) {
      EXPECT_TRUE(std::isnan(tilt[size_t(i)]) && std::isnan(az[size_t(i)])) << i;
      continue;
    }
    EXPECT_NEAR(tilt[size_t(i)], wantTilt, 4e-7) << x << ", " << y;
    EXPECT_NEAR(az[size_t(i)], wantAz, 4e-7) << x << ", " << y;
    if (wantAz == 0.0 || std::fabs(wantAz) == kPi) {
      EXPECT_EQ(std::signbit(az[size_t(i)]), std::signbit(wantAz)) << x << ", " << y;
    }
  }
}

}  // namespace
