// "KRV Vector Blur"'s renderer against a model written from its rules (VectorBlurReference.h):
// every vector type at both qualities, with and without edge pixels, flat and sloped maps, the
// chooser's length and direction modulation, and maps holding values that are not finite.
// The integer builds' own sums are pinned on flat colours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "VectorBlurReference.h"
#include "filters/blur/vectorblur/VectorBlurRenderer.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamsTestHost.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

using namespace VectorBlurFilterNS;
using vectorblurtest::Colour;
using vectorblurtest::Image;
using vectorblurtest::Settings;

// Tested with a plain if, so the code of both kinds of build has to compile in each of them.
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr double kWhite = double(kBuildWhiteLevel);
// Width and height differ, so a mix-up of rows and columns would show in the results.
constexpr int kW = 26, kH = 19;

class VectorHost : public ParamsTestHost {
 public:
  // Render sets 2 for high quality and 1 for draft.
  int quality = 2;
  int GetQuality() override { return quality; }
};

using Channel = BuildTraits::Channel;
// Takes fractions of full. Integer builds round to the nearest level, so with a white of 255 a
// value of 0.6 becomes 153; float builds store the fraction itself.
Pix Level(double a, double r, double g, double b) {
  Pix p;
  p.alpha = Channel(kInteger ? std::lround(a * kWhite) : a);
  p.red = Channel(kInteger ? std::lround(r * kWhite) : r);
  p.green = Channel(kInteger ? std::lround(g * kWhite) : g);
  p.blue = Channel(kInteger ? std::lround(b * kWhite) : b);
  return p;
}

// Colours varying over the picture, a soft alpha edge and a transparent corner.
PixWorld Picture(int w = kW, int h = kH) {
  PixWorld image(w, h);
  for (int y = 0; y < h; ++y) {
    Pix* row = image.Line(y).pixels;
    for (int x = 0; x < w; ++x) {
      // Alpha climbs from 0.3 at the left and reaches 1 at column 14, so the blurs cross both soft
      // and opaque pixels. The transparent 3 by 3 corner tests that colour is weighted by alpha.
      const double a = x < 3 && y < 3 ? 0.0 : std::min(1.0, 0.3 + 0.05 * x);
      // Red varies by column, green by row and blue by both, so an error along either axis changes
      // some channel. Green divides by h - 1, so the picture needs at least two rows.
      row[x] = Level(a, 0.5 + 0.45 * std::sin(x * 0.7), double(y) / (h - 1), ((x * 7 + y * 3) % 11) / 10.0);
    }
  }
  return image;
}

PixWorld Filled(int w, int h, Pix colour) {
  PixWorld image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Line(y).pixels[x] = colour;
  return image;
}

// Brings the pixels of any build to the model's fractions by dividing by white; ExpectNear and
// ExpectSame both compare in this form.
Image ImageOf(const PixWorld& world) {
  Image image;
  image.w = int(world.GetWidth());
  image.h = int(world.GetHeight());
  for (int y = 0; y < image.h; ++y)
    for (int x = 0; x < image.w; ++x) {
      const Pix& p = world.Line(y).pixels[x];
      image.p.push_back(Colour{p.alpha / kWhite, p.red / kWhite, p.green / kWhite, p.blue / kWhite});
    }
  return image;
}

// A map source holding the map in red (read with "Base Map on" Red and no softness).
PixWorld MapSource(const std::vector<float>& map, int w = kW, int h = kH) {
  PixWorld image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Pix p = Level(1, 0, 0, 0);
      // An integer build rounds the map to levels here, so its renderer sees slightly different
      // values from the model's map. Comparisons with the model are therefore limited to float
      // builds.
      p.red = Channel(kInteger ? std::lround(map[size_t(y * w + x)] * kWhite) : map[size_t(y * w + x)]);
      image.Line(y).pixels[x] = p;
    }
  return image;
}

