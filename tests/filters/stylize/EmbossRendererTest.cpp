// The emboss renderer on bare key frames: its four row variants against the double-precision
// model over a table of settings, the cardinal directions against a three-tap correlation
// with mirrored borders, the pinned examples (uniform grey, the copy cases, the transparent
// alpha's knees, the relief map's amounts) and 1 against 16 workers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EmbossReference.h"
#include "compat/Multiprocessing.h"
#include "filters/stylize/emboss/EmbossRenderer.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

using namespace embosstest;
using EmbossFilterNS::EmbossRenderer;
using multipasstest::TapHost;

const double kLevelTolerance = kInteger ? 1.0 : 1e-5;

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

// Gradients, a bright box with hard edges and partly clear corners: every direction meets
// both smooth and sharp differences.
PixWorld Picture(long w, long h) {
  return multipasstest::MakeWorld(w, h, [w, h](long x, long y) {
    Px p = multipasstest::Smooth(x, y, w, h);
    if (x > w / 3 && x < 2 * w / 3 && y > h / 4 && y < 3 * h / 4) p = {p[0], 0.95, 0.9 - p[2] * 0.5, 0.1};
    return p;
  });
}

// A relief map of the picture's size from weights 0..1 by pixel; the weights it holds, as
// the renderer reads them, go into `read`.
std::unique_ptr<ChannelProcessMap> MapOf(long w, long h, double (*weight)(long, long), std::vector<double>& read) {
  auto map = std::make_unique<ChannelProcessMap>(int(h), int(w), false, true);
  read.assign(size_t(w * h), 0.0);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      const double m = weight(x, y);
      MapCell cell;
      if constexpr (kInteger)
        cell = MapCell(std::lround(m * double(kMapCellFull)));
      else
        cell = MapCell(m);
      map->Row(int(y))[x] = cell;
      read[size_t(y * w + x)] = double(cell) / double(kMapCellFull);
    }
  return map;
}

PixWorld Render(TapHost& host, const EmbossSettings& s, const PixWorld& source, ChannelProcessMap* map = nullptr,
                const PixWorld* background = nullptr) {
  KeyFrame key(&host);
  s.Apply(key);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  EmbossRenderer renderer(&host, key, source, dest, map, background);
  renderer.Render();
  return dest;
}

double Largest(const Image& a, const Image& b, bool colourOnly = false) {
  double worst = 0;
  for (size_t i = 0; i < a.p.size(); ++i)
    for (size_t k = colourOnly ? 1 : 0; k < 4; ++k) worst = std::max(worst, std::fabs(a.p[i][k] - b.p[i][k]));
  return worst;
}

double Ramp(long x, long y) { return double((x * 7 + y * 3) % 11) / 10.0; }
double Hard(long x, long y) { return (x + y) % 3 == 0 ? 1.0 : 0.0; }

