// The Veruz Oriz renderer against its model (each style, both geometries, the cycles with a
// phase and a stretch, the ease, close and coincident stops, points out of order, "Replace
// Geometry"), the default ramp on the reference frame, the colour smoothing, the mask
// correction, and damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "PowerRampReference.h"
#include "PowerRampTestSupport.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/common/WorldChecks.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace powerramptest {
namespace {

constexpr int kW = 64, kH = 48;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

Px Read(const Pix& q) { return {double(q.alpha), double(q.red), double(q.green), double(q.blue)}; }

void ExpectModel(const PixWorld& got, const Model& m) {
  int failures = 0;
  for (long y = 0; y < got.Height(); ++y)
    for (long x = 0; x < long(got.GetWidth()); ++x) {
      const Px g = Read(got.Line(int(y)).pixels[x]);
      const Px want = At(m, x, y);
      // The float build's coordinate holds about 24 bits: the pixel may lie anywhere the
      // model gives for the coordinate a few float steps either way; the straight colour of
      // the RGBA styles is divided by alpha.
      Px low = want, high = want;
      if constexpr (!kInteger)
        for (double shift : {-6e-7, 6e-7}) {
          const Px moved = At(m, x, y, shift);
          for (int c = 0; c < 4; ++c) low[c] = std::min(low[c], moved[c]), high[c] = std::max(high[c], moved[c]);
        }
      for (int c = 0; c < 4; ++c) {
        const double tolerance = c > 0 && (m.style == 1 || m.style == 2) ? 1e-5 + 1e-6 / std::max(low[0], 1e-6) : 1e-5;
        const bool ok = kInteger ? g[c] == want[c] : g[c] >= low[c] - tolerance && g[c] <= high[c] + tolerance;
        if (!ok && failures++ < 8)
          ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": " << g[c] << " want " << want[c];
      }
    }
}

// A map whose weight rises across the frame, and its weight as the renderer reads it.
struct RampMap {
  RampMap() : map(kH, kW, false, true) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double w = double(x) / (kW - 1) * 0.7 + double(y) / (kH - 1) * 0.3;
        if constexpr (kInteger) map.Row(y)[x] = MapCell(std::lround(w * kMapCellFull));
        else map.Row(y)[x] = MapCell(w);
      }
  }
  double At(long x, long y) const { return double(map.Row(int(y))[x]) / double(kMapCellFull); }
  ChannelProcessMap map;
};

}  // namespace

TEST(PowerRampRenderer, MatchesTheModel) {
  const PixWorld source(kW, kH);
  struct Case {
    const char* what;
    std::function<void(Knobs&)> set;
  } cases[] = {
      {"defaults", [](Knobs&) {}},
      {"tilted, offset", [](Knobs& k) { k.y[3] = 0.9f, k.y[1] = 0.2f, k.offsetX = 0.6f, k.offsetY = 0.4f; }},
      {"radial", [](Knobs& k) { k.geometry = 1, k.x[0] = 0.45f, k.y[2] = 0.8f; }},
      {"Mirror, phase, stretch", [](Knobs& k) { k.cycle = 1, k.phase = 90.0f, k.stretch = 100.0f; }},
      {"Mirror, compressed", [](Knobs& k) { k.cycle = 1, k.phase = -130.0f, k.stretch = -100.0f; }},
      {"Repeat, phase", [](Knobs& k) { k.cycle = 2, k.phase = 200.0f, k.stretch = -60.0f; }},
      {"radial Repeat", [](Knobs& k) { k.cycle = 2, k.geometry = 1, k.phase = 45.0f, k.stretch = -100.0f; }},
      {"None ignores the phase", [](Knobs& k) { k.phase = 123.0f, k.stretch = 40.0f; }},
      {"ease in", [](Knobs& k) { k.ease = 100.0f; }},
      {"ease out", [](Knobs& k) { k.ease = -100.0f; }},
      {"ease half", [](Knobs& k) { k.ease = 37.0f, k.cycle = 1; }},
      {"close stops", [](Knobs& k) { k.x[1] = 0.2f + 3.0f / kW, k.x[2] = 0.2f + 5.0f / kW; }},
      {"coincident stops", [](Knobs& k) { k.x[1] = k.x[2] = 0.5f; }},
      {"all together", [](Knobs& k) { k.x[0] = k.x[1] = k.x[2] = k.x[3] = 0.5f; }},
      {"all together, cycled", [](Knobs& k) { k.x[0] = k.x[1] = k.x[2] = k.x[3] = 0.5f, k.cycle = 2; }},
      {"out of order", [](Knobs& k) { k.x[1] = 0.9f, k.x[2] = 0.1f, k.x[3] = 0.7f; }},
      {"Position 4 on Position 1", [](Knobs& k) { k.x[3] = k.x[0], k.y[3] = k.y[0]; }},
      {"points off the layer", [](Knobs& k) { k.x[0] = -0.5f, k.x[3] = 1.7f, k.y[2] = 3.0f; }},
  };
  for (int style = 0; style < 4; ++style)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", style " << style);
      Knobs k;
      k.style = style;
      k.opacity[0] = 100.0f, k.opacity[1] = 30.0f, k.opacity[2] = 0.0f, k.opacity[3] = 65.0f;
      c.set(k);
      PixWorld out(kW, kH);
      RenderRamp(nullptr, k, source, out);
      ExpectModel(out, Prepare(k, kW, kH));
    }
}