// The values stay between 0.1 and 0.9, so no level clips, and the slope changes along both axes.
std::vector<float> Bumps(int w = kW, int h = kH) {
  std::vector<float> map;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) map.push_back(float(0.5 + 0.4 * std::sin(x * 0.45) * std::cos(y * 0.37)));
  return map;
}

std::vector<float> Flat(float v, int w = kW, int h = kH) { return std::vector<float>(size_t(w * h), v); }

// Settings has the same fields, but those reach the model alone; the renderer gets its modulation
// from here. A test that modulates has to fill both with the same values.
struct Modulation {
  std::vector<float> weights;  // empty: none
  bool scaleOn = false;
  float scale = 0.0f;
  bool shiftOn = false;
  float shift = 0.0f;
};

// Runs the renderer once into a fresh image and returns it. The map comes from mapSource, not from
// s.map, which serves the model only, so callers pass the same map in both forms. Whatever the
// renderer throws passes through to the test.
PixWorld Render(const PixWorld& source, const PixWorld& mapSource, const Settings& s, const Modulation& mod = {},
                float softness = 0.0f, int baseMapOn = kMapRed) {
  VectorHost host;
  host.quality = s.highQuality ? 2 : 1;
  KeyFrame key(&host);
  key.SetParamValue(kIgnoreEdgePixelsID, ParameterValue::FromInt(s.ignoreEdges ? 1 : 0));
  key.SetParamValue(kVectorTypeID, ParameterValue::FromInt(s.type));
  key.SetParamValue(kAngularOffsetID, ParameterValue::FromFloat(s.offsetDegrees));
  key.SetParamValue(kTextureID, ParameterValue::FromFloat(s.texture));
  key.SetParamValue(kBlurLengthID, ParameterValue::FromFloat(s.length));
  key.SetParamValue(kBaseMapOnID, ParameterValue::FromInt(baseMapOn));
  key.SetParamValue(kMapSoftnessID, ParameterValue::FromFloat(softness));
  PixWorld dest(source.GetWidth(), source.GetHeight());
  VectorBlurParams params(&host, dest);
  params.mMapSource = &mapSource;
  // Declared outside the condition because params keeps a pointer to it: it has to live until
  // Render has finished. Rows come before columns here, in the constructor and in Set.
  ChannelProcessMap weights(int(source.GetHeight()), int(source.GetWidth()), false, true);
  if (!mod.weights.empty()) {
    for (int y = 0; y < weights.Rows(); ++y)
      for (int x = 0; x < weights.Columns(); ++x) {
        const float w = mod.weights[size_t(y * weights.Columns() + x)];
        // Integer builds hold weights in 1024ths, so 1 is stored as 1024 and 0.3 as 307.
        weights.Set(y, x, MapCell(kInteger ? std::lround(w * 1024.0f) : w));
      }
    params.mChooserWeights = &weights;
  }
  params.mScaleLengthOn = mod.scaleOn;
  params.mScale = mod.scale;
  params.mAngularShiftOn = mod.shiftOn;
  params.mAngularShift = mod.shift;
  VectorBlurRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
  return dest;
}

// The offset stays 0, the texture 1 and the modulation off unless the test changes them
// afterwards.
Settings With(int type, float length, const std::vector<float>& map, bool highQuality = true, bool ignoreEdges = true) {
  Settings s;
  s.type = type;
  s.length = length;
  s.map = map;
  s.highQuality = highQuality;
  s.ignoreEdges = ignoreEdges;
  return s;
}