TEST(EmbossRenderer, RowsMatchTheModel) {
  struct Case {
    const char* name;
    EmbossSettings s;
    bool highQuality = true;
    unsigned downsample = 1;
    double (*weights)(long, long) = nullptr;
    bool layer = false;
    long w = 41, h = 29;
  };
  const Case cases[] = {
      {"defaults", {}},
      {"defaults, draft", {}, false},
      {"direction 0", {.direction = 0}},
      {"direction 200 relief 4", {.direction = 200, .relief = 4}},
      {"direction 200 relief 4, draft", {.direction = 200, .relief = 4}, false},
      {"direction -135 relief 2.3", {.direction = -135, .relief = 2.3}},
      {"direction 33.3 relief 10", {.direction = 33.3, .relief = 10}},
      {"direction 123 relief 1.4, draft", {.direction = 123, .relief = 1.4}, false},
      {"contrast 250", {.relief = 3, .contrast = 250}},
      {"rough look at high quality", {.direction = 200, .relief = 4, .rough = true}},
      {"transparent", {.relief = 3, .background = EmbossFilterNS::kBackgroundTransparent}},
      {"transparent, draft", {.relief = 3, .background = EmbossFilterNS::kBackgroundTransparent}, false},
      {"red", {.relief = 2, .channels = EmbossFilterNS::kChannelsRed}},
      {"green", {.relief = 2, .channels = EmbossFilterNS::kChannelsGreen}},
      {"blue, transparent",
       {.relief = 2, .channels = EmbossFilterNS::kChannelsBlue, .background = EmbossFilterNS::kBackgroundTransparent}},
      {"obsolete RGB", {.relief = 2, .channels = EmbossFilterNS::kChannelsRGBObsolete}},
      {"own colour", {.colour = {20, 200, 90}}},
      {"half resolution", {.direction = 70, .relief = 6}, true, 2},
      {"layer background", {.relief = 2}, true, 1, nullptr, true},
      {"layer background, draft", {.relief = 2}, false, 1, nullptr, true},
      {"map at 75", {.direction = 200, .relief = 5}, true, 1, Ramp},
      {"map at 75, draft", {.direction = 200, .relief = 5}, false, 1, Ramp},
      {"map at -60", {.direction = 10, .relief = 3, .reliefAmount = -60}, true, 1, Ramp},
      {"map at 100, hard weights", {.direction = 305, .relief = 7, .reliefAmount = 100}, true, 1, Hard},
      {"map at -100, hard weights, draft", {.direction = 305, .relief = 7, .reliefAmount = -100}, false, 1, Hard},
      // Mirrored indices that still fall outside read index 0.
      {"6 x 4, relief 10", {.direction = 90, .relief = 10}, false, 1, nullptr, false, 6, 4},
      {"6 x 4, relief 10 at 17", {.direction = 17, .relief = 10}, true, 1, nullptr, false, 6, 4},
      {"6 x 4, relief 10 with a map", {.direction = 250, .relief = 10}, true, 1, Ramp, false, 6, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapHost host;
    host.quality = c.highQuality ? 2 : 0;
    host.xDen = host.yDen = c.downsample;
    const PixWorld source = Picture(c.w, c.h);
    const PixWorld layer = multipasstest::MakeWorld(c.w, c.h, [](long x, long y) {
      return Px{(x % 2) * 1.0, 0.2 + 0.02 * double(x), 0.8 - 0.02 * double(y), 0.5};
    });
    Reading how;
    how.highQuality = c.highQuality;
    how.scaleX = how.scaleY = 1.0 / double(c.downsample);
    std::unique_ptr<ChannelProcessMap> map;
    if (c.weights != nullptr) map = MapOf(c.w, c.h, c.weights, how.weights);
    const Image layerImage = multipasstest::Read(layer);
    if (c.layer) how.layer = &layerImage;
    const PixWorld got = Render(host, c.s, source, map.get(), c.layer ? &layer : nullptr);
    const Image want = Emboss(multipasstest::Read(source), c.s, how);
    EXPECT_LE(Largest(multipasstest::Read(got), want), kLevelTolerance);
    // The case changed the picture.
    EXPECT_GT(Largest(multipasstest::Read(got), multipasstest::Read(source), true), 10 * kLevelTolerance);
  }
}

// With one source pixel per step the emboss is a correlation with a three-tap kernel:
// +contrast behind, -contrast ahead, the background as the constant, borders mirrored
// without repeating the edge.
TEST(EmbossRenderer, CardinalDirectionsAreAThreeTapCorrelation) {
  constexpr long w = 37, h = 23;
  const PixWorld source = Picture(w, h);
  const Image in = multipasstest::Read(source);
  auto reflect101 = [](long i, long n) { return i < 0 ? -i : (i >= n ? 2 * n - 2 - i : i); };
  struct Case {
    double direction;
    long dx, dy;  // where the "behind" tap lies, negated
    bool highQuality;
  };
  const Case cases[] = {{0, 0, 1, false}, {90, 1, 0, false}, {180, 0, -1, false}, {270, -1, 0, false},
                        {90, 1, 0, true}, {0, 0, 1, true},   {180, 0, -1, true},  {270, -1, 0, true}};
  for (double contrast : {100.0, 250.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.direction) + (c.highQuality ? " best " : " draft ") + std::to_string(contrast));
      TapHost host;
      host.quality = c.highQuality ? 2 : 0;
      const Image got = multipasstest::Read(Render(host, {.direction = c.direction, .contrast = contrast}, source));
      const float k = float(contrast / 100.0), delta = 127 * 0.003921569f;
      // Exact where the taps are whole and the gain is 1; the float cosine or sine of the
      // other quarter turns is not exactly 0 at high quality, nor is k x a - k x b exactly
      // k x (a - b).
      const bool exact = contrast == 100 && (!c.highQuality || c.direction == 90);
      double worst = 0;
      for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
          for (size_t ch = 1; ch < 4; ++ch) {
            const float behind = float(in.at(reflect101(x - c.dx, w), reflect101(y - c.dy, h))[ch] / kWhite);
            const float ahead = float(in.at(reflect101(x + c.dx, w), reflect101(y + c.dy, h))[ch] / kWhite);
            const float sum = k * behind + (-k) * ahead + delta;
            worst = std::max(worst, std::fabs(got.at(x, y)[ch] - Level(std::clamp(double(sum), 0.0, 1.0))));
          }
      EXPECT_LE(worst, kInteger ? 1.0 : (exact ? 0.0 : 1e-6));
    }
  }
}