// Pixel aspect and downsampling enter the square-pixel units; "Replace Geometry" takes the
// coordinate from the chooser's weight: 0 at the first stop, 1 at the last.
TEST(PowerRampRenderer, MatchesTheModelInLayerUnitsAndWithTheChooser) {
  const PixWorld source(kW, kH);
  multipasstest::TapHost host;
  host.pixelAspect = 0.9f, host.xDen = 2;
  for (int geometry : {0, 1}) {
    Knobs k;
    k.geometry = geometry, k.style = 1, k.opacity[2] = 40.0f, k.y[3] = 0.8f;
    PixWorld out(kW, kH);
    RenderRamp(&host, k, source, out);
    ExpectModel(out, Prepare(k, kW, kH, R(0.9f * 2.0f), R(1)));
  }
  const RampMap weights;
  for (int cycle : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "chooser, cycle " << cycle);
    Knobs k;
    k.cycle = cycle, k.phase = 60.0f, k.geometry = cycle == 1;
    PixWorld out(kW, kH);
    RenderRamp(nullptr, k, source, out, &weights.map);
    Model m = Prepare(k, kW, kH);
    m.weight = [&](long x, long y) { return weights.At(x, y); };
    ExpectModel(out, m);
  }
}

// The defaults on a 720 x 486 layer of pixel aspect 0.9: the stops in square pixels, colour 1
// left of Position 1 and colour 4 right of Position 4 exactly, the mean of colours 1 and 2
// half way along the first segment at ease 0, the smoothstep at ease 100 and the steep curve
// of c = 1 / 0.51 at -100.
TEST(PowerRampRenderer, DefaultsOnTheReferenceFrame) {
  multipasstest::TapHost host;
  host.pixelAspect = 0.9f;
  const PixWorld source(720, 486);
  for (float ease : {0.0f, 100.0f, -100.0f}) {
    SCOPED_TRACE(testing::Message() << "ease " << ease);
    Knobs k;
    k.ease = ease;
    ValueKeyFrame frame;
    Fill(frame, k);
    PixWorld out(720, 486);
    PowerRampFilterNS::PowerRampParams p(&host, out);
    PowerRampFilterNS::PowerRampRenderer renderer(&host, frame, source, out, p);
    renderer.RenderMainRamp();
    const float stops[4] = {0.0f, 129.6f, 259.2f, 388.8f};
    for (int n = 0; n < 4; ++n) EXPECT_NEAR(p.mStops[n], stops[n], 1e-3f) << n;
    EXPECT_NEAR(p.mOrigin[0], 129.6f, 1e-3f);
    const Pix* row = out.Line(243).pixels;
    const double c1[3] = {45, 18, 130}, c2[3] = {239, 2, 31}, c4[3] = {212, 251, 150};
    for (int x : {0, 100, 143}) {
      EXPECT_EQ(Read(row[x]), Read(p.mColors[0])) << x;  // x = 144 is Position 1
    }
    for (int x : {576, 650, 719}) EXPECT_EQ(Read(row[x]), Read(p.mColors[3])) << x;
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_NEAR(double((&p.mColors[0].red)[ch]), ChannelOfByte(uint8_t(c1[ch])), 1e-6);
      EXPECT_NEAR(double((&p.mColors[3].red)[ch]), ChannelOfByte(uint8_t(c4[ch])), 1e-6);
    }
    EXPECT_EQ(double(row[0].alpha), kWhite);
    // Along the first segment at fraction v from Position 1: u = 1 - v, t = f(u).
    const double c = ease > 0 ? 0.0 : ease < 0 ? 1.0 / 0.51 : 1.0;
    for (int x : {180, 216, 250}) {
      const double v = (x * 0.9 - 129.6) / 129.6, u = 1.0 - v;
      const double t = std::clamp(c * u + (3 - 3 * c) * u * u + (2 * c - 2) * u * u * u, 0.0, 1.0);
      for (int ch = 0; ch < 3; ++ch) {
        const double want = ChannelOfByte(uint8_t(c2[ch])) + (ChannelOfByte(uint8_t(c1[ch])) - ChannelOfByte(uint8_t(c2[ch]))) * t;
        EXPECT_NEAR(double((&row[x].red)[ch]), want, kInteger ? 1.0 : 1e-4) << x << " channel " << ch;
      }
    }
    if (ease == 0.0f) {
      for (int ch = 0; ch < 3; ++ch) {
        const double mean = (ChannelOfByte(uint8_t(c1[ch])) + ChannelOfByte(uint8_t(c2[ch]))) / 2;
        EXPECT_NEAR(double((&row[216].red)[ch]), mean, kInteger ? 1.0 : 1e-5) << ch;  // 194.4 = half way
      }
    }
  }
}