// Float results within 1e-5 of the model: the pass sums a few dozen samples in single
// precision. Transparent pixels compare by alpha alone.
void ExpectNear(const PixWorld& got, const Image& want, const std::string& what, double tolerance = 1e-5) {
  const Image have = ImageOf(got);
  int reported = 0;
  for (size_t i = 0; i < want.p.size(); ++i) {
    const Colour& g = have.p[i];
    const Colour& w = want.p[i];
    // Written as "within tolerance" and not as "beyond it", so a NaN in the result fails the
    // comparison.
    bool ok = std::fabs(g.a - w.a) <= tolerance;
    // A transparent pixel has no meaningful colour: the model returns black for it, where the
    // renderer may leave something else.
    if (w.a > 1e-6) {
      ok = ok && std::fabs(g.r - w.r) <= tolerance && std::fabs(g.g - w.g) <= tolerance &&
           std::fabs(g.b - w.b) <= tolerance;
    }
    // Only the first four bad pixels are printed, so one broken setting does not flood the log;
    // the test has failed from the first one on.
    if (!ok && reported++ < 4) {
      ADD_FAILURE() << what << " at (" << i % size_t(want.w) << ", " << i / size_t(want.w) << "): got " << g.a << ","
                    << g.r << "," << g.g << "," << g.b << " want " << w.a << "," << w.r << "," << w.g << "," << w.b;
    }
  }
}

// Compares exactly, for cases where the pixels must be copied and not blurred by a tiny amount.
void ExpectSame(const PixWorld& got, const PixWorld& want, const std::string& what) {
  const Image a = ImageOf(got), b = ImageOf(want);
  int reported = 0;
  for (size_t i = 0; i < a.p.size(); ++i) {
    const Colour &g = a.p[i], &w = b.p[i];
    if ((g.a != w.a || g.r != w.r || g.g != w.g || g.b != w.b) && reported++ < 4)
      ADD_FAILURE() << what << " differs at " << i;
  }
}

TEST(VectorBlurRenderer, LengthZeroCopiesTheSourceWhateverTheOtherSettings) {
  const PixWorld source = Picture(), map = MapSource(Bumps());
  for (int type = 0; type <= 6; ++type) {
    Settings s = With(type, 0.0f, Bumps());
    // A texture of 0 and the softness of 7 below would change a real blur; with a length of 0
    // neither may touch the picture.
    s.texture = 0.0f;
    ExpectSame(Render(source, map, s, {}, 7.0f), source, "type " + std::to_string(type));
  }
}

TEST(VectorBlurRenderer, EveryTypeMatchesTheModel) {
  if (kInteger) GTEST_SKIP() << "the integer builds keep their own sums (pinned below)";
  const PixWorld source = Picture(), map = MapSource(Bumps());
  struct Quality {
    bool high, ignore;
  };
  // The fourth pairing, draft without ignoring edges, is left out because the edge option has no
  // effect at draft; the edge test below checks that directly.
  for (int type = 0; type <= 6; ++type)
    for (Quality q : {Quality{true, true}, Quality{true, false}, Quality{false, true}})
      for (float length : {12.0f, -9.5f})
        for (float texture : {0.0f, 3.0f}) {
          Settings s = With(type, length, Bumps(), q.high, q.ignore);
          // At 0 the slope types use the full length on every slope, and the direction types
          // follow the offset alone. At 3 the map turns the direction types through almost three
          // turns, and gentle slopes blur less.
          s.texture = texture;
          // Turns types 3 to 6; in the model types 0 to 2 take no offset.
          s.offsetDegrees = 35.0f;
          const std::string what = "type " + std::to_string(type) + " high " + std::to_string(q.high) + " ignore " +
                                   std::to_string(q.ignore) + " length " + std::to_string(length) + " texture " +
                                   std::to_string(texture);
          ExpectNear(Render(source, map, s), vectorblurtest::Reference(ImageOf(source), s).Render(), what);
        }
}