TEST(EmbossRenderer, PinnedExamples) {
  TapHost host;
  const PixWorld uniform = multipasstest::MakeWorld(9, 7, [](long, long) { return Px{0.6, 0.3, 0.7, 0.2}; });
  const double grey = Level(127 * double(0.003921569f));
  for (const EmbossSettings& s : {EmbossSettings{}, EmbossSettings{.relief = 0}, EmbossSettings{.contrast = 0}}) {
    const Image got = multipasstest::Read(Render(host, s, uniform));
    for (const Px& p : got.p) {
      EXPECT_EQ(p[0], multipasstest::Read(uniform).p[0][0]);
      for (size_t k = 1; k < 4; ++k) EXPECT_NEAR(p[k], grey, kInteger ? 0.0 : 1e-7);
    }
  }
  if constexpr (!kInteger) {
    EXPECT_FLOAT_EQ(float(grey), 0.49803925f);
  }
  // A transparent background without relief is black and clear.
  const PixWorld picture = Picture(15, 11);
  for (const EmbossSettings& s : {EmbossSettings{.relief = 0, .background = EmbossFilterNS::kBackgroundTransparent},
                                  EmbossSettings{.contrast = 0, .background = EmbossFilterNS::kBackgroundTransparent}})
    for (const Px& p : multipasstest::Read(Render(host, s, picture)).p) EXPECT_EQ(p, (Px{0, 0, 0, 0}));
  // "Blend with Original" 100 and "Off (Obsolete)" copy the source.
  for (const EmbossSettings& s : {EmbossSettings{.relief = 3, .blend = 100},
                                  EmbossSettings{.relief = 3, .channels = EmbossFilterNS::kChannelsOff}})
    EXPECT_EQ(Largest(multipasstest::Read(Render(host, s, picture)), multipasstest::Read(picture)), 0.0);
  // "RGB (Obsolete)" renders as "RGB".
  EXPECT_EQ(Largest(multipasstest::Read(
                        Render(host, {.relief = 3, .channels = EmbossFilterNS::kChannelsRGBObsolete}, picture)),
                    multipasstest::Read(Render(host, {.relief = 3}, picture))),
            0.0);
  // 270 inverts 90 about the background, where nothing is clamped.
  const PixWorld soft =
      multipasstest::MakeWorld(15, 11, [](long x, long y) { return multipasstest::Smooth(x, y, 15, 11); });
  const Image a = multipasstest::Read(Render(host, {.direction = 90}, soft));
  const Image b = multipasstest::Read(Render(host, {.direction = 270}, soft));
  const double mid = 127 * double(0.003921569f) * kWhite;
  for (size_t i = 0; i < a.p.size(); ++i)
    for (size_t k = 1; k < 4; ++k) EXPECT_NEAR(a.p[i][k] - mid, mid - b.p[i][k], kInteger ? 1.0 : 1e-6);
  // Whole offsets: the bilinear rows give the nearest-pixel picture.
  TapHost draft;
  draft.quality = 0;
  EXPECT_EQ(Largest(multipasstest::Read(Render(host, {.direction = 90, .relief = 3}, picture)),
                    multipasstest::Read(Render(draft, {.direction = 90, .relief = 3}, picture))),
            0.0);
}

// The transparent background's alpha from the lightness L of the embossed pixel: a three
// pixel row whose left pixel is grey L and right black gives L in the middle (direction 90).
TEST(EmbossRenderer, TransparentAlphaKnees) {
  struct Case {
    double level;  // in the build's units
    double alpha;
  };
  std::vector<Case> cases;
  if constexpr (kWhite == 255) {
    cases = {{0, 0}, {25, 0}, {26, 4}, {50, 100}, {88, 252}, {89, 255}, {255, 255}};
  } else if constexpr (kInteger) {
    cases = {{3276, 0}, {3277, 4}, {8192, 19664}, {11468, 32768}, {32768, 32768}};
  } else {
    cases = {{0.05, 0}, {0.1, 0}, {0.2, 0.4}, {0.35, 1}, {0.9, 1}};
  }
  TapHost draft;
  draft.quality = 0;
  for (const Case& c : cases) {
    const PixWorld row = multipasstest::MakeWorld(3, 1, [&](long x, long) {
      const double v = x == 0 ? c.level / kWhite : 0.0;
      return Px{1, v, v, v};
    });
    const Image got = multipasstest::Read(
        Render(draft, {.direction = 90, .background = EmbossFilterNS::kBackgroundTransparent}, row));
    EXPECT_NEAR(got.at(1, 0)[0], c.alpha, kInteger ? 0.0 : 1e-6) << c.level;
  }
}

