// The hair renderer against a reference written here in double precision that replays the
// generator and grows every strand step by step from the parameters as the user sets them: the
// grid, the segment counts, the directions down a ramp, the growth styles, the weight map, curls,
// the legacy model, the colours; the integer builds grow the same strands from exact grey
// levels. Then the two drawers against brute force, and the farm rule: 1 and 16 workers give
// the same pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "compat/Multiprocessing.h"
#include "draw/raster/DrawTypes.h"
#include "draw/raster/TestLights.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/particle/ParticleTestLights.h"
#include "filters/particle/ParticleTestPixels.h"
#include "filters/particle/hair/HairPass.h"
#include "filters/particle/hair/HairRenderer.h"
#include "lighting/AELights.h"
#include "lighting/KRVLight.h"
#include "lighting/LightGroupIDs.h"

namespace {

using namespace HairFilterNS;
using drawtest::ValuesKeyFrame;
using multipasstest::Px;
using multipasstest::TapHost;
using multipasstest::kInteger;
using multipasstest::kWhite;

constexpr double kPi = 3.14159265358979323846;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The filter's defaults as the user sees them; smoothness 0 so that the maps are the channel.
ValuesKeyFrame Defaults() {
  // Any test starts from these values and overrides what it studies, so a change here moves the
  // worked counts below. Length 20 at full root alpha becomes 20 × 3 = 60 units, and curl 0 leaves
  // the 720 of loops without effect.
  ValuesKeyFrame k;
  k.Set(kDensityID, 200);
  k.Set(kLengthID, 20);
  k.Set(kThicknessID, 1);
  k.values[kHairfallChannelID] = ParameterValue::FromInt(kHairLuminance);
  k.Set(kMapSmoothnessID, 0);
  k.Set(kRotationID, 0);
  k.Set(kSpreadingID, 60);
  k.Set(kWeightID, 0.25f);
  k.values[kGrowthStyleID] = ParameterValue::FromInt(kHeavy);
  // 180 turns into a gravity angle of π − π = 0, whose sine is 0 and cosine 1, so by default the
  // pull is purely towards larger y.
  k.Set(kGravityDirectionID, 180);
  k.values[kWeightChannelID] = ParameterValue::FromInt(kHairLuminance);
  k.Set(kWeightSmoothnessID, 0);
  k.Set(kCurlStrengthID, 0);
  k.Set(kLoopsID, 720);
  k.Set(kLoopTighteningID, 0);
  k.values[kHairColorID] = ParameterValue::FromColour(255, 81, 57, 22);
  k.Set(kColorInheritanceID, 25);
  k.Set(kOpacityID, 75);
  k.Set(kLengthRandomnessID, 10);
  k.Set(kHairfallRandomnessID, 2);
  k.Set(kPositionRandomnessID, 100);
  k.Set(kRandomSeedID, 16743);
  return k;
}

// Grey levels k/255, which every build holds exactly (the 16-bit build to 1/65536).
double Grey(int level) { return double(level) / 255.0; }

// A ramp falling to the right, opaque.
Px Ramp(long x, long) {
  // The slope is a steady 3/255 per pixel until the level is clamped at 0 from x = 84 on, where
  // the ramp turns flat.
  const double v = Grey(int(std::max(0L, 250 - 3 * x)));
  return {1, v, v, v};
}
// A colourful layer whose green falls gently both ways, with some transparent pixels.
Px Varied(long x, long y) {
  // The mask keeps the level within 0 to 255 once the sum goes negative. A 48 × 40 layer never
  // gets there (220 − 94 − 117 = 9 in the far corner), so the slopes compared with the reference
  // have no jumps; larger layers wrap and do.
  const double v = Grey(int((220 - 2 * x - 3 * y) & 255));
  // Alpha cycles through 255, 215, 175 and 135 along x + y, which gives the roots different strand
  // lengths. Pixels where 7x + 3y is a multiple of 11, (0, 0) among them, are fully transparent
  // and grow nothing.
  const double a = (x * 7 + y * 3) % 11 == 0 ? 0.0 : Grey(int(255 - (x + y) % 4 * 40));
  return {a, Grey(int((x * 37) % 256)), v, Grey(int((y * 53) % 256))};
}

// What the user sets, read back by name for the reference.
struct Knobs {
  // Held by reference, so the key frame must outlive the reader.
  ValuesKeyFrame& k;
  double F(uint32_t id) const { return double(k.GetParamValue(id).Float()); }
  int32_t I(uint32_t id) const { return k.GetParamValue(id).Int(); }
};

// One step of a strand in destination pixels; in a reference strand each start is the end of the
// segment before it.
struct RefSegment {
  double x1, y1, x2, y2;
};
// The index counts grid points, not grown strands: a transparent root leaves a gap in the numbers.
// n is the number of steps, and the segment list holds n + 1 entries because both ends of the
// range 0 to n are walked.
struct RefStrand {
  int32_t index, ix, iy, n;
  double alpha, red, green, blue;  // the unlit colour, fractions
  std::vector<RefSegment> segments;
};

// The source as fractions.
using Layer = std::function<Px(long, long)>;

// Px holds alpha, red, green, blue in that order. The weights 77, 150 and 29 add up to 256, so an
// opaque grey comes back as exactly its own level.
double LumaByAlpha(const Px& p) { return (77 * p[1] + 150 * p[2] + 29 * p[3]) / 256.0 * p[0]; }

// Every strand of the current model (or the legacy one) from the user's values, the layer
// (which also gives the maps, unsmoothed luminance by alpha) and the scales.
std::vector<RefStrand> Reference(ValuesKeyFrame& k, const Layer& layer, long W, long H, bool highQuality,
                                 double scale = 1.0, const Layer* weightLayer = nullptr) {
  const Knobs kn{k};
  std::vector<RefStrand> out;
  // The cap bounds the grid to 10000 points on the longer side, whatever density is asked for.
  const double D = std::min(kn.F(kDensityID), 10000.0);
  // The grid is laid on the full-resolution size, so a half-size render with scale 0.5 gets the
  // same columns and rows, and with them the same random draws, as the full one.
  const double fullW = double(W) / scale, fullH = double(H) / scale;
  int columns = int(D), rows = int(D);
  if (fullH > fullW)
    columns = int(std::trunc(D * fullW / fullH));
  else
    rows = int(std::trunc(D * fullH / fullW));
  if (columns < 1 || rows < 1) return out;
  // The steps go through float on purpose. The grid positions are truncated to pixels below, and a
  // step kept in double could land a point on the other side of a pixel boundary and pick another
  // root.
  const double stepX = double(float(W) / float(columns)), stepY = double(float(H) / float(rows));

  const double spreading = std::fabs(kn.F(kSpreadingID));
  // This is the part of the direction out of the picture plane. Spreading 60 gives about 0.0167,
  // so small map slopes already tilt the strand over; spreading near 0 gives up to 10000 and the
  // strand stands upright. The small constant keeps the division from failing at 0.
  const double aC = 1.0 / (0.0001 + spreading);
  const double curl = kn.F(kCurlStrengthID);
  const double loopAngle = -kn.F(kLoopsID) * kPi / 180.0;
  // The exponent bends how the loop angle is spread along the strand. Tightening 0 gives 1.01² =
  // 1.0201, nearly even; −1 gives 0.0001, which puts almost the whole turn into the first step.
  const double loopExp = std::pow(kn.F(kLoopTighteningID) + 1.01, 2.0);
  const double c1 = curl > 1 ? std::sqrt(curl) : curl;
  const double s = std::sqrt(loopExp);
  // Curls need more segments per unit of length. Curl 10 with 720 degrees: c1 = 3.1623, s = 1.01,
  // T = 11.384, two turns, so I = (1 + 11.384 × 2 × 0.75) / 9 = 2.00848, which the segment count
  // test checks directly.
  const double T = s > 1 ? 3.6 * c1 : c1 * (3.6 - 3.5 * (1 - s) * (1 - s));
  double I = (1 + T * std::fabs(loopAngle / (2 * kPi)) * 0.75) / 9.0;
  if (!highQuality) I /= 2.5;
  int minCount = 8;
  // Above curl 2 the least count grows with the curl but stops at 28: curl 3 asks for 12 steps,
  // and curl 100 would ask for 400 and gets 28.
  if (curl > 2) minCount = std::min(int(curl * 0.5 * 8), 28);
  const double w = kn.F(kWeightID);
  // Each growth style is a strength G, a power p of the strand length and a curve over the way
  // along the strand. Styles outside 1 to 5 keep these first values: strength 0.00025 × weight,
  // length squared, straight curve.
  double G = 0.00025 * w, p = 2;
  std::function<double(double)> bend = [](double u) { return u; };
  switch (kn.I(kGrowthStyleID)) {
    case 1: G = 0.05 * w; p = 1; bend = [](double u) { return u * u; }; break;
    case 2: G = w; p = 0.25; bend = [](double u) { return std::sqrt(u); }; break;
    case 3: G = 5 * w; p = 0; break;
    case 4: G = 5 * w; p = 0; bend = [](double u) { return std::pow(u, 5.0); }; break;
    case 5: G = 0.004 * w; p = 1.5; bend = [](double u) { return std::pow(u, 1.5); }; break;
    default: break;
  }
  // The floor keeps a trace of noise even when the user asks for none, and the current model's
  // settings are expected to carry the same 0.0001.
  double r = kn.F(kHairfallRandomnessID) * 0.01;
  if (r <= 0) r = 0.0001;
  // Noise amplitude on the scale of the map slopes: a randomness of 2 gives 0.02 / 64 = 0.0003125,
  // against 0.0118 for a slope of three grey levels per pixel.
  const double M = r / 64.0;
  const double rho = kn.F(kRotationID) * kPi / 180.0;
  const double gravity = kPi - kn.F(kGravityDirectionID) * kPi / 180.0;
  const double lengthRandom = kn.F(kLengthRandomnessID) * 0.01;
  const double positionRandom = kn.F(kPositionRandomnessID) * 0.01;
  const double opacity = kn.F(kOpacityID) * 0.01, inherit = kn.F(kColorInheritanceID) * 0.01;
  const Pix32 hair = k.GetParamValue(kHairColorID).Colour();
  const bool weighted = kn.I(kUseWeightMapID) != 0;
  // Green holds exact levels in every build; the luminance by alpha of opaque greys too.
  const bool green = kn.I(kHairfallChannelID) == kHairGreen;
  auto map = [&](long x, long y) { return green ? layer(x, y)[2] : LumaByAlpha(layer(x, y)); };

  // Rounds the seed to the nearest whole number for values from 0 up, then keeps its 32 bits as
  // the generator's state.
  uint32_t rs = uint32_t(int32_t(kn.F(kRandomSeedID) + 0.5));
  // A linear congruential generator whose state wraps at 32 bits. Fifteen bits from bit 16 upwards
  // are used and divided by 32767, so both 0 and 1 can come out.
  auto draw = [&] {
    rs = rs * 1103515245u + 12345u;
    return double((rs >> 16) & 0x7FFF) / 32767.0;
  };
  for (int kk = 0; kk < rows; ++kk) {
    // The product is taken in float like the step, so that the truncation on the next line gives
    // the same root pixel as the renderer's.
    const double y = double(float(kk) * float(stepY));
    const long iy = long(y);
    for (int j = 0; j < columns; ++j) {
      const double x = double(float(j) * float(stepX));
      const long ix = long(x);
      double q[7];
      // Six draws are taken for each grid point before the root's alpha is looked at. Moving them
      // below the skip would shift the sequence for all later strands as soon as one root is
      // transparent.
      for (int i = 1; i <= 6; ++i) q[i] = draw();
      const Px root = layer(ix, iy);
      if (root[0] == 0) continue;
      double gx = 0, gy = 0;
      // The slope is a forward difference and needs the pixel to the right and the one below; in
      // the last column or row both parts stay 0. It is positive where the map falls, so strands
      // lean downhill. At scale 0.5 neighbouring pixels lie two full units apart, hence the
      // factor.
      if (ix < W - 1 && iy < H - 1) {
        gx = (map(ix, iy) - map(ix + 1, iy)) * scale;
        gy = (map(ix, iy) - map(ix, iy + 1)) * scale;
      }
      // Noise between −M and M replaces the share r of the slope; at a randomness of 100 the slope
      // is gone altogether.
      gx = (2 * q[1] - 1) * M + (1 - r) * gx;
      gy = (2 * q[2] - 1) * M + (1 - r) * gy;
      const double gz = (1 - r) * aC + M * (2 * q[3] - 1);
      double dx = gx * std::cos(rho) - gy * std::sin(rho), dy = gx * std::sin(rho) + gy * std::cos(rho), dz = gz;
      // The angle of the lean in the picture plane is where the curl starts turning from.
      // Normalising the vector afterwards does not change it.
      const double phi = std::atan2(dy, dx);
      const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
      dx /= len;
      dy /= len;
      dz /= len;
      // Thin roots grow shorter strands: alpha 135/255 gives 0.85 × 0.529 + 0.15 = 0.6, so the
      // default 60 units become 36. The randomness then stretches or shrinks that by at most its
      // own share.
      double L = (0.85 * root[0] + 0.15) * kn.F(kLengthID) * 3;
      if (lengthRandom > 0) L *= 1 + lengthRandom * (2 * q[4] - 1);
      // The count is truncated before the floor applies: 60 units at 1/9 per unit is 6.67, cut to
      // 6 and raised to 8. The step length follows from the final count, so n steps always cover
      // L.
      const int n = std::max(int(I * L), minCount);
      const double h = 1.0 / n, step = h * L;
      const double ex = scale * step, ey = scale * step;
      // With the weight map switched on the caller must pass a weight layer, since the pointer is
      // used without a test.
      const double wf = weighted ? 2 * (*weightLayer)(ix, iy)[2] - 1 : 1;
      // The step times n is the strand length again, so gravity grows with L to the power p. With
      // the first style's values, weight 0.25 and 60 units: 0.0000625 × 3600 = 0.225.
      const double g = wf * G * std::pow(step * n, p);
      const double gs = std::sin(gravity) * g, gc = std::cos(gravity) * g;
      RefStrand st{int32_t(kk * columns + j), int32_t(ix), int32_t(iy), n, root[0] * opacity, 0, 0, 0, {}};
      const double hc[3] = {hair.red / 255.0, hair.green / 255.0, hair.blue / 255.0};
      double* outc[3] = {&st.red, &st.green, &st.blue};
      // Moves from the hair colour towards the root's: at 25 percent inheritance a hair red of
      // 81/255 over a full red root becomes 0.318 + 0.25 × 0.682 = 0.488.
      for (int c = 0; c < 3; ++c) *outc[c] = hc[c] + inherit * (root[1 + c] - hc[c]);
      // At 100 percent the start moves by up to one whole grid step either way. Only the start
      // moves: the colour, the slope and the weight were already read at the unmoved grid point.
      double px = x + positionRandom * (q[5] * 2 * stepX - stepX), py = y + positionRandom * (q[6] * 2 * stepY - stepY);
      // Runs to n inclusive, so a strand has n + 1 segments, the last at u = 1. The direction is
      // not brought back to unit length after curl and gravity are added, so a strong pull makes
      // the segments longer.
      for (int m = 0; m <= n; ++m) {
        const double u = m * h, t = bend(u);
        double vx = dx, vy = dy;
        // Curls below the threshold, and negative ones, take the plain path. The radius grows with
        // u, so a curling strand leaves its root straight and widens towards the tip.
        if (curl > 0.0001) {
          const double theta = phi + std::pow(u, loopExp) * loopAngle;
          vx += curl * u * std::cos(theta) + gs * t;
          vy += curl * u * std::sin(theta) + gc * t;
        } else {
          vx += gs * t;
          vy += gc * t;
        }
        const double qx = px + ex * vx, qy = py + ey * vy;
        st.segments.push_back({px, py, qx, qy});
        px = qx;
        py = qy;
      }
      out.push_back(st);
    }
  }
  return out;
}

// What the pass grows, recorded.
struct Grown {
  HairStrand strand;
  std::vector<HairSegment> segments;
};
// The receiver handed to the strand generator in place of a drawer. A segment is filed under the
// strand announced last, so a strand must be announced before its first segment; with an empty
// list the access to the last entry would be undefined.
struct Recorder {
  std::vector<Grown> strands;
  void Strand(const HairStrand& s) { strands.push_back({s, {}}); }
  bool Segment(const HairStrand&, const HairSegment& g) {
    strands.back().segments.push_back(g);
    return true;
  }
};

struct Grow {
  HairSettings settings;
  HairModel model;
  std::vector<Grown> strands;
};

// Grows the strands through the real renderer's settings and maps but draws nothing. The source
// also serves as the hairfall layer, and as the weight layer unless one is given. One scale is
// used for both axes and for the unit scales, so it stands for plain downsampling with square
// pixels.
Grow GrowAll(ValuesKeyFrame& k, const PixWorld& source, int quality = 2, bool legacy = false, float scale = 1.0f,
             const PixWorld* weight = nullptr) {
  TapHost host;
  host.quality = quality;
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  HairRenderer renderer(&host, k, source, dest, &source, weight != nullptr ? weight : &source, scale, scale, 1.0f,
                        1.0f, nullptr, legacy, scale, scale);
  // The maps are prepared before the settings are copied and the strands grown, in that order,
  // because the growth reads its slopes and weights from them.
  renderer.PrepareMaps();
  Grow g;
  g.settings = renderer.Settings();
  g.model = ModelOf(g.settings);
  Recorder rec;
  GrowStrands(g.settings, g.model, source, rec, [] { return false; });
  g.strands = std::move(rec.strands);
  return g;
}

// Puts a channel of any build on the scale 0 to 1, so one expected value serves the 8-bit, 16-bit
// and float builds and only the tolerance differs.
double Fraction(BuildTraits::Channel c) { return double(c) / double(kWhite); }

// A colour in the build's units as the anti-aliased drawer and the shading take it.
PixFloat Levels(const Pix& p) { return PixFloat{{float(p.alpha), float(p.red), float(p.green), float(p.blue)}}; }

// The pass's strands against the reference: same grid points and counts, ends within `tol`
// pixels, colours within `levels` of the build.
void ExpectSameStrands(const Grow& got, const std::vector<RefStrand>& ref, double tol, double levels) {
  // A fatal check, since the loop below indexes both lists with the reference's size. The same
  // goes for the segment counts inside the loop.
  ASSERT_EQ(got.strands.size(), ref.size());
  for (size_t i = 0; i < ref.size(); ++i) {
    const Grown& g = got.strands[i];
    const RefStrand& r = ref[i];
    SCOPED_TRACE(testing::Message() << "strand " << r.index);
    ASSERT_EQ(g.strand.index, r.index);
    EXPECT_EQ(g.strand.ix, r.ix);
    EXPECT_EQ(g.strand.iy, r.iy);
    ASSERT_EQ(g.strand.n, r.n);
    ASSERT_EQ(g.segments.size(), r.segments.size());
    for (size_t m = 0; m < r.segments.size(); ++m) {
      // Only the ends are compared. The positions add up step by step, so an error early in a
      // strand shows in all its later ends.
      EXPECT_NEAR(g.segments[m].x2, r.segments[m].x2, tol) << m;
      EXPECT_NEAR(g.segments[m].y2, r.segments[m].y2, tol) << m;
    }
    const double step = levels / double(kWhite);
    EXPECT_NEAR(Fraction(g.strand.colour.alpha), r.alpha, step);
    EXPECT_NEAR(Fraction(g.strand.colour.red), r.red, step);
    EXPECT_NEAR(Fraction(g.strand.colour.green), r.green, step);
    EXPECT_NEAR(Fraction(g.strand.colour.blue), r.blue, step);
  }
}

// Float ends follow the reference to rounding, and so do the 8-bit build's, whose levels are
// the reference's grey steps exactly; the 16-bit build holds those steps to 1/65536, which
// moves a strand by less than a pixel.
constexpr double kEndTolerance = kWhite == 255 ? 0.02 : kInteger ? 1.0 : 2e-3;
// Two levels leave room for rounding in both the colour and its alpha in the integer builds; in
// float it is a thousandth of white.
constexpr double kColourLevels = kInteger ? 2.0 : 1e-3;

TEST(HairRenderer, GridGivesTheLongerSideTheDensity) {
  HairSettings s;
  LayGrid(200, 1920, 1080, 1, 1, s);
  EXPECT_EQ(s.mColumns, 200);
  // 200 × 1080 / 1920 = 112.5, truncated to 112 rows. The row step is then 1080 / 112 = 9.643, a
  // little more than the column step, so that the rows still fill the height.
  EXPECT_EQ(s.mRows, 112);
  EXPECT_FLOAT_EQ(s.mStepX, 9.6f);
  EXPECT_NEAR(s.mStepY, 9.642857, 1e-5);
  // Half the size at scale 0.5 is the same full-resolution frame: the counts stay and the steps
  // are halved.
  LayGrid(200, 960, 540, 0.5f, 0.5f, s);
  EXPECT_EQ(s.mColumns, 200);
  EXPECT_EQ(s.mRows, 112);
  EXPECT_FLOAT_EQ(s.mStepX, 4.8f);
  EXPECT_NEAR(s.mStepY, 4.8214285, 1e-5);
  LayGrid(50, 100, 400, 1, 1, s);  // taller than wide
  EXPECT_EQ(s.mRows, 50);
  EXPECT_EQ(s.mColumns, 12);
  // Damaged densities and empty destinations give no grid; too many strands count as 10000.
  for (float d : {kNaN, kInf, -kInf, 0.5f, -3.0f}) {
    // The settings still hold the grid of the call before, 12 × 50 on the first pass, so a return
    // that left the old counts in place would fail here too.
    LayGrid(d, 64, 64, 1, 1, s);
    EXPECT_EQ(s.mColumns * s.mRows, 0) << d;
  }
  LayGrid(200, 0, 0, 1, 1, s);
  EXPECT_EQ(s.mColumns * s.mRows, 0);
  LayGrid(200, 64, 64, 0, 0, s);
  EXPECT_EQ(s.mColumns * s.mRows, 0);
  LayGrid(1e30f, 64, 32, 1, 1, s);
  EXPECT_EQ(s.mColumns, 10000);
  EXPECT_EQ(s.mRows, 5000);
}

TEST(HairRenderer, LegacyGridUsesThePlainDownsampleRatios) {
  ValuesKeyFrame k = Defaults();
  k.Set(legacyids::kDensity, 40);
  TapHost host;
  const PixWorld src = multipasstest::MakeWorld(90, 40, Ramp);
  PixWorld dest(90, 40);
  // A pixel aspect of 2 and fields: the unit scales hold the aspects, the legacy grid not.
  HairRenderer renderer(&host, k, src, dest, &src, &src, 0.5f, 0.5f, 0.5f, 0.5f, nullptr, true, 1.0f, 1.0f);
  EXPECT_EQ(renderer.Settings().mColumns, 40);
  EXPECT_EQ(renderer.Settings().mRows, 17);  // trunc(40 × 40 / 90)
  HairRenderer current(&host, k, src, dest, &src, &src, 0.5f, 0.5f, 0.5f, 0.5f, nullptr, false, 1.0f, 1.0f);
  // The same key frame holds a density of 40 under the legacy identifier and 200 under the current
  // one; each model must read its own.
  EXPECT_EQ(current.Settings().mColumns, 200);
}

// Segment counts at full root alpha with no length randomness.
TEST(HairRenderer, SegmentCounts) {
  const PixWorld src = multipasstest::MakeWorld(40, 40, [](long, long) { return Px{1, 0.5, 0.5, 0.5}; });
  struct Case {
    const char* what;
    std::function<void(ValuesKeyFrame&)> set;
    int quality;
    int n;
  };
  // The first rows follow from the reference's formula at 60 units: 6.67 raised to 8. Length 100
  // gives 300 / 9 = 33, and low quality divides by 2.5 more, 13. Curl 10 gives 2.00848 × 60 = 120,
  // in low quality 48.
  const Case cases[] = {
      {"defaults", [](ValuesKeyFrame&) {}, 2, 8},
      {"length 100", [](ValuesKeyFrame& k) { k.Set(kLengthID, 100); }, 2, 33},
      {"length 100 low", [](ValuesKeyFrame& k) { k.Set(kLengthID, 100); }, 1, 13},
      {"curl 10", [](ValuesKeyFrame& k) { k.Set(kCurlStrengthID, 10); }, 2, 120},
      {"curl 10 low", [](ValuesKeyFrame& k) { k.Set(kCurlStrengthID, 10); }, 1, 48},
      {"curl 3 tight one loop",
       [](ValuesKeyFrame& k) {
         // The tight exponent 0.0001 almost cancels the extra segments for the loop: about 0.1356
         // × 60 = 8 steps, so the curl's own floor int(3 × 0.5 × 8) = 12 decides.
         k.Set(kCurlStrengthID, 3);
         k.Set(kLoopTighteningID, -1);
         k.Set(kLoopsID, 360);
       },
       2, 12},
      {"curl 100 at most 28", [](ValuesKeyFrame& k) {
         // Without any loop angle the density stays 1/9 and gives 6, so the result is the ceiling
         // of the floor, 28, and not the 400 that curl 100 would ask for.
         k.Set(kCurlStrengthID, 100);
         k.Set(kLoopsID, 0);
       }, 2, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ValuesKeyFrame k = Defaults();
    k.Set(kDensityID, 4);
    k.Set(kLengthRandomnessID, 0);
    // Applied after the common values so that a case could override those as well.
    c.set(k);
    const Grow g = GrowAll(k, src, c.quality);
    ASSERT_FALSE(g.strands.empty());
    for (const Grown& s : g.strands) {
      EXPECT_EQ(s.strand.n, c.n);
      EXPECT_EQ(s.segments.size(), size_t(c.n + 1));
    }
  }
  ValuesKeyFrame k = Defaults();
  k.Set(kCurlStrengthID, 10);
  EXPECT_NEAR(GrowAll(k, src).model.segmentDensity, 2.00848, 1e-5);
  // The legacy model: seven steps, eight segments.
  ValuesKeyFrame legacy = Defaults();
  legacy.Set(legacyids::kDensity, 4);
  legacy.Set(legacyids::kLength, 50);
  const Grow old = GrowAll(legacy, src, 2, true);
  ASSERT_FALSE(old.strands.empty());
  for (const Grown& s : old.strands) EXPECT_EQ(s.segments.size(), 8u);
}

TEST(HairRenderer, StrandsFallDownTheRampAndTurnWithTheRotation) {
  const PixWorld src = multipasstest::MakeWorld(64, 64, Ramp);
  for (float rotation : {0.0f, 90.0f}) {
    SCOPED_TRACE(rotation);
    ValuesKeyFrame k = Defaults();
    k.Set(kDensityID, 8);
    // Noise, gravity and curl are all out of the way, so the lean comes from the ramp and the
    // rotation alone.
    k.Set(kHairfallRandomnessID, 0);
    k.Set(kWeightID, 0);
    k.Set(kRotationID, rotation);
    const Grow g = GrowAll(k, src);
    ASSERT_FALSE(g.strands.empty());
    int checked = 0;
    for (const Grown& s : g.strands) {
      // Keeps clear of the right and bottom edges, where a root has no slope and would point in
      // the direction of its noise.
      if (s.strand.ix >= 62 || s.strand.iy >= 63) continue;
      const double ddx = s.segments.back().x2 - s.segments.front().x1;
      const double ddy = s.segments.back().y2 - s.segments.front().y1;
      if (rotation == 0.0f) {
        EXPECT_GT(ddx, 10.0);
        // The ramp has no vertical slope, so any sideways drift can only come from the tiny noise
        // floor and must stay below one percent of the run.
        EXPECT_LT(std::fabs(ddy), 0.01 * ddx);
      } else {
        // A quarter turn carries a lean towards larger x into one towards larger y, which is down
        // in the picture.
        EXPECT_GT(ddy, 10.0);
        EXPECT_LT(std::fabs(ddx), 0.01 * ddy);
      }
      ++checked;
    }
    EXPECT_GT(checked, 20);
  }
}

// The whole strand model against the reference: every growth style both ways, curls, the
// weight map, downsampling; in every build from exact grey levels.
TEST(HairRenderer, StrandsFollowTheReference) {
  const long W = 48, H = 40;
  const PixWorld src = multipasstest::MakeWorld(W, H, Varied);
  struct Case {
    const char* what;
    std::function<void(ValuesKeyFrame&)> set;
    int quality = 2;
    float scale = 1.0f;
  };
  std::vector<Case> cases = {
      {"defaults", [](ValuesKeyFrame&) {}},
      {"low quality", [](ValuesKeyFrame&) {}, 1},
      {"half resolution", [](ValuesKeyFrame&) {}, 2, 0.5f},
      {"curls", [](ValuesKeyFrame& k) {
         // A negative loop count turns the curl the other way, and 0.4 gives the exponent 1.41² =
         // 1.9881, so the turning gathers towards the tip.
         k.Set(kCurlStrengthID, 7);
         k.Set(kLoopsID, -500);
         k.Set(kLoopTighteningID, 0.4f);
       }},
      {"rotation and spreading", [](ValuesKeyFrame& k) {
         k.Set(kRotationID, 140);
         // Only the size of the spreading counts, so −5 must act as 5. With position randomness 0
         // the strands start exactly on the grid points.
         k.Set(kSpreadingID, -5);
         k.Set(kHairfallRandomnessID, 60);
         k.Set(kPositionRandomnessID, 0);
       }},
  };
  // Runs one style beyond each end of 1 to 5, so that 0 and 6 exercise the fallback, and both
  // signs of the weight for each.
  for (int style = 0; style <= 6; ++style)
    for (float w : {-1.0f, 1.0f})
      cases.push_back({"style", [style, w](ValuesKeyFrame& k) {
                         k.values[kGrowthStyleID] = ParameterValue::FromInt(style);
                         k.Set(kWeightID, w);
                         // 150 gives a gravity angle of 30 degrees, so the pull has a sideways
                         // part of one half and a downward part of 0.87; at the default 180 the
                         // sideways part would be 0 and go untested.
                         k.Set(kGravityDirectionID, 150);
                       }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ValuesKeyFrame k = Defaults();
    k.Set(kDensityID, 12);
    // The layer's colours and alphas vary, so its luminance by alpha would not fall on exact
    // levels in the integer builds; the green channel does.
    k.values[kHairfallChannelID] = ParameterValue::FromInt(kHairGreen);
    c.set(k);
    const Grow g = GrowAll(k, src, c.quality, false, c.scale);
    // All style cases share one name, so this trace tells which style and weight failed.
    SCOPED_TRACE(testing::Message() << "style " << g.settings.mGrowthStyle << " weight " << g.settings.mWeight);
    ExpectSameStrands(g, Reference(k, Varied, W, H, c.quality == 2, c.scale), kEndTolerance, kColourLevels);
  }
}

// The weight factor 2·w − 1: nearly none at 128/255, reversed at 0, full at 1.
TEST(HairRenderer, WeightMapScalesGravity) {
  const long W = 32, H = 32;
  const PixWorld src = multipasstest::MakeWorld(W, H, Varied);
  std::vector<float> pull;
  // The three levels give the factors −1, 2 × 128/255 − 1 = 0.0039 and 1.
  for (int level : {0, 128, 255}) {
    SCOPED_TRACE(level);
    const Layer weightLayer = [level](long, long) { return Px{1, 0, Grey(level), 0}; };
    const PixWorld weight = multipasstest::MakeWorld(W, H, weightLayer);
    ValuesKeyFrame k = Defaults();
    k.Set(kDensityID, 10);
    k.Set(kWeightID, 1);
    k.values[kHairfallChannelID] = ParameterValue::FromInt(kHairGreen);
    k.values[kWeightChannelID] = ParameterValue::FromInt(kHairGreen);
    k.values[kGrowthStyleID] = ParameterValue::FromInt(kLightStiff);
    k.values[kUseWeightMapID] = ParameterValue::FromInt(1);
    const Grow g = GrowAll(k, src, 2, false, 1.0f, &weight);
    ExpectSameStrands(g, Reference(k, Varied, W, H, true, 1.0, &weightLayer), kEndTolerance, kColourLevels);
    ASSERT_FALSE(g.strands.empty());
    // Seed and source are the same in the three runs, so the first strand is the same one each
    // time and its pull differs by the weight factor only.
    pull.push_back(g.strands[0].strand.gc);
  }
  EXPECT_NEAR(pull[0], -pull[2], 1e-5 * std::fabs(pull[2]));
  EXPECT_GT(pull[2], 0.5f);
  EXPECT_LT(std::fabs(pull[1]), 0.01f * pull[2]);
}

TEST(HairRenderer, TransparentRootsGrowNothingButTakeTheirDraws) {
  const long W = 40, H = 40;
  ValuesKeyFrame k = Defaults();
  k.Set(kDensityID, 10);
  const PixWorld opaque = multipasstest::MakeWorld(W, H, Ramp);
  const PixWorld holes = multipasstest::MakeWorld(W, H, [](long x, long y) {
    Px p = Ramp(x, y);
    // Only the alpha is cleared; the colours stay as in the opaque layer.
    if (x < 20) p[0] = 0;
    return p;
  });
  const Grow all = GrowAll(k, opaque), some = GrowAll(k, holes);
  // All 100 grid points must grow here, because below the strand's index is used as its place in
  // this list.
  ASSERT_EQ(all.strands.size(), 100u);
  ASSERT_LT(some.strands.size(), all.strands.size());
  ASSERT_GT(some.strands.size(), 0u);
  for (const Grown& s : some.strands) {
    const Grown& same = all.strands[size_t(s.strand.index)];
    EXPECT_GE(s.strand.ix, 20);
    EXPECT_EQ(s.strand.x0, same.strand.x0);
    // Exact equality is right: the slope looks only to the right and below, so a root at x = 20 or
    // beyond never reads a cleared pixel, and its draws stay the same although strands before it
    // were skipped.
    EXPECT_EQ(s.strand.dx, same.strand.dx);
  }
}

TEST(HairRenderer, LastColumnAndRowHaveNoSlope) {
  // A steep ramp everywhere: only the last column's and row's strands come from noise alone.
  const long W = 8, H = 8;
  const PixWorld src = multipasstest::MakeWorld(W, H, [](long x, long) {
    const double v = Grey(int(255 - 30 * x));
    return Px{1, v, v, v};
  });
  ValuesKeyFrame k = Defaults();
  // Density 8 on 8 × 8 pixels puts one root on each pixel, so the whole last column and row are
  // covered.
  k.Set(kDensityID, 8);
  k.Set(kPositionRandomnessID, 0);
  k.Set(kHairfallRandomnessID, 0);
  const Grow g = GrowAll(k, src);
  ASSERT_EQ(g.strands.size(), 64u);
  for (const Grown& s : g.strands) {
    const bool edge = s.strand.ix == W - 1 || s.strand.iy == H - 1;
    // Inside, the slope of 30/255 = 0.118 far outweighs the depth part of 0.0167, so dx is close
    // to 1. On the edge only noise of about 0.0000016 is left, far below the limit. The last row
    // counts as edge although the ramp goes on sideways there.
    EXPECT_EQ(std::fabs(s.strand.dx) < 0.01f, edge) << s.strand.ix << "," << s.strand.iy;
  }
}

TEST(HairRenderer, MapChannelsAndOutOfRangeChoices) {
  EXPECT_EQ(MapChannelOf(kHairRed), kFloatMapRed);
  EXPECT_EQ(MapChannelOf(kHairAlpha), kFloatMapAlpha);
  EXPECT_EQ(MapChannelOf(kHairLuminance), kFloatMapLuminanceByAlpha);
  EXPECT_EQ(MapChannelOf(kHairLightness), kFloatMapAverageByAlpha);
  EXPECT_EQ(MapChannelOf(kHairHue), kFloatMapHue);
  EXPECT_EQ(MapChannelOf(kHairSaturation), kFloatMapSaturation);
  // Choices outside the list fall back to luminance without the alpha factor, which differs from
  // what the "Luminance" choice itself gives.
  for (int32_t bad : {-1, 8, 1000}) EXPECT_EQ(MapChannelOf(bad), kFloatMapLuminance);
  EXPECT_EQ(ProcessChannelOf(kHairLuminance), kMapChannelLuminanceByAlpha);
  EXPECT_EQ(ProcessChannelOf(kHairLightness), kMapChannelAverageByAlpha);
  EXPECT_EQ(ProcessChannelOf(kHairSaturation), kMapChannelSaturation);
  EXPECT_EQ(ProcessChannelOf(99), kMapChannelLuminance);
  // The maps hold fractions of white in every build; "Red" reads red.
  TapHost host;
  // Alpha 0.4 and red 0.2 differ, so a wrong channel or a missing alpha factor shows. Expected are
  // 0.2 for red, 0.0602 for plain luminance, 0.0241 for luminance by alpha and 0.0267 for the
  // average by alpha.
  const PixWorld src = multipasstest::MakeWorld(4, 4, [](long, long) { return Px{Grey(102), Grey(51), 0, 0}; });
  PixWorld dest(4, 4);
  ValuesKeyFrame k = Defaults();
  HairRenderer renderer(&host, k, src, dest, &src, &src, 1, 1, 1, 1, nullptr, false, 1, 1);
  const auto red = renderer.PrepFloat32Map(&src, kHairRed, 0);
  EXPECT_NEAR(red->At(1, 1), Grey(51), 1e-4);
  const auto plain = renderer.PrepFloat32Map(&src, 99, 0);
  EXPECT_NEAR(plain->At(1, 1), 77.0 / 256.0 * Grey(51), 1e-4);
  const auto byAlpha = renderer.PrepFloat32Map(&src, kHairLuminance, 0);
  EXPECT_NEAR(byAlpha->At(1, 1), 77.0 / 256.0 * Grey(51) * Grey(102), 1e-4);
  const auto lightness = renderer.PrepFloat32Map(&src, kHairLightness, 0);
  EXPECT_NEAR(lightness->At(1, 1), Grey(51) / 3 * Grey(102), 1e-4);
}

TEST(HairRenderer, SettingsOfBothSets) {
  TapHost host;
  const PixWorld src = multipasstest::MakeWorld(8, 8, Ramp);
  PixWorld dest(8, 8);
  ValuesKeyFrame k = Defaults();
  k.Set(kSpreadingID, -30);
  k.Set(kHairfallRandomnessID, 0);
  k.Set(kMapSmoothnessID, 4000);
  HairRenderer current(&host, k, src, dest, &src, &src, 1, 1, 1, 1, nullptr, false, 1, 1);
  const HairSettings& s = current.Settings();
  // The current set stores three times the length the user enters, takes the size of the
  // spreading, and turns percentages into fractions; the legacy set below stores its values as
  // entered.
  EXPECT_FLOAT_EQ(s.mLength, 60.0f);
  EXPECT_FLOAT_EQ(s.mSpreading, 30.0f);
  EXPECT_FLOAT_EQ(s.mHairfallRandomness, 0.0001f);
  // A smoothness of 4000 is cut to 1000.
  EXPECT_FLOAT_EQ(s.mHairfallSmoothness, 1000.0f);
  EXPECT_FLOAT_EQ(s.mOpacity, 0.75f);
  EXPECT_FLOAT_EQ(s.mLengthRandomness, 0.1f);
  EXPECT_NEAR(s.mGravityAngle, 0.0, 1e-6);
  EXPECT_NEAR(s.mLoopAngle, -4 * kPi, 1e-5);
  EXPECT_FLOAT_EQ(s.mLoopExponent, 1.0201f);
  EXPECT_EQ(s.mSeed, 16743);
  EXPECT_FLOAT_EQ(s.mHairColor.red, 81.0f / 255.0f);

  ValuesKeyFrame old;
  old.Set(legacyids::kLength, 20);
  old.Set(legacyids::kOpacity, 0.5f);
  old.Set(legacyids::kHairfallRandomness, 0.3f);
  old.Set(legacyids::kLightAngle, 45);
  old.Set(legacyids::kLightHeight, 0.25f);
  old.Set(legacyids::kRoughness, 0.0625f);
  old.values[kGrowthStyleID] = ParameterValue::FromInt(kConstant);
  HairRenderer legacy(&host, old, src, dest, &src, &src, 1, 1, 1, 1, nullptr, true, 1, 1);
  const HairSettings& l = legacy.Settings();
  EXPECT_FLOAT_EQ(l.mLength, 20.0f);
  EXPECT_FLOAT_EQ(l.mOpacity, 0.5f);
  EXPECT_FLOAT_EQ(l.mHairfallRandomness, 0.3f);
  // The legacy set has one randomness for both: the hairfall value also goes into the length's.
  EXPECT_FLOAT_EQ(l.mLengthRandomness, 0.3f);
  // The legacy model keeps its own fixed growth style, whatever the parameter holds.
  EXPECT_EQ(l.mGrowthStyle, kLightDroopy);
  // The shininess is the inverse of the roughness: 1 / 0.0625 = 16.
  EXPECT_FLOAT_EQ(l.mLegacyShininess, 16.0f);
  // These are the parts of (0.75 × cos 45°, −0.75 × sin 45°, 0.25) brought to unit length: the
  // height is the share towards the viewer, and y is negated because it grows downwards in the
  // picture.
  EXPECT_NEAR(l.mLegacyLightDir.x, 0.67082, 1e-5);
  EXPECT_NEAR(l.mLegacyLightDir.y, -0.67082, 1e-5);
  EXPECT_NEAR(l.mLegacyLightDir.z, 0.31623, 1e-5);
  // The legacy randomness floor also sets the length's.
  old.Set(legacyids::kHairfallRandomness, 0);
  HairRenderer floor(&host, old, src, dest, &src, &src, 1, 1, 1, 1, nullptr, true, 1, 1);
  EXPECT_FLOAT_EQ(floor.Settings().mLengthRandomness, 0.0001f);
}

// The legacy model: segments normalised, bend u², gravity step × weight, the aspects divided out.
TEST(HairRenderer, LegacyStrandsAreUnitStepsUnderGravity) {
  const PixWorld src = multipasstest::MakeWorld(20, 20, [](long, long) { return Px{1, 0.5, 0.5, 0.5}; });
  ValuesKeyFrame k;
  k.Set(legacyids::kDensity, 2);
  k.Set(legacyids::kLength, 35);
  k.Set(legacyids::kWeight, 2);
  k.Set(legacyids::kSpreading, 1);
  k.Set(kGravityDirectionID, 180);
  k.values[kGrowthStyleID] = ParameterValue::FromInt(kConstant);
  const Grow g = GrowAll(k, src, 2, true);
  ASSERT_FALSE(g.strands.empty());
  for (const Grown& s : g.strands) {
    ASSERT_EQ(s.segments.size(), 8u);
    const float step = s.strand.ex;
    EXPECT_NEAR(s.strand.gc, step * 2.0, 1e-4);  // "Gravity Direction" 180 pulls down
    for (const HairSegment& seg : s.segments) {
      const Vector3& v = seg.v;
      EXPECT_NEAR(v.x * v.x + v.y * v.y + v.z * v.z, 1.0, 1e-5);
      // The bend u² whatever "Growth Style" says, then the unit length.
      const double u = seg.m / 7.0;
      // Gravity acts in the picture plane alone, so the depth part is the strand's own along its
      // whole length until the vector is normalised.
      double w[3] = {s.strand.dx + s.strand.gs * u * u, s.strand.dy + s.strand.gc * u * u, s.strand.gz};
      const double len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
      EXPECT_NEAR(v.x, w[0] / len, 1e-5);
      EXPECT_NEAR(v.y, w[1] / len, 1e-5);
      EXPECT_NEAR(seg.x2 - seg.x1, double(step) * v.x, 1e-4);
    }
  }
}

// The legacy light: ambient below the surface, else ambient, diffuse and the highlight
// ξ^shininess, darkening below 0.5 and brightening above.
TEST(HairRenderer, LegacyShading) {
  HairSettings s;
  s.mLegacy = true;
  s.mLegacyAmbient = 0.2f;
  s.mLegacyDiffuse = 0.6f;
  s.mLegacySpecular = 0.5f;
  s.mLegacyShininess = 4.0f;
  s.mLegacyLightDir = LegacyLightDirection(30, 0.5f);
  TapHost host;
  PixWorld dest(4, 4);
  HairPass pass(&host, dest, dest, s);
  HairStrand strand;
  strand.colour.alpha = BuildTraits::kWhite;
  // Takes a fraction through a one-pixel layer, so it is rounded to a channel value just as the
  // other test layers are.
  auto level = [](double v) { return multipasstest::MakeWorld(1, 1, [v](long, long) { return Px{v, v, v, v}; }).Line(0).pixels[0].alpha; };
  strand.colour.red = level(0.8);
  strand.colour.green = level(0.4);
  strand.colour.blue = level(0.1);
  // The strand carries its colour twice, as a pixel and as float levels; both must be filled in,
  // and from the same values.
  strand.levels = Levels(strand.colour);
  struct Case {
    Vector3 direction, segment;
  };
  const double L[3] = {s.mLegacyLightDir.x, s.mLegacyLightDir.y, s.mLegacyLightDir.z};
  for (const Case& c : {Case{{0.6f, 0.8f, 0.0f}, {0.6f, 0.8f, 0.0f}}, Case{{-0.6f, 0.8f, 0.0f}, {0, 0.6f, 0.8f}},
                        Case{{0.0f, -0.6f, 0.8f}, {0.48f, -0.6f, 0.64f}}, Case{{0.0f, -1.0f, 0.0f}, {0, 0, 1}}}) {
    // The diffuse term uses the strand's direction and the highlight the segment's, so the cases
    // set the two separately.
    strand.dx = c.direction.x;
    strand.dy = c.direction.y;
    strand.gz = c.direction.z;
    HairSegment seg;
    seg.v = c.segment;
    const Pix lit = pass.Shade(strand, seg, nullptr);
    const double d = c.direction.x * L[0] + c.direction.y * L[1] + c.direction.z * L[2];
    double ell = 0.2;
    if (d >= 0) {
      // The viewing axis (0, 0, 1) mirrored about the segment: 2(v·z)v − z. The highlight is
      // strongest where this is at right angles to the light.
      const double R[3] = {2 * c.segment.z * c.segment.x, 2 * c.segment.z * c.segment.y,
                           2 * c.segment.z * c.segment.z - 1};
      const double xi = 1 - std::fabs(L[0] * R[0] + L[1] * R[1] + L[2] * R[2]);
      ell = 0.2 + 0.6 * d + 0.5 * (xi >= 0 ? std::pow(xi, 4.0) : 0.0);
    }
    SCOPED_TRACE(testing::Message() << "d " << d << " light " << ell);
    auto expect = [&](BuildTraits::Channel got, double v) {
      // Light 0.5 leaves a colour alone. 0.3 scales it by 0.6, and 0.75 takes it halfway to white;
      // both branches are limited so that the result stays between black and white.
      const double want = ell <= 0.5 ? v * std::max(2 * ell, 0.0) : v + (1 - v) * std::min(2 * ell - 1, 1.0);
      EXPECT_NEAR(Fraction(got), want, kInteger ? 1.0 / kWhite : 1e-5);
    };
    expect(lit.red, Fraction(strand.colour.red));
    expect(lit.green, Fraction(strand.colour.green));
    expect(lit.blue, Fraction(strand.colour.blue));
    EXPECT_EQ(lit.alpha, strand.colour.alpha);
  }
}

// The current model's built-in light: the cylinder normal towards the viewer, a point light
// at the segment's start in full-resolution units, ambient and diffuse (no highlight here).
TEST(HairRenderer, CurrentShadingLitByAPointLight) {
  HairSettings s;
  s.mUnitScaleX = 0.5f;
  s.mUnitScaleY = 0.5f;
  TapHost host;
  PixWorld dest(4, 4);
  HairPass pass(&host, dest, dest, s);
  KRVLightParams lp;
  drawtest::SetLightTerms(lp, 0.1f, 0.7f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  lp.mLightType = 1;
  lp.mLightVector = {40, 10, 30};
  lp.mNoiseScale = 0;
  KRVLight light(lp);
  HairStrand strand;
  strand.colour.alpha = BuildTraits::kWhite;
  // Halving white is not exact in the integer builds, so the expectation below reads the stored
  // level back instead of assuming 0.5.
  strand.colour.red = strand.colour.green = strand.colour.blue = BuildTraits::kWhite / 2;
  strand.levels = Levels(strand.colour);
  HairSegment seg;
  // The fractions must drop out: the start counts as pixel (10, 4), and dividing by the unit scale
  // 0.5 gives (20, 8).
  seg.x1 = 10.7;
  seg.y1 = 4.2;
  seg.v = {0.6f, 0.0f, 0.8f};
  const Pix lit = pass.Shade(strand, seg, &light);
  // n ∝ (−0.48, 0, 0.36); L from (20, 8) in units to (40, 10, 30).
  const double n[3] = {-0.8, 0, 0.6};
  // The vector is (20, 2, 30) with length 36.1, so d = (−16 + 18) / 36.1 = 0.055. The light only
  // grazes the strand, which makes the result sensitive to an error in the position or the normal.
  double l[3] = {40 - 10 / 0.5, 10 - 4 / 0.5, 30};
  const double len = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
  for (double& v : l) v /= len;
  const double d = std::max(0.0, n[0] * l[0] + n[1] * l[1] + n[2] * l[2]);
  const double c = Fraction(strand.colour.red);
  EXPECT_NEAR(Fraction(lit.red), c * 0.1 + c * 0.7 * d, kInteger ? 1.0 / kWhite : 1e-5);
  // A segment seen end on has no normal: ambient alone.
  seg.v = {0.0f, 0.0f, 1.0f};
  EXPECT_NEAR(Fraction(pass.Shade(strand, seg, &light).red), c * 0.1, kInteger ? 1.0 / kWhite : 1e-5);
}

// Damaged settings grow nothing that is not a number and end in time.
TEST(HairRenderer, DamagedValuesStayFiniteAndBounded) {
  const PixWorld src = multipasstest::MakeWorld(24, 24, Varied);
  for (uint32_t id : {kLengthID, kThicknessID, kRotationID, kSpreadingID, kWeightID, kGravityDirectionID,
                      kCurlStrengthID, kLoopsID, kLoopTighteningID, kColorInheritanceID, kOpacityID,
                      kLengthRandomnessID, kHairfallRandomnessID, kPositionRandomnessID, kRandomSeedID}) {
    for (float v : {kNaN, kInf, -kInf, 1e30f, -1e30f}) {
      SCOPED_TRACE(testing::Message() << std::hex << id << " " << v);
      ValuesKeyFrame k = Defaults();
      k.Set(kDensityID, 6);
      k.Set(id, v);
      const Grow g = GrowAll(k, src, 1);
      size_t segments = 0;
      for (const Grown& s : g.strands) {
        segments += s.segments.size();
        for (const HairSegment& seg : s.segments)
          ASSERT_TRUE(std::isfinite(seg.x2) && std::isfinite(seg.y2));
      }
      // At most 36 strands grow here, so the bound of about 67 million segments catches a count
      // that runs away with a huge length or curl without fixing the exact limit.
      EXPECT_LT(segments, size_t(1) << 26);
    }
  }
}

// A pass over a transparent 64 × 48 destination and an opaque red.
struct DrawerBench {
  // The order of the members matters: the pass is built from the host, the destination and the
  // settings, which must therefore be declared, and so constructed, before it.
  TapHost host;
  PixWorld dest{64, 48};
  HairSettings settings;
  HairPass pass{&host, dest, dest, settings};
  Pix colour = [] {
    Pix c{};
    c.alpha = BuildTraits::kWhite;
    c.red = BuildTraits::kWhite;
    return c;
  }();
};

// The anti-aliased drawer against its formula pixel by pixel on a transparent destination,
// where a pixel takes the coverage as its alpha.
TEST(HairRenderer, AntiAliasedSegmentCoverage) {
  struct Case {
    const char* what;
    FX_D_2DLine line;
    float width;
    ShortRect clip;
  };
  // The fields are top, left, bottom, right, so the full 64 × 48 destination reads {0, 0, 48, 64}.
  const ShortRect all{0, 0, 48, 64};
  const Case cases[] = {
      {"horizontal", {10, 10, 40, 10}, 1, all},
      {"diagonal", {5, 5, 40, 30}, 2, all},
      {"shorter than the feather", {20, 20, 20.5, 20.2}, 4, all},
      {"width 0.1", {8, 30, 50, 36}, 0.1f, all},
      {"width 4", {30, 4, 12, 40}, 4, all},
      {"clipped", {-20, 3, 70, 44}, 3, ShortRect{10, 12, 30, 40}},
      {"width below 0.1", {8, 30, 50, 36}, 0.09f, all},
      {"too long", {-600, 10, 600, 20}, 2, all},
      {"too short", {20, 20, 20.0005, 20}, 2, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawerBench bench;
    bench.pass.FX_SLineDAAComp(c.clip, c.line, c.width, Levels(bench.colour));
    const PixWorld& dest = bench.dest;
    const double x1 = c.line.x1, y1 = c.line.y1, x2 = c.line.x2, y2 = c.line.y2, w = c.width;
    const double len = std::hypot(x2 - x1, y2 - y1);
    // A segment is drawn only if it is longer than 0.001, at most about 1000 pixels long and at
    // least 0.1 wide; the last three cases each break one of these.
    const bool drawn = len - 0.001 > 0 && w >= 0.1 && len - 0.001 <= 1000;
    int covered = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        double expected = 0;
        const bool inClip = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
        // Only pixels within the segment's box, grown by the width and truncated, are visited.
        if (drawn && inClip && x >= std::trunc(std::min(x1, x2) - w) && x <= std::trunc(std::max(x1, x2) + w) &&
            y >= std::trunc(std::min(y1, y2) - w) && y <= std::trunc(std::max(y1, y2) + w)) {
          const double a = (y2 - y1) / len, b = (x1 - x2) / len, cc = -(a * x1 + b * y1);
          double d = std::fabs(a * x + b * y + cc);
          // t is the distance along the segment and f the feather at its ends. For the horizontal
          // case of width 1, f = 0.588: the pixel on the start point has coverage 1 − 0.588 =
          // 0.412, and the next one along, already past the feather, has 1.
          const double t = ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1)) / len, f = w * 10.0 / 17.0;
          d = std::max({d, f - t, t - len + f});
          if (d < w) expected = 1 - d / w;
        }
        const double got = Fraction(dest.Line(y).pixels[x].alpha);
        EXPECT_NEAR(got, expected, kInteger ? 1.0 / kWhite : 2e-5) << x << "," << y;
        if (got > 0) ++covered;
      }
    // Guards both ways: a refused segment must leave no pixel, and an accepted one must not pass
    // by drawing nothing.
    EXPECT_EQ(covered > 0, drawn) << covered;
  }
}

// The three composite cases: full coverage or a transparent destination replace, an opaque
// destination moves its colour, a half-covered one mixes by alpha.
TEST(HairRenderer, AntiAliasedCompositeCases) {
  TapHost host;
  PixWorld dest(16, 4);
  HairSettings settings;
  HairPass pass(&host, dest, dest, settings);
  auto level = [](double v) { return multipasstest::MakeWorld(1, 1, [v](long, long) { return Px{v, v, v, v}; }).Line(0).pixels[0].alpha; };
  auto put = [&](int x, double a, double r) {
    Pix& p = dest.Line(1).pixels[x];
    p.alpha = level(a);
    p.red = level(r);
    p.green = p.blue = level(0);
  };
  // One pixel for each case: transparent with a leftover red that must not show through, opaque,
  // and half covered. All lie far from the line's ends, beyond the feather.
  put(2, 0, 0.3);
  put(6, 1, 0.2);
  put(10, 0.5, 0.2);
  Pix colour{};
  colour.alpha = level(0.8);
  colour.red = level(1.0);
  // A horizontal line through row 1: coverage 1 there; alpha 0.8.
  pass.FX_SLineDAAComp(ShortRect{0, 0, 4, 16}, FX_D_2DLine{0, 1, 15, 1}, 1, Levels(colour));
  const double tol = kInteger ? 1.5 / kWhite : 1e-5;
  const Pix* row = dest.Line(1).pixels;
  EXPECT_NEAR(Fraction(row[2].alpha), 0.8, tol);
  EXPECT_NEAR(Fraction(row[2].red), 1.0, tol);
  EXPECT_NEAR(Fraction(row[6].alpha), 1.0, tol);
  EXPECT_NEAR(Fraction(row[6].red), 0.2 + 0.8 * 0.8, tol);
  // The destination keeps the part of its alpha the strand does not cover, 0.2 × 0.5 = 0.1, so the
  // sum is 0.9 and the red (0.1 × 0.2 + 0.8) / 0.9 = 0.911.
  const double k = 0.2 * 0.5, A = 0.8 + k;
  EXPECT_NEAR(Fraction(row[10].alpha), A, tol);
  EXPECT_NEAR(Fraction(row[10].red), (k * 0.2 + 0.8 * 1.0) / A, tol);
}

// The one-pixel line against a plain Bresenham walk over all its steps.
TEST(HairRenderer, MidpointLineAgainstAPlainWalk) {
  struct Case {
    float x1, y1, x2, y2;
  };
  const ShortRect clip{5, 4, 40, 60};
  const Case cases[] = {{10, 10, 50, 20},   {50.4f, 30, 2, 7.6f}, {20, 2, 24, 70},   {30, 30, 30.2f, 29.8f},
                        {7, 39, 7, 5},      {0, 0, 60, 60},       {12, 12, 1e6f, 3e5f}, {-1e6f, 20, 1e6f, 21},
                        {33, -5e5f, 34, 5e5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    DrawerBench bench;
    bench.pass.MidPointLine(clip, c.x1, c.y1, c.x2, c.y2, bench.colour);
    const PixWorld& dest = bench.dest;
    std::vector<uint8_t> want(64 * 48, 0);
    // The ends are rounded to whole pixels before the walk, so the case from (30, 30) to (30.2,
    // 29.8) collapses to a single point and takes the branch below.
    const int64_t X1 = int64_t(c.x1 + 0.5f), Y1 = int64_t(c.y1 + 0.5f), X2 = int64_t(c.x2 + 0.5f),
                  Y2 = int64_t(c.y2 + 0.5f);
    auto mark = [&](int64_t x, int64_t y) {
      // The clip is tested before the index is formed, since the walk runs far outside the
      // destination for the cases with ends a million pixels away.
      if (y >= clip.top && y < clip.bottom && x >= clip.left && x < clip.right) want[size_t(y * 64 + x)] = 1;
    };
    if (X1 == X2 && Y1 == Y2) {
      mark(X1, Y1);
    } else {
      const int64_t dx = std::llabs(X2 - X1), dy = std::llabs(Y2 - Y1);
      const bool xMajor = dx >= dy;
      const int64_t dM = xMajor ? dx : dy, dm = xMajor ? dy : dx;
      const int sx = X2 > X1 ? 1 : -1, sy = Y2 > Y1 ? 1 : -1;
      // The decision value of the midpoint rule. From (10, 10) to (50, 20) it starts at 20 − 40 =
      // −20, then goes to 0 and 20, so the row first changes on the step to x = 13. A value of
      // exactly 0 still goes straight on; treating it otherwise would move pixels.
      int64_t x = X1, y = Y1, d = 2 * dm - dM;
      for (int64_t i = 0; i <= dM; ++i) {
        mark(x, y);
        if (d > 0) {
          d += 2 * (dm - dM);
          x += sx;
          y += sy;
        } else {
          d += 2 * dm;
          if (xMajor)
            x += sx;
          else
            y += sy;
        }
      }
    }
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        EXPECT_EQ(dest.Line(y).pixels[x].red == BuildTraits::kWhite, want[size_t(y * 64 + x)] == 1) << x << "," << y;
  }
}

using particletest::PixelsOf;
using particletest::SameBits;

// The key frame is taken by value because the host lights switch may be set in it, and the caller
// reuses its own for the next run.
std::vector<Pix> RenderPixels(ValuesKeyFrame k, const PixWorld& source, int quality, unsigned workers,
                              const KRVLightParams* light, bool hostLights) {
  // The worker count is shared by the whole process; it is put back with 0 at the end, or the
  // tests that follow would run with this one.
  MPSetProcessorsForTesting(workers);
  TapHost host;
  host.quality = quality;
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  // Without a light from the caller the renderer still gets one with default parameters, so a null
  // argument here does not mean unlit.
  KRVLightParams lp = light != nullptr ? *light : KRVLightParams{};
  {
    // The renderer lives only inside this block, so it has been destroyed before the pixels are
    // read.
    HairRenderer renderer(&host, k, source, dest, &source, &source, 1, 1, 1, 1, &lp, false, 1, 1);
    if (hostLights) {
      ValuesKeyFrame terms = drawtest::HostLightTerms(10, 60, 50, 0.1f, 20);
      drawtest::HostLightRecord sun;
      sun.mType = 0;
      sun.mPosition = {20, -30, 80};
      drawtest::HostLightRecord fill;
      fill.mType = 4;
      fill.mIntensity = 30;
      renderer.UseHostLights(std::make_unique<AELights>(std::vector<drawtest::HostLightRecord>{sun, fill}, terms,
                                                        1.0f, 1.0f));
      k.values[lightgroup::kUseHostLightsID] = ParameterValue::FromInt(1);
    }
    renderer.Render();
  }
  MPSetProcessorsForTesting(0);
  return PixelsOf(dest);
}

TEST(HairRenderer, OneAndSixteenWorkersDrawTheSamePixels) {
  const PixWorld src = multipasstest::MakeWorld(150, 90, Varied);
  const KRVLightParams light = particletest::NoisyLight(77);
  struct Case {
    const char* what;
    std::function<void(ValuesKeyFrame&)> set;
    bool hostLights;
  };
  const Case cases[] = {
      {"defaults", [](ValuesKeyFrame&) {}, false},
      {"long strands", [](ValuesKeyFrame& k) {
         k.Set(kLengthID, 500);
         k.Set(kDensityID, 20);
         k.Set(kThicknessID, 3);
       }, false},
      {"curls", [](ValuesKeyFrame& k) { k.Set(kCurlStrengthID, 12); }, false},
      {"host lights", [](ValuesKeyFrame& k) { k.values[lightgroup::kUseHostLightsID] = ParameterValue::FromInt(1); }, true},
  };
  for (const Case& c : cases)
    for (int quality : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.what << " quality " << quality);
      ValuesKeyFrame k = Defaults();
      k.Set(kDensityID, 60);
      // A smoothness above 0 brings the smoothing of the maps into the comparison too.
      k.Set(kMapSmoothnessID, 3);
      c.set(k);
      const std::vector<Pix> one = RenderPixels(k, src, quality, 1, &light, c.hostLights);
      const std::vector<Pix> many = RenderPixels(k, src, quality, 16, &light, c.hostLights);
      EXPECT_TRUE(SameBits(one, many));
      // Strands too many to hold once: every block grows the whole grid itself.
      HairPass::SetMostGrownSegments(0);
      const std::vector<Pix> regrown = RenderPixels(k, src, quality, 16, &light, c.hostLights);
      // The limit is static and outlives the renderer, so it must be restored before the next
      // case, which would otherwise never hold its strands.
      HairPass::SetMostGrownSegments(HairPass::kMostGrownSegments);
      EXPECT_TRUE(SameBits(one, regrown));
      int drawn = 0;
      for (const Pix& p : one) drawn += p.alpha != 0;
      // Two empty frames would also be equal, so enough pixels must have been drawn for the
      // comparison to mean something.
      EXPECT_GT(drawn, 500);
    }
}

// Without any light the strands keep their colours; with host lights and none in the
// composition likewise; the built-in light switched off likewise.
TEST(HairRenderer, UnlitStrandsKeepTheirColours) {
  const PixWorld src = multipasstest::MakeWorld(40, 40, [](long, long) { return Px{1, Grey(200), Grey(100), 0}; });
  ValuesKeyFrame k = Defaults();
  k.Set(kDensityID, 10);
  // Full inheritance makes the strand colour that of the root, and full opacity on an opaque
  // source lets it replace what lies below, so each drawn pixel must show the source's colour
  // exactly.
  k.Set(kColorInheritanceID, 100);
  k.Set(kOpacityID, 100);
  k.Set(kThicknessID, 0.5f);
  KRVLightParams off;
  off.mLightOn = false;
  const std::vector<Pix> px = RenderPixels(k, src, 1, 1, &off, false);
  int seen = 0;
  for (const Pix& p : px)
    if (p.alpha != 0) {
      ++seen;
      EXPECT_NEAR(Fraction(p.red), Grey(200), kInteger ? 1.0 / kWhite : 1e-6);
      EXPECT_NEAR(Fraction(p.green), Grey(100), kInteger ? 1.0 / kWhite : 1e-6);
    }
  EXPECT_GT(seen, 50);
  TapHost host;
  host.quality = 1;
  PixWorld dest(40, 40);
  k.values[lightgroup::kUseHostLightsID] = ParameterValue::FromInt(1);
  // This built-in light is on and would change the colours. Equal pixels therefore show that the
  // empty list of host lights takes its place instead of falling back to it.
  KRVLightParams on = particletest::NoisyLight(3);
  HairRenderer renderer(&host, k, src, dest, &src, &src, 1, 1, 1, 1, &on, false, 1, 1);
  ValuesKeyFrame terms = drawtest::HostLightTerms(10, 60, 50, 0.1f, 20);
  renderer.UseHostLights(std::make_unique<AELights>(std::vector<drawtest::HostLightRecord>{}, terms, 1.0f, 1.0f));
  renderer.Render();
  EXPECT_TRUE(SameBits(PixelsOf(dest), px));
}

// A thickness below 0.1 draws nothing in high quality; low quality ignores it.
TEST(HairRenderer, ThicknessOnlyCountsInHighQuality) {
  const PixWorld src = multipasstest::MakeWorld(40, 40, Varied);
  ValuesKeyFrame k = Defaults();
  k.Set(kDensityID, 10);
  k.Set(kThicknessID, 0.05f);
  auto drawn = [](const std::vector<Pix>& px) {
    int n = 0;
    for (const Pix& p : px) n += p.alpha != 0;
    return n;
  };
  // High quality refuses widths below 0.1, so 0.05 must leave the frame empty.
  EXPECT_EQ(drawn(RenderPixels(k, src, 2, 4, nullptr, false)), 0);
  const std::vector<Pix> thin = RenderPixels(k, src, 1, 4, nullptr, false);
  k.Set(kThicknessID, 3);
  EXPECT_GT(drawn(thin), 50);
  // Low quality draws one-pixel lines, so 60 times the thickness must give the same bits; the
  // count before it makes sure that there are pixels to compare.
  EXPECT_TRUE(SameBits(thin, RenderPixels(k, src, 1, 4, nullptr, false)));
}

// Heavy gravity at "Weight" 100 and "Length" 500 puts the ends about a million pixels away in
// low quality: the walks are cut to the block, so the frame ends (the whole walk would take
// hours) and draws the strands' first pixels.
TEST(HairRenderer, FarEndsStillRender) {
  const PixWorld src = multipasstest::MakeWorld(256, 256, Varied);
  ValuesKeyFrame k = Defaults();
  k.Set(kWeightID, 100);
  k.Set(kLengthID, 500);
  int drawn = 0;
  for (const Pix& p : RenderPixels(k, src, 1, 4, nullptr, false)) drawn += p.alpha != 0;
  // The strands leave the frame after a few steps, so the limit is modest: it only makes sure that
  // cutting the walks does not drop the visible beginnings.
  EXPECT_GT(drawn, 1000);
}

}  // namespace