TEST(VectorBlurRenderer, AFlatMapKeepsSlopeTypesAndBlursDirectionTypesOneWay) {
  const PixWorld source = Picture(), map = MapSource(Flat(0.25f));
  // With no slope there is no vector, so these types must return the source exactly, in integer
  // builds too, since a flat map stays flat after rounding.
  for (int type : {0, 1, 2, 5, 6}) {
    ExpectSame(Render(source, map, With(type, 15.0f, Flat(0.25f))), source, "slope type " + std::to_string(type));
  }
  if (kInteger) return;
  for (int type : {3, 4}) {
    const Settings s = With(type, 15.0f, Flat(0.25f));
    ExpectNear(Render(source, map, s), vectorblurtest::Reference(ImageOf(source), s).Render(),
               "direction type " + std::to_string(type));
  }
  // A quarter turn per unit of "Texture": 0.25 with "Texture" 1 points straight down, so a
  // horizontal stripe smears down and a vertical one keeps its columns.
  PixWorld stripes = Filled(kW, kH, Level(1, 0, 0, 0));
  for (int x = 0; x < kW; ++x) stripes.Line(9).pixels[x] = Level(1, 1, 1, 1);
  // The centred blur of length 8 takes 10 samples, from 4 rows above the pixel to about 3 below.
  // Row 12 starts at 8 and row 6 ends near 9.2, so both meet the stripe in row 9; row 2 ends near
  // 5.2 and stays black.
  const PixWorld out = Render(stripes, map, With(3, 8.0f, Flat(0.25f)));
  EXPECT_GT(out.Line(12).pixels[10].red, 0.05f);
  EXPECT_GT(out.Line(6).pixels[10].red, 0.05f);
  EXPECT_NEAR(out.Line(2).pixels[10].red, 0.0f, 1e-6);
}

// A bright column under a map rising to the right: the slope points left.
TEST(VectorBlurRenderer, NaturalSmearsForwardConstantCentresAndPerpendicularCrosses) {
  if (kInteger) GTEST_SKIP();
  PixWorld column = Filled(kW, kH, Level(1, 0, 0, 0));
  for (int y = 0; y < kH; ++y) column.Line(y).pixels[12] = Level(1, 1, 1, 1);
  std::vector<float> ramp;
  // Each column is 0.02 higher than the one before, far above the texture's 0.002, so nearly the
  // whole length of 6 is used: about 5.97 pixels to the left.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ramp.push_back(0.02f * float(x));
  const PixWorld map = MapSource(ramp);
  // Column 15 reads from 15 down to about 9.9 and meets the bright column 12; column 9 reads on to
  // about 3.9 and misses it.
  const PixWorld natural = Render(column, map, With(0, 6.0f, ramp));
  EXPECT_GT(natural.Line(9).pixels[15].red, 0.05f) << "the pixels right of the column read it";
  EXPECT_NEAR(natural.Line(9).pixels[9].red, 0.0f, 1e-6) << "those left of it do not";
  // The same vector now starts about 3 pixels to the right, so column 10 meets the bright column
  // with its first samples and column 14 with its last.
  const PixWorld centred = Render(column, map, With(1, 6.0f, ramp));
  EXPECT_GT(centred.Line(9).pixels[14].red, 0.05f);
  EXPECT_GT(centred.Line(9).pixels[10].red, 0.05f);
  // Type 2 turns the vector a quarter, and here it runs straight down: every sample stays in the
  // pixel's own column.
  const PixWorld across = Render(column, map, With(2, 6.0f, ramp));
  EXPECT_NEAR(across.Line(9).pixels[11].red, 0.0f, 1e-6) << "a blur across the slope keeps the column sharp";
  EXPECT_NEAR(across.Line(9).pixels[12].red, 1.0f, 1e-5);
  // A negative length turns every vector round: the smear goes the other way.
  const PixWorld reversed = Render(column, map, With(0, -6.0f, ramp));
  EXPECT_GT(reversed.Line(9).pixels[9].red, 0.05f);
  EXPECT_NEAR(reversed.Line(9).pixels[15].red, 0.0f, 1e-6);
}