// Stops 3 units apart share e^-0.5 of each other's colour; four together give their average.
TEST(PowerRampRenderer, SmoothsTheColoursOfCloseStops) {
  const PixWorld dest(100, 10);
  Knobs k;
  k.x[0] = 0.1f, k.x[1] = 0.13f, k.x[2] = 0.6f, k.x[3] = 0.9f;  // 3 pixels apart
  ValueKeyFrame frame;
  Fill(frame, k);
  PowerRampFilterNS::PowerRampParams p(nullptr, dest);
  PowerRampFilterNS::PowerRampRenderer renderer(nullptr, frame, dest, dest, p);
  const double w = std::exp(-0.5);
  const double want = (ChannelOfByte(45) + w * ChannelOfByte(239)) / (1 + w);
  EXPECT_NEAR(double(p.mColors[0].red), want, kInteger ? 0.5 : 1e-5);
  EXPECT_NEAR(double(p.mColors[1].red), (w * ChannelOfByte(45) + ChannelOfByte(239)) / (1 + w), kInteger ? 0.5 : 1e-5);
  EXPECT_NEAR(double(p.mColors[2].red), ChannelOfByte(255), kInteger ? 0.5 : 1e-5);

  Knobs together;
  together.x[0] = together.x[1] = together.x[2] = together.x[3] = 0.3f;
  PixWorld out(100, 10);
  RenderRamp(nullptr, together, dest, out);
  const double mean = (ChannelOfByte(45) + ChannelOfByte(239) + ChannelOfByte(255) + ChannelOfByte(212)) / 4;
  for (int x : {0, 30, 99}) EXPECT_NEAR(double(out.Line(5).pixels[x].red), mean, kInteger ? 0.5 : 1e-5) << x;
}

// "RGBA" with every opacity 0 is transparent black between the stops; the mask correction
// multiplies the source's alpha in for "RGBA" and puts the source's colour under it for "A".
TEST(PowerRampRenderer, OpacitiesAndTheMaskCorrection) {
  const PixWorld source = [] {
    PixWorld s(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        Pix& q = s.Line(y).pixels[x];
        q.alpha = BuildTraits::Channel(double(x) / (kW - 1) * kWhite);
        q.red = BuildTraits::Channel(kWhite / 2), q.green = BuildTraits::Channel(kWhite / 4), q.blue = 0;
      }
    return s;
  }();
  Knobs k;
  k.style = 1;
  for (float& o : k.opacity) o = 0.0f;
  PixWorld out(kW, kH);
  RenderRamp(nullptr, k, source, out);
  for (int x = 14; x < 50; ++x) EXPECT_EQ(Read(out.Line(3).pixels[x]), (Px{0, 0, 0, 0})) << x;

  for (int style : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "style " << style);
    Knobs m;
    m.style = style, m.opacity[1] = 50.0f, m.opacity[3] = 20.0f;
    PixWorld ramp(kW, kH), masked(kW, kH);
    RenderRamp(nullptr, m, source, ramp);
    RenderRamp(nullptr, m, source, masked, nullptr, true);
    for (int x = 0; x < kW; ++x) {
      const Pix& s = source.Line(7).pixels[x];
      const Pix& r = ramp.Line(7).pixels[x];
      const Pix& q = masked.Line(7).pixels[x];
      double a = double(s.alpha) * double(r.alpha) / kWhite;
      if constexpr (kBuildWhiteLevel == 255) {
        const int v = int(s.alpha) * int(r.alpha) + 128;
        a = (v + (v >> 8)) >> 8;
      } else if constexpr (kInteger) {
        a = (int(s.alpha) * int(r.alpha)) >> 15;
      }
      EXPECT_NEAR(double(q.alpha), a, 1e-6) << x;
      const Pix& colour = style == 3 ? s : r;
      EXPECT_EQ(q.red, colour.red) << x;
      EXPECT_EQ(q.green, colour.green) << x;
      EXPECT_EQ(q.blue, colour.blue) << x;
    }
  }
}