// The relief map: at amount 100 weight 1 keeps the full relief and weight 0 the background;
// -100 the reverse; 0 changes nothing; 75 leaves a quarter of the distance at weight 0.
TEST(EmbossRenderer, ReliefMapAmounts) {
  constexpr long w = 31, h = 21;
  TapHost host;
  const PixWorld source = Picture(w, h);
  std::vector<double> read;
  for (double m : {0.0, 1.0}) {
    static double weight;
    weight = m;
    auto map = MapOf(
        w, h, [](long, long) { return weight; }, read);
    for (double amount : {100.0, -100.0, 0.0, 75.0}) {
      SCOPED_TRACE(std::to_string(m) + " at " + std::to_string(amount));
      const EmbossSettings s{.direction = 90, .relief = 4, .reliefAmount = amount};
      const Image got = multipasstest::Read(Render(host, s, source, map.get()));
      // The distance that is left: the full one, none or a quarter.
      const bool flat = (amount == 100 && m == 0) || (amount == -100 && m == 1);
      const double left = flat ? 0.0 : (amount == 75 && m == 0 ? 1.0 : 4.0);
      EmbossSettings plain = s;
      plain.relief = left;
      EXPECT_EQ(Largest(got, multipasstest::Read(Render(host, plain, source))), 0.0);
    }
  }
}

TEST(EmbossRenderer, OneAndSixteenWorkersAgree) {
  constexpr long w = 203, h = 157;
  const PixWorld source = Picture(w, h);
  std::vector<double> read;
  auto map = MapOf(w, h, Ramp, read);
  for (bool best : {false, true}) {
    for (ChannelProcessMap* m : {static_cast<ChannelProcessMap*>(nullptr), map.get()}) {
      TapHost host;
      host.quality = best ? 2 : 0;
      const EmbossSettings s{.direction = 200, .relief = 4};
      Image one(0, 0), sixteen(0, 0);
      {
        Workers workers(1);
        one = multipasstest::Read(Render(host, s, source, m));
      }
      {
        Workers workers(16);
        sixteen = multipasstest::Read(Render(host, s, source, m));
      }
      EXPECT_EQ(Largest(one, sixteen), 0.0) << best << " " << (m != nullptr);
    }
  }
}

// Values a key frame may hold beyond the controls, and float pixels that are not numbers:
// every colour channel of the result stays inside 0..1.
TEST(EmbossRenderer, OutlandishValuesStayInside) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    double direction, relief, contrast, amount;
  };
  const Case cases[] = {{nan, 1, 100, 75},  {inf, 1, 100, 75},   {-inf, 4, 100, 75},      {45, nan, 100, 75},
                        {45, inf, 100, 75}, {45, -inf, 100, 75}, {35999, 10, 32767, 100}, {-35999, 10, 32767, -100},
                        {45, 1, nan, 75},   {45, 1e30, 100, 75}, {45, 3, 100, inf}};
  std::vector<double> read;
  for (auto [w, h] : {std::pair{1L, 1L}, {1L, 4L}, {4L, 1L}, {4L, 4L}}) {
    PixWorld source = Picture(w, h);
    if constexpr (!kInteger) {
      source.Line(0).pixels[0].red = nan;
      source.Line(int(h - 1)).pixels[w - 1].green = inf;
      source.Line(int(h - 1)).pixels[0].blue = -inf;
    }
    auto map = MapOf(w, h, Ramp, read);
    for (const Case& c : cases) {
      for (int quality : {0, 2}) {
        for (ChannelProcessMap* m : {static_cast<ChannelProcessMap*>(nullptr), map.get()}) {
          TapHost host;
          host.quality = quality;
          const EmbossSettings s{
              .direction = c.direction, .relief = c.relief, .contrast = c.contrast, .reliefAmount = c.amount};
          for (const Px& p : multipasstest::Read(Render(host, s, source, m)).p)
            for (size_t k = 1; k < 4; ++k) {
              EXPECT_GE(p[k], 0.0);
              EXPECT_LE(p[k], kWhite);
            }
        }
      }
    }
  }
}

}  // namespace