TEST(VectorBlurRenderer, IgnoringEdgePixelsKeepsEdgesWholeAtHighQualityOnly) {
  const Pix colour = Level(1, 0.6, 0.4, 0.2);
  const PixWorld flat = Filled(kW, kH, colour);
  const PixWorld map = MapSource(Flat(0.0f));
  // A map of 0 points right, so the 14 samples at column 0 start 6 columns outside the picture.
  // Those outside are left out and the rest renormalised, which must give back the flat colour.
  const PixWorld kept = Render(flat, map, With(3, 12.0f, Flat(0.0f), true, true));
  for (int y = 0; y < kH; ++y)
    for (int x : {0, 1, kW - 1}) {
      const Pix p = kept.Line(y).pixels[x];
      EXPECT_NEAR(double(p.alpha), double(colour.alpha), kInteger ? 1.0 : 1e-5) << x << "," << y;
      EXPECT_NEAR(double(p.red), double(colour.red), kInteger ? 1.0 : 1e-5) << x << "," << y;
    }
  // Without it the samples outside are transparent: the edge thins.
  const PixWorld thinned = Render(flat, map, With(3, 12.0f, Flat(0.0f), true, false));
  // About half of the 14 samples at column 0 fall outside and count as transparent, so alpha drops
  // to near 0.5, well under the limit.
  EXPECT_LT(double(thinned.Line(5).pixels[0].alpha), 0.8 * double(colour.alpha));
  // At draft quality the option changes nothing.
  ExpectSame(Render(flat, map, With(3, 12.0f, Flat(0.0f), false, true)),
             Render(flat, map, With(3, 12.0f, Flat(0.0f), false, false)), "draft");
}

TEST(VectorBlurRenderer, DirectionFadingCutsAtTheBorderAndCentreReadsTransparentOutside) {
  if (kInteger) GTEST_SKIP();
  const PixWorld flat = Filled(kW, kH, Level(1, 0.5, 0.5, 0.5));
  const PixWorld map = MapSource(Flat(0.0f));
  for (int type : {3, 4}) {
    // Edge pixels are not ignored here, because renormalising would hide the cut that this test
    // measures.
    const Settings s = With(type, 10.0f, Flat(0.0f), true, false);
    const PixWorld out = Render(flat, map, s);
    ExpectNear(out, vectorblurtest::Reference(ImageOf(flat), s).Render(), "type " + std::to_string(type));
    EXPECT_NEAR(out.Line(5).pixels[12].alpha, 1.0f, 1e-5) << "inside, the full count";
    // For fading at column 24 the count falls from 12 to 3, and the third sample lies partly
    // outside: alpha comes to about 0.34. The centred blur loses only its last few samples.
    EXPECT_LT(out.Line(5).pixels[kW - 2].alpha, 0.9f) << "near the border the vector leaves the picture";
    // Fading starts at the pixel and runs right; the centred vector also reaches left.
    if (type == 4) EXPECT_NEAR(out.Line(5).pixels[1].alpha, 1.0f, 1e-5);
    // The centred blur of length 10 starts at column -4, so its first samples are transparent.
    if (type == 3) EXPECT_LT(out.Line(5).pixels[1].alpha, 0.9f);
  }
}

TEST(VectorBlurRenderer, TheChoosersLengthAndDirectionFollowItsWeights) {
  if (kInteger) GTEST_SKIP();
  const PixWorld source = Picture(), map = MapSource(Bumps());
  std::vector<float> weights;
  // The first eight columns have a weight of 0 and are checked against the source below. The
  // others step through 0, 0.3, 0.6, 0.9 and 1.2, so some vectors also grow past the set length.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) weights.push_back(x < 8 ? 0.0f : float(x % 5) * 0.3f);
  // Weights of 10 (an intensity of 1000 %) make counts far past the reciprocal table.
  std::vector<float> strong(weights.size(), 10.0f);
  struct Case {
    int type;
    const std::vector<float>* weights;
    bool scaleOn, shiftOn;
  };
  // Covers scaling alone, shifting alone and both together. The strong weights stretch the length
  // of 6 to 60, which for type 4 means 62 samples.
  for (const Case& c : {Case{0, &weights, true, false}, Case{6, &weights, true, true}, Case{5, &weights, false, true},
                        Case{3, &weights, true, true}, Case{4, &strong, true, false}, Case{1, &strong, true, false}}) {
    Settings s = With(c.type, 6.0f, Bumps());
    s.texture = 0.5f;
    s.weights = *c.weights;
    s.scaleOn = c.scaleOn;
    // At a scale of 1 the weight multiplies the length directly, so a weight of 0 leaves no blur
    // at all.
    s.scale = c.scaleOn ? 1.0f : 0.0f;
    s.shiftOn = c.shiftOn;
    s.shift = c.shiftOn ? 1.2f : 0.0f;
    // Hands the renderer the same modulation that the model reads from s.
    const Modulation mod{*c.weights, s.scaleOn, s.scale, s.shiftOn, s.shift};
    const PixWorld out = Render(source, map, s, mod);
    ExpectNear(out, vectorblurtest::Reference(ImageOf(source), s).Render(), "type " + std::to_string(c.type));
    // Compares the pointers to tell which table the case uses; the strong table has no weight of 0
    // to check.
    if (c.weights == &weights && c.scaleOn) {
      // "Scale Length" 100 keeps the source where the weight is 0.
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < 8; ++x) {
          const Pix g = out.Line(y).pixels[x], w = source.Line(y).pixels[x];
          EXPECT_TRUE(g.alpha == w.alpha && g.red == w.red && g.green == w.green && g.blue == w.blue) << x << "," << y;
        }
    }
  }
}