// Damaged values give a defined ramp: every pixel finite and within the build's range, and
// a non-finite point renders as its default.
TEST(PowerRampRenderer, DamagedValuesGiveADefinedRamp) {
  const PixWorld source(kW, kH);
  PixWorld reference(kW, kH);
  RenderRamp(nullptr, Knobs{}, source, reference);
  for (float bad : {kNaN, kInf, -kInf}) {
    Knobs k;
    k.x[1] = bad, k.y[2] = bad, k.offsetX = bad;
    PixWorld out(kW, kH);
    RenderRamp(nullptr, k, source, out);
    EXPECT_TRUE(worldchecks::SameBits(out, reference)) << bad;
  }
  const float values[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, 0.0f};
  for (float bad : values)
    for (int style : {0, 1, 3})
      for (int cycle : {0, 1, 2, 7})
        for (int geometry : {0, 1}) {
          SCOPED_TRACE(testing::Message() << bad << " style " << style << " cycle " << cycle << " geometry " << geometry);
          Knobs k;
          k.style = style, k.cycle = cycle, k.geometry = geometry;
          k.x[0] = bad == 0.0f ? 0.5f : bad, k.x[3] = -bad, k.y[1] = bad;
          k.phase = bad, k.stretch = bad, k.ease = bad;
          for (float& o : k.opacity) o = bad;
          PixWorld out(kW, kH);
          RenderRamp(nullptr, k, source, out);
          for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
              const Px q = Read(out.Line(y).pixels[x]);
              for (double v : q) ASSERT_TRUE(std::isfinite(v) && v >= 0 && v <= kWhite) << x << "," << y << " " << v;
            }
        }
  // Styles beyond "A" render as "RGB"; 1 x 1 and empty worlds.
  for (int style : {4, 255, -1}) {
    Knobs k;
    k.style = style;
    PixWorld out(kW, kH);
    RenderRamp(nullptr, k, source, out, nullptr, true);
    EXPECT_TRUE(worldchecks::SameBits(out, reference)) << style;
  }
  for (int size : {0, 1}) {
    PixWorld tiny(size, size), out(size, size);
    Knobs k;
    k.geometry = 1;
    RenderRamp(nullptr, k, tiny, out, nullptr, true);
    if (size == 1) EXPECT_EQ(double(out.Line(0).pixels[0].alpha), kWhite);
  }
}

}  // namespace powerramptest

// An opaque ramp in "Normal" over the source: the composite gives the ramp's colour under the
// source's alpha, which the ramp's own alpha pass writes directly.
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/rgbmix/LayeredComposite.h"
namespace powerramptest {
TEST(PowerRampRenderer, NormalOverTheSourceIsTheRampUnderTheSourceAlpha) {
  PixWorld source(kW, kH);
  uint32_t state = 12345;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Pix& q = source.Line(y).pixels[x];
      auto next = [&] { state = state * 1664525u + 1013904223u; return double(state >> 8) / double(1u << 24); };
      auto level = [&](double v) { return kInteger ? BuildTraits::Channel(std::lround(v * kWhite)) : BuildTraits::Channel(v); };
      q.alpha = level(x % 5 == 0 ? 0.0 : x % 7 == 0 ? 1.0 : next());
      q.red = level(next()), q.green = level(next()), q.blue = level(next());
    }
  PixWorld ramp(kW, kH), composite(kW, kH);
  RenderRamp(nullptr, Knobs{}, source, ramp);
  RenderRamp(nullptr, Knobs{}, source, composite);
  LayeredCompositeDataBlock block;
  block.InitForKrvIceModes(KrvIceApplyMode(0), 100.0f, kLayeredAlphaSource);
  LayeredComposite(source, composite, composite, block).Render(nullptr);
  int failures = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Pix want = ramp.Line(y).pixels[x];
      want.alpha = source.Line(y).pixels[x].alpha;
      const Pix& got = composite.Line(y).pixels[x];
      if ((Read(got) != Read(want)) && failures++ < 5)
        ADD_FAILURE() << x << "," << y << " got " << Read(got)[0] << " " << Read(got)[1] << " " << Read(got)[2] << " "
                      << Read(got)[3] << " want " << Read(want)[0] << " " << Read(want)[1] << " " << Read(want)[2] << " " << Read(want)[3];
    }
}
}  // namespace powerramptest