TEST(VectorBlurRenderer, MapValuesThatAreNotFiniteCountAsZero) {
  if (kInteger) GTEST_SKIP() << "integer maps hold levels";
  const PixWorld source = Picture();
  std::vector<float> map = Bumps();
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
  // Every seventh value becomes NaN, infinity or minus infinity in turn. As 26 is no multiple of
  // 7, they shift from row to row and serve both as the pixel itself and as its left or upper
  // neighbour.
  for (size_t i = 0; i < map.size(); i += 7) map[i] = specials[(i / 7) % 3];
  const PixWorld mapSource = MapSource(map);
  for (int type = 0; type <= 6; ++type) {
    const Settings s = With(type, 11.0f, map);
    const PixWorld out = Render(source, mapSource, s);
    // The model replaces such values by 0 in MapAt before it takes any angle or slope, so the
    // renderer has to do so before the slope as well: infinity minus infinity would be NaN.
    ExpectNear(out, vectorblurtest::Reference(ImageOf(source), s).Render(), "type " + std::to_string(type));
  }
  // A softness that is not a number leaves the map unblurred.
  const Settings s = With(0, 11.0f, map);
  ExpectNear(Render(source, mapSource, s, {}, std::numeric_limits<float>::quiet_NaN()),
             vectorblurtest::Reference(ImageOf(source), s).Render(), "NaN softness");
}

TEST(VectorBlurRenderer, ImagesOfDifferentSizesAreRefused) {
  // The map is one column narrower than the source, while its height matches.
  const PixWorld source = Picture(), smaller = MapSource(Flat(0.5f, kW - 1, kH), kW - 1, kH);
  EXPECT_THROW(
      {
        try {
          Render(source, smaller, With(0, 10.0f, Flat(0.5f)));
        } catch (int code) {
          // EXPECT_THROW checks only the type, so the code is checked here and the exception
          // thrown on for the outer check to see.
          EXPECT_EQ(code, 512);
          throw;
        }
      },
      int);
}

// The "Hue" map takes the HLS hue as a fraction of a turn; grey has none.
TEST(VectorBlurRenderer, TheHueMapIsAFractionOfATurn) {
  struct Case {
    Pix colour;
    double hue;
  };
  // The primaries lie a third of a turn apart and magenta at 5/6, which a hue wrapped wrongly
  // below 0 would miss.
  const Case cases[] = {{Level(1, 1, 0, 0), 0.0},      {Level(1, 0, 1, 0), 1.0 / 3.0}, {Level(1, 0, 0, 1), 2.0 / 3.0},
                        {Level(1, 1, 0, 1), 5.0 / 6.0}, {Level(1, 0.5, 0.5, 0.5), 0.0}};
  for (const Case& c : cases) {
    const PixWorld image = Filled(4, 3, c.colour);
    const Float32Map map(image, MapChannelCode(kMapHue), false, {}, 0, false);
    // Integer maps hold the hue as a level, so it is divided by white before the comparison.
    const double scale = kInteger ? kWhite : 1.0;
    // The integer builds round the hue, worked in single precision, to a level.
    EXPECT_NEAR(map.At(1, 2) / scale, c.hue, kInteger ? 2.0 / kWhite : 1e-6);
  }
  // The menu entries and the map codes do not pair up by name: luminance reads the lightness code
  // and lightness the average. These lines pin that pairing, and the last one pins that an unknown
  // entry falls back to luminance by alpha.
  EXPECT_EQ(MapChannelCode(kMapLuminance), kFloatMapLightnessByAlpha);
  EXPECT_EQ(MapChannelCode(kMapLightness), kFloatMapAverageByAlpha);
  EXPECT_EQ(MapChannelCode(kMapSaturation), kFloatMapSaturation);
  EXPECT_EQ(MapChannelCode(42), kFloatMapLuminanceByAlpha);
}

TEST(VectorBlurRenderer, ATypePastTheMenuLeavesTheDestinationAsItWas) {
  const PixWorld source = Picture(), map = MapSource(Bumps());
  // Type 7 must neither blur nor copy the source, nor throw. The destination is fresh from Render,
  // so an alpha of 0 everywhere shows that nothing was written.
  const PixWorld out = Render(source, map, With(7, 10.0f, Bumps()));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(out.Line(y).pixels[x].alpha, Channel(0));
}

// The integer builds divide the colour sums by K + n and round; a flat opaque colour c comes
// out as round(c K / (K + n)) inside the picture.
TEST(VectorBlurRenderer, IntegerBuildsKeepTheirOwnSums) {
  if (!kInteger) GTEST_SKIP();
  const long white = kBuildWhiteLevel;
  const Channel level = Channel(kBuildWhiteLevel == 255 ? 200 : 20000);
  Pix colour;
  colour.alpha = Channel(white);
  colour.red = colour.green = colour.blue = level;
  const PixWorld flat = Filled(kW, kH, colour);
  const PixWorld map = MapSource(Flat(0.0f));
  // "Direction Center", length 6: 8 samples; "Direction Fading": 8 samples weighted 8 .. 1.
  const long n = 8;
  // K is the summed alpha of the opaque samples: with a white of 255, 8 * 255 = 2040.
  const long clampK = n * white;
  // Rounds to nearest in integers by adding half the divisor, with both sides doubled. For a level
  // of 200 and a white of 255 this is 200 * 2040 / 2048 = 199.2, so 199.
  const long clampColour = (2 * long(level) * clampK + (clampK + n)) / (2 * (clampK + n));
  // The weights 8 to 1 sum to 36, so K is larger than for the even weights and n matters less:
  // with a white of 255, 200 * 9180 / 9188 = 199.8 rounds back to 200.
  const double fadeK = double(white) * n * (n + 1) / 2.0;
  const long fadeColour = long(double(level) * fadeK / (fadeK + n) + 0.5);
  for (bool ignore : {false, true}) {
    const PixWorld centre = Render(flat, map, With(3, 6.0f, Flat(0.0f), true, ignore));
    const PixWorld fading = Render(flat, map, With(4, 6.0f, Flat(0.0f), true, ignore));
    // Column 12 is far enough inside for both blurs to stay within the picture, so alpha is full
    // and only the divisor can change the colour.
    const Pix c = centre.Line(9).pixels[12], f = fading.Line(9).pixels[12];
    EXPECT_EQ(long(c.alpha), white);
    EXPECT_EQ(long(f.alpha), white);
    // The edge-ignoring samplers divide by K alone.
    EXPECT_EQ(long(c.red), ignore ? long(level) : clampColour) << "ignore " << ignore;
    EXPECT_EQ(long(f.red), ignore ? long(level) : fadeColour) << "ignore " << ignore;
  }
  // Makes sure the two divisors give different results at this level; otherwise the centred check
  // above could not tell them apart.
  EXPECT_LT(clampColour, long(level));
}

}  // namespace
