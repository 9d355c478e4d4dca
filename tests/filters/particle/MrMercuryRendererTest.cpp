// The liquid-metal renderer against a reference written here in double precision that replays
// the drops' draws: the tables, the single drop of a known seed, each animation system's heights,
// the round and stretched kernels, damaged values, the stop, and the farm rule (1 and 16 workers
// give the same heights and pixels; the light noise follows the output row).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "compat/Multiprocessing.h"
#include "draw/raster/TestLights.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/particle/mrmercury/MrMercuryBirthTable.h"
#include "filters/particle/mrmercury/MrMercuryRenderer.h"
#include "filters/particle/mrmercury/MrMercuryTables.h"
#include "filters/particle/ParticleTestLights.h"
#include "pixelops/floatmap/Float32Map.h"

namespace {

using namespace MrMercuryFilterNS;
using drawtest::ValuesKeyFrame;
using multipasstest::Px;
using multipasstest::TapHost;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// One step of an angle in radians. Angles here count 512 steps to the turn, so 128 is a quarter
// turn and 256 a half.
const double kTurn = 2.0 * 3.14159265358979323846 / 512.0;

// Linear congruential generator whose state wraps modulo 2^32. The result is 15 bits, 0 to 32767,
// so / 16384 − 1 gives [−1, 1), / 32768 gives [0, 1) and / 64 gives [0, 512), a whole turn.
uint32_t Next(uint32_t& s) {
  s = s * 1103515245u + 12345u;
  return (s >> 16) & 0x7fffu;
}

// A record with everything at rest, "Constant" envelope, Explosive.
MrMercuryBirthRecord Rest(float x, float y) {
  MrMercuryBirthRecord r{};
  r.birthCount = 16;
  r.x = r.previousX = r.olderX = x;
  r.y = r.previousY = r.olderY = y;
  r.style = 1;
  r.influence = 1;
  r.influenceMap = 5;
  // Equal sizes keep the radius the same at any age. On a 64 × 48 layer the diagonal is 80, so the
  // base radius is 0.1 × 80 / 30 = 0.267 and a drop reaches at most 0.8 pixels.
  r.birthSize = 0.1f;
  r.deathSize = 0.1f;
  return r;
}

// One birth step (k = 1) at frame time 3000, step 100: the generator starts at 2900.
FX_Time OneStepTime() {
  FX_Time t;
  t.currentTime = 3000;
  t.frameTime = 3000;
  t.timeScale = 3000;
  t.timeStep = 100;
  t.fraction = 0.0;
  t.shutter = 1.0;
  t.frameRatio = 1.0f;
  return t;
}

// Heights and pixels are both row by row from the top, so pixel (x, y) sits at y × width + x in
// either.
struct Rendered {
  std::vector<float> heights;  // width × height
  std::vector<Pix> pixels;
  bool stopped = false;
};

// The defaults give one live birth step: with a life of 2 steps the drops of k = 1 are at half
// their life. A negative stopFrom lets the render run to its end.
struct Scene {
  int width = 64, height = 48;
  int quality = 1;
  unsigned workers = 1;
  MrMercuryRIPInfo info;
  FX_Time time = OneStepTime();
  float lifeSteps = 2.0f;
  int stopFrom = -1;
  Px colour{1, 0.6, 0.5, 0.4};
};

// The table holds one record per emitter for k = 1, then those for k = 2 and so on. It is passed
// by value, which keeps the words alive for as long as the renderer points at them.
Rendered Render(const Scene& s, std::vector<MrMercuryBirthRecord> table, int emitters = 1) {
  MPSetProcessorsForTesting(s.workers);
  TapHost host;
  host.quality = s.quality;
  host.stopFrom = s.stopFrom;
  ValuesKeyFrame k;
  const Px c = s.colour;
  const PixWorld source = multipasstest::MakeWorld(s.width, s.height, [&](long, long) { return c; });
  PixWorld dest(s.width, s.height);
  MrMercuryRIPInfo info = s.info;
  FX_Time time = s.time;
  Rendered out;
  {
    // The heights belong to the renderer's jobs, so they are copied out before this scope ends;
    // the pixels live in dest and can be read afterwards.
    MrMercuryRenderer renderer(&host, k, nullptr, reinterpret_cast<int*>(table.data()), source, dest, info, time,
                               s.lifeSteps, emitters);
    out.stopped = renderer.Process();
    out.heights.assign(size_t(s.width) * size_t(s.height), 0.0f);
    // Each job holds a band of rows, both ends included, and is asked for rows by their number in
    // the layer. Joining the bands gives one image to compare, whatever the worker count.
    for (int g = 0; g < renderer.JobCount(); ++g) {
      const MrMercuryLineSequence& job = renderer.LineJob(g);
      for (int y = job.mFirstLine; y <= job.mLastLine; ++y)
        for (int x = 0; x < s.width; ++x) out.heights[size_t(y) * size_t(s.width) + size_t(x)] = job.HeightRow(y)[x];
    }
  }
  // Without this the count set above would carry over into later tests.
  MPSetProcessorsForTesting(0);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) out.pixels.push_back(dest.Line(y).pixels[x]);
  return out;
}

// ---- The reference: one row (k = 1), low quality, square pixels, full resolution. ----

bool gRefHighQuality = false;
// Sine of an angle in table steps. The cast truncates towards zero before the mask, so −1.5 reads
// entry 511, not 510. In high quality the weight is taken from trunc(φ − 0.5): 10.75 gives entry
// 10 with weight 0.75 on entry 11, and 10.25 gives entry 9 with weight 1.25 on entry 10.
double RS(double phi) {
  if (!gRefHighQuality) return std::sin(double(long(std::trunc(phi)) & 511) * kTurn);
  const long i = long(std::trunc(phi - 0.5));
  const double w = phi - double(i);
  return (1 - w) * std::sin(double(i & 511) * kTurn) + w * std::sin(double((i + 1) & 511) * kTurn);
}
// The cosine is the sine a quarter turn further on.
double RC(double phi) { return RS(phi + 128.0); }

// The noise table of a seed: 256 draws + 0x2000, then four smoothing passes.
std::vector<int32_t> RefNoise(uint32_t seed) {
  std::vector<int32_t> n(256);
  for (auto& v : n) v = int32_t(Next(seed)) + 8192;
  for (int pass = 0; pass < 4; ++pass) {
    // The smoothing works in place and its order matters: each entry is averaged with a right
    // neighbour not yet touched in this pass, except entry 255, which wraps round to the already
    // smoothed entry 0. The integer halves round down, and the values stay within 8192 to 40959.
    n[0] = (n[0] + n[1]) / 2;
    for (int i = 1; i < 256; ++i) n[size_t(i)] = (n[size_t(i)] + n[size_t((i + 1) % 256)]) / 2;
  }
  return n;
}
// N(ψ) as RS reads the sine.
double RN(const std::vector<int32_t>& n, double psi) {
  // The noise repeats after 256 entries, half the length of a turn. Style 2 therefore looks it up
  // with half the angle, so one turn covers the table once.
  if (!gRefHighQuality) return n[size_t(long(std::trunc(psi)) & 255)];
  const long i = long(std::trunc(psi - 0.5));
  const double w = psi - double(i);
  return (1 - w) * n[size_t(i & 255)] + w * n[size_t((i + 1) & 255)];
}

// Adds a round drop: the full strength e at the centre, falling as (1 − d²/r²)² to 0 at the
// radius. Halfway out that is 0.75² = 0.5625 of e. Overlapping drops add up.
void RefForce(std::vector<double>& h, int w, int hgt, double cx, double cy, double e, double r) {
  for (int y = 0; y < hgt; ++y)
    for (int x = 0; x < w; ++x) {
      const double d2 = (cx - x) * (cx - x) + (cy - y) * (cy - y);
      if (d2 < r * r) h[size_t(y * w + x)] += e * std::pow(1.0 - d2 / (r * r), 2.0);
    }
}

// Adds a drop stretched along the path from (x0, y0) to (x1, y1), as an ellipse about the
// midpoint. The offset is split along and across the path and the round kernel applied to the
// result. The length must not be 0, since both parts divide by it.
void RefForceD(std::vector<double>& h, int w, int hgt, double x1, double y1, double x0, double y0, double e,
               double r) {
  const double len = std::hypot(x1 - x0, y1 - y0);
  const double mx = (x1 + x0) / 2, my = (y1 + y0) / 2, dx = x0 - x1, dy = y0 - y1;
  // Dividing by k rather than len shrinks the distance along the path by 1 + len / (3r), so the
  // half axis there becomes r + len / 3. For length 12 and radius 4, k is 24 and the half axis 8.
  const double k = (len / (3 * r) + 1) * len;
  // The minimum comes after k on purpose. With radius 0.5 and length 6 the stretch is 5; taken
  // from the raised radius it would be only 3.
  r = std::max(r, 1.0);
  for (int y = 0; y < hgt; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = mx - x, v = my - y;
      const double along = (dx * u + dy * v) / k, across = (dx * v - dy * u) / len;
      const double d2 = along * along + across * across;
      if (d2 < r * r) h[size_t(y * w + x)] += e * std::pow(1.0 - d2 / (r * r), 2.0);
    }
}

// Computes the heights for the drops of one record at k = 1. It walks the same draws in the same
// order, places each drop at the end and start of its streak, and adds one kernel. The style must
// have a case in the switch, where X and Y get their values, and influenceMap must be 1 to 5.
std::vector<double> Reference(const Scene& s, const MrMercuryBirthRecord& r) {
  std::vector<double> h(size_t(s.width * s.height), 0.0);
  // The generator is seeded with the birth time of the row, one step before the frame: 3000 − 100
  // = 2900.
  uint32_t state = uint32_t(s.time.frameTime - s.time.timeStep);
  const double t = 1.0 + s.time.fraction, a = t / s.lifeSteps, fr = s.time.frameRatio;
  // T1 is the drop's age at the end of its streak and T0 at the start, never before its birth. At
  // fraction 0.5, shutter 0.25 and ratio 1 they are 1.5 and 1.0.
  const double T1 = t * fr, T0 = std::max(0.0, T1 - 2 * fr * s.time.shutter);
  const bool hq = s.quality == 2;
  gRefHighQuality = hq;
  // Resistance shortens the effective time towards the limit 1 / resistance. With resistance 0.2,
  // age 1.5 counts as 1.5 / 1.3 = 1.154, and gravity 0.8 then gives a fall of 1.5 × 1.154 × 0.8 =
  // 1.385.
  double tau[2] = {T1 / (r.resistance * T1 + 1), T0 / (r.resistance * T0 + 1)};
  double fall[2] = {T1 * tau[0] * r.gravity, T0 * tau[1] * r.gravity};
  // In low quality the emitter's movement counts only if the record's flag asks for it; high
  // quality follows it in any case. The change of direction needs both the flag and high quality.
  const bool moving = ((r.styleFlags & 1) != 0 || hq) && (r.x != r.previousX || r.y != r.previousY);
  const bool turning = hq && (r.styleFlags & 2) != 0 && r.direction != r.previousDirection;
  // Growth bends the size curve over life. A rate of 20 gives e = 0.5 and the exponent 2/3, so
  // growth comes early; a rate of −20 gives 1.5 and late growth. Both branches meet at 1 for rate
  // 0.
  const double e = s.info.growthRate * 0.025, p = e > 0 ? 1 / (1 + e) : 1 - e;
  const double D = std::hypot(double(s.width), double(s.height));
  const double R0 = (r.birthSize + std::pow(a, p) * (r.deathSize - r.birthSize)) * D / 30;
  // Strength over life for influenceMap 1 to 5: fading out, fading in, rising to a peak at half
  // life and back, full until two thirds of life and then fading, and constant.
  const double env[5] = {1 - a, a, 2 * a <= 1 ? 2 * a : 2 - 2 * a, std::min(1.0, 3 - 3 * a), 1};
  const double E = env[r.influenceMap - 1] * r.influence;
  const double n = r.birthCount * fr;
  const double vel = r.velocity, ex = r.extra;
  // The noise seed is the low 16 bits of the truncated direction × 7 + 1, with 666 in place of 0.
  // Direction −40 gives −279, which becomes 65257.
  const long seedWord = long(std::trunc(double(r.direction) * 7.0 + 1.0)) & 0xffff;
  const std::vector<int32_t> noise = RefNoise(seedWord != 0 ? uint32_t(seedWord) : 666u);
  for (int i = 0; i < n; ++i) {
    // About one attempt in four gets past this draw. A failed attempt uses one draw, a point
    // outside the circle three and a finished drop nine, so a draw added, dropped or moved shifts
    // all later drops.
    if ((Next(state) & 3) != 3) continue;
    const double u = Next(state) / 16384.0 - 1, v = Next(state) / 16384.0 - 1;
    // Keeping only points within the unit circle spreads the births evenly over the ellipse
    // radiusX × radiusY.
    if (u * u + v * v > 1) continue;
    const double r1 = Next(state) / 16384.0 - 1, r2 = Next(state) / 16384.0 - 1, J = Next(state) / 64.0;
    // The square root makes up for the smaller area near the centre: a distance scaled by r3 fills
    // a disc evenly.
    const double r3 = std::sqrt(Next(state) / 32768.0), sigma = Next(state) / 65536.0 + 0.5, J2 = Next(state) / 64.0;
    // f places the birth within the step: 0 is the current emitter position, and towards 1 it
    // nears the previous one. The last of 16 attempts has f = 15 / 16.
    const double f = i / n, g = 1 - f;
    const double px = moving ? u * r.radiusX + r.x * g + r.previousX * f : r.x + u * r.radiusX;
    const double py = moving ? v * r.radiusY + r.y * g + r.previousY * f : r.y + v * r.radiusY;
    const double beta = turning ? r.direction * g + r.previousDirection * f : r.direction;
    const double th = J + beta;
    // In high quality each drop has its own age, older by f, so the effective times and falls are
    // worked out again for each drop. In low quality all drops of the row share those from before
    // the loop.
    if (hq) {
      const double t1 = T1 + f, t0 = T0 + f;
      tau[0] = t1 / (r.resistance * t1 + 1), tau[1] = t0 / (r.resistance * t0 + 1);
      fall[0] = t1 * tau[0] * r.gravity, fall[1] = t0 * tau[1] * r.gravity;
    }
    double X[2], Y[2];
    // The half turn points the drop against the sine and cosine of the direction. The spread is a
    // quarter turn to either side for each unit of extra.
    const double dirPhi = beta + 256 + r1 * ex * 128;
    // k = 0 is the end of the streak at T1 and k = 1 its start at T0. Both use the same draws, so
    // only the time differs.
    for (int k = 0; k < 2; ++k) {
      auto radial = [&](double phi, double sp) {
        X[k] = px + sp * RS(phi) * tau[k];
        Y[k] = py + sp * RC(phi) * tau[k] + fall[k];
      };
      switch (r.style) {
        case 1: radial(th, vel * r3); break;
        // Extra blends the random speed with noise read by angle. At extra 1.5 the noise weighs
        // 0.75 and r3 0.25, so neighbouring angles get similar speeds.
        case 2: radial(th, vel * (RN(noise, th / 2) / 32768 * ex / 2 + r3 * (1 - ex / 2))); break;
        case 3:
        case 4: {
          // Twirly turns by (1 - r3) β, the other way round where trunc(θ) is odd.
          const double b = r.style == 3 ? beta : (long(std::trunc(th)) % 2 != 0 ? -1 : 1) * (1 - r3) * beta;
          // The turn levels off with time, nearing b / extra steps. For b = −40, extra 1.5 and
          // effective time 1.154 it is −46.2 / 17.7, about −2.6 steps.
          const double phi = th + b * tau[k] / (ex * tau[k] + 16);
          X[k] = px + vel * r3 * tau[k] * RS(phi);
          Y[k] = py + fall[k] + vel * r3 * tau[k] * RC(phi);
          break;
        }
        case 5: {
          const double phi = th + beta * tau[k] / (ex * tau[k] + 8);
          // Here the fall is the width of the sideways sway, not a drop in height; the line below
          // moves the drop up the layer, as rows count downwards.
          X[k] = px + 2 * fall[k] * RS(phi);
          Y[k] = py - (8 + r3) * vel / 16 * tau[k];
          break;
        }
        case 6: {
          // The phase starts at a random angle and advances beta / 20 + 10 steps per unit of
          // effective time: 8 steps for a direction of −40.
          const double phi = (beta / 20 + 10) * tau[k] + J2;
          X[k] = px + ((1 + r3) * RS(phi) * D * ex / 512 + vel * RS(th) / 8) * tau[k];
          Y[k] = py - (0.5 + RC(th)) * vel / 8 * tau[k] - fall[k];
          break;
        }
        case 8: radial(dirPhi, vel * r3); break;
        case 9: radial(dirPhi, vel); break;
        // The sign of r2 sends about half of the drops the opposite way, making two jets out of
        // one.
        case 10: radial(dirPhi, r2 < 0 ? -vel * r3 : vel * r3); break;
        case 11: radial(dirPhi, r2 < 0 ? -vel : vel); break;
        case 13:
        case 14: {
          const double w = ex * r3 / 4, sa = ex == 0 ? 0 : RS(th) * w, sb = ex == 0 ? 0 : RC(th) * w;
          // High quality blends the last emitter movement with the one before it by birth time, so
          // the drops born early in the step use the older movement.
          const double jx = hq ? (r.x - r.previousX) * g + (r.previousX - r.olderX) * f : r.x - r.previousX;
          const double jy = hq ? (r.y - r.previousY) * g + (r.previousY - r.olderY) * f : r.y - r.previousY;
          if (r.style == 13) {
            // q lies between −3/32 and −1/32, so the drops are thrown back against the emitter's
            // movement.
            const double q = (r3 - 1.5) / 16;
            X[k] = px + (jx * q + sa) * vel * tau[k];
            Y[k] = py + (jy * q + sb) * vel * tau[k] + fall[k];
          } else {
            // The movement is turned by a quarter turn below, and the sign of r1 picks the side,
            // at up to 1/32 of its length.
            const double q = r1 / 32;
            X[k] = px + (sa - jy * q) * vel * tau[k];
            Y[k] = py + (jx * q + sb) * vel * tau[k] + fall[k];
          }
          break;
        }
      }
    }
    const double rho = sigma * 3 * R0;
    const double L2 = (X[0] - X[1]) * (X[0] - X[1]) + (Y[0] - Y[1]) * (Y[0] - Y[1]);
    // A path of at most 0.1 pixel, 0.01 when squared, is drawn round, which also keeps a zero
    // length out of the division in RefForceD. A stretched drop with a radius under 0.01 is left
    // out, as it would otherwise be widened to 1.
    if (L2 <= 0.01) RefForce(h, s.width, s.height, X[0], Y[0], E, rho);
    else if (rho >= 0.01) RefForceD(h, s.width, s.height, X[0], Y[0], X[1], Y[1], E, rho);
  }
  return h;
}

// Reports only the largest difference and its index, so a failure gives one message instead of
// thousands.
void ExpectHeightsNear(const std::vector<float>& got, const std::vector<double>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  double worst = 0;
  size_t at = 0;
  for (size_t i = 0; i < got.size(); ++i)
    if (std::fabs(got[i] - want[i]) > worst) worst = std::fabs(got[i] - want[i]), at = i;
  EXPECT_LE(worst, tol) << "at " << at << ": " << got[at] << " vs " << want[at];
}

// The sizes are compared first so that memcmp cannot read past the shorter image. Comparing bytes
// is stricter than comparing values: 0 and −0 would count as different.
bool SameBits(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

// ---- Tables ----

TEST(MrMercuryTables, SineAndNoiseTables) {
  const SineTable& s = MercurySineTable();
  EXPECT_EQ(s[0], 0.0f);
  for (int i : {1, 64, 128, 200, 384, 512}) EXPECT_NEAR(s[size_t(i)], std::sin(i * kTurn), 1e-6) << i;
  // Plain lookups mask the truncated angle; negative angles wrap.
  EXPECT_EQ(SineAt(s, 130.9, false), s[130]);
  // Truncation gives −1, which the mask turns into 511.
  EXPECT_EQ(SineAt(s, -1.5, false), s[511]);
  EXPECT_EQ(SineAt(s, 512.0 + 7.2, false), s[7]);
  // High quality interpolates from trunc(φ − 0.5).
  EXPECT_NEAR(SineAt(s, 10.75, true), 0.25 * s[10] + 0.75 * s[11], 1e-7);
  // trunc(−0.25) is 0, not −1, so angles just above 0 start from entry 0 instead of wrapping to
  // 511.
  EXPECT_NEAR(SineAt(s, 0.25, true), 0.75 * s[0] + 0.25 * s[1], 1e-7);
  // Huge and undefined angles read inside the table.
  for (double phi : {1e30, -1e30, 4294967296.0 * 3 + 5.0, double(kInf), double(-kInf)})
    for (bool hq : {false, true}) EXPECT_TRUE(std::isfinite(SineAt(s, phi, hq)) || std::isnan(std::fmod(phi, 512)));
  for (double phi : {double(kInf), double(-kInf)})
    for (bool hq : {false, true}) EXPECT_EQ(SineAt(s, phi, hq), s[0]) << phi << " " << hq;
  EXPECT_EQ(SineAt(s, std::nan(""), false), s[0]);
  EXPECT_EQ(SineAt(s, std::nan(""), true), s[0]);
  // The angle is 2^34 + 9, which must keep its low bits; a clamp to 32 bits would lose the 9.
  EXPECT_EQ(SineAt(s, 4294967296.0 * 4 + 9.0, false), s[9]);

  // The noise of seed 666: 256 draws + 0x2000, then four smoothing passes.
  EXPECT_EQ(NoiseSeedOf(0.0f), 1u);
  // −1/7 × 7 + 1 comes to about 0, and a zero seed is replaced by 666. The undefined direction on
  // the next line ends up there too.
  EXPECT_EQ(NoiseSeedOf(-1.0f / 7.0f), 666u);
  EXPECT_EQ(NoiseSeedOf(kNaN), 666u);
  // A direction too large for the integer is held at 2147483647, whose low 16 bits are 65535.
  EXPECT_EQ(NoiseSeedOf(1e30f), uint32_t(2147483647) & 0xffffu);
  const std::vector<int32_t> ref = RefNoise(666);
  const NoiseTable n = MakeNoiseTable(-1.0f / 7.0f);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(n[size_t(i)], ref[size_t(i)]) << i;
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(n[size_t(i)] >= 8192 && n[size_t(i)] <= 40959);
  EXPECT_EQ(NoiseAt(n, 300.5, false), float(n[44]));
  EXPECT_NEAR(NoiseAt(n, 3.5, true), 0.5 * n[3] + 0.5 * n[4], 1e-3);
}

// ---- Drops ----

TEST(MrMercuryRenderer, TheSeedOfTheStepMakesOneDropFromAttemptFifteen) {
  uint32_t st = 2900;
  int drops = 0, at = -1;
  double u = 0, v = 0, sigma = 0;
  for (int i = 0; i < 16; ++i) {
    if ((Next(st) & 3) != 3) continue;
    const double uu = Next(st) / 16384.0 - 1, vv = Next(st) / 16384.0 - 1;
    if (uu * uu + vv * vv > 1) continue;
    // Four draws not needed here must still be taken, and one more after sigma, or the next
    // attempt would start at the wrong place in the sequence.
    for (int d = 0; d < 4; ++d) Next(st);
    sigma = Next(st) / 65536.0 + 0.5;
    Next(st);
    ++drops, at = i, u = uu, v = vv;
  }
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(at, 15);
  EXPECT_NEAR(u, -0.4901, 1e-4);
  EXPECT_NEAR(v, 0.7541, 1e-4);
  EXPECT_NEAR(sigma, 0.9612, 1e-4);

  // The renderer draws that one drop where the reference does.
  Scene s;
  MrMercuryBirthRecord r = Rest(30, 20);
  r.radiusX = 10;
  r.radiusY = 8;
  const Rendered got = Render(s, {r});
  ExpectHeightsNear(got.heights, Reference(s, r), 1e-5);
  // The drop is centred at about (25.1, 26.0) with radius 0.9612 × 0.8 = 0.77, so the nearest
  // pixel gets about 0.96 of the full strength.
  const double px = 30 + u * 10, py = 20 + v * 8;
  EXPECT_GT(got.heights[size_t(std::lround(py)) * 64 + size_t(std::lround(px))], 0.5f);
}

TEST(MrMercuryRenderer, AtRestTheHeightAtTheEmitterIsTheInfluence) {
  Scene s;
  MrMercuryBirthRecord r = Rest(31, 17);
  r.influence = 0.625f;
  const Rendered got = Render(s, {r});
  // Exact because a single drop is born and both emitter radii are 0: its centre is on the pixel,
  // where the kernel is 1.
  EXPECT_FLOAT_EQ(got.heights[17 * 64 + 31], 0.625f);
  // Outside the drops the height is 0 and the output clear.
  EXPECT_EQ(got.heights[0], 0.0f);
  EXPECT_EQ(got.pixels[0].alpha, 0);
}

TEST(MrMercuryRenderer, EveryAnimationSystemAgreesWithTheReference) {
  for (int quality : {1, 2})
  for (int style : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14}) {
    SCOPED_TRACE(testing::Message() << "style " << style << " quality " << quality);
    Scene s;
    s.quality = quality;
    s.width = 96;
    s.height = 72;
    s.info.growthRate = 20;
    MrMercuryBirthRecord r = Rest(45, 36);
    r.style = style;
    r.birthCount = 200;
    r.radiusX = 9;
    r.radiusY = 6;
    r.previousX = 41;
    r.previousY = 38;
    r.velocity = 7;
    r.gravity = 0.8f;
    r.extra = 1.5f;
    r.direction = -40;
    r.previousDirection = -10;
    r.olderX = 38;
    r.olderY = 41;
    // The reference mixes noise into style 2 without looking at a flag, so the record has to
    // switch it on for the renderer.
    r.styleFlags = kStyleTurns | (style == 2 ? kStyleNoiseRadius : 0);
    r.resistance = 0.2f;
    r.birthSize = 0.05f;
    r.deathSize = 0.2f;
    r.influence = 0.7f;
    r.influenceMap = 3;
    s.time.shutter = 0.25;
    s.time.fraction = 0.5;
    // At fraction 0.5 the drops of k = 2 are 2.5 steps old and still alive, so the table needs a
    // second row. Marking it invalid leaves only the row the reference covers.
    s.lifeSteps = 3.0f;  // k = 1 and 2; row 2 invalid
    std::vector<MrMercuryBirthRecord> table{r, r};
    table[1].invalid = 1;
    const Rendered got = Render(s, table);
    const std::vector<double> want = Reference(s, r);
    double total = 0;
    for (double v : want) total += v;
    // Guards against a comparison of two empty images, which would pass for any style.
    EXPECT_GT(total, 1.0);
    ExpectHeightsNear(got.heights, want, 2e-4);
  }
}

TEST(MrMercuryRenderer, AStretchedDropIsAnEllipseAlongItsPath) {
  Scene s;
  s.width = 80;
  s.height = 40;
  const Rendered base = Render(s, {Rest(-500, -500)});  // nothing falls inside
  (void)base;
  MPSetProcessorsForTesting(1);
  TapHost host;
  ValuesKeyFrame k;
  const PixWorld source(80, 40);
  PixWorld dest(80, 40);
  MrMercuryRIPInfo info;
  FX_Time time = OneStepTime();
  std::vector<MrMercuryBirthRecord> table{Rest(0, 0)};
  // An invalid record leaves the heights at 0, so Process only sets up the band and the kernels
  // can then be drawn into it by hand.
  table[0].invalid = 1;
  MrMercuryRenderer renderer(&host, k, nullptr, reinterpret_cast<int*>(table.data()), source, dest, info, time, 2.0f,
                             1);
  renderer.Process();
  MPSetProcessorsForTesting(0);
  ASSERT_EQ(renderer.JobCount(), 1);
  auto& job = const_cast<MrMercuryLineSequence&>(renderer.LineJob(0));
  auto at = [&](int x, int y) { return job.HeightRow(y)[x]; };
  // End (46, 20), start (34, 20): length 12, radius 4: across 4, along 4 + 12 / 3 = 8.
  job.FX_DrawForceD(FX_D_Point{46, 20, 0}, FX_D_Point{34, 20, 0}, 12.0f, 1.0f, 4.0f);
  EXPECT_FLOAT_EQ(at(40, 20), 1.0f);
  EXPECT_GT(at(47, 20), 0.0f);
  EXPECT_EQ(at(48, 20), 0.0f);
  EXPECT_GT(at(33, 20), 0.0f);
  EXPECT_EQ(at(32, 20), 0.0f);
  EXPECT_GT(at(40, 23), 0.0f);
  EXPECT_EQ(at(40, 24), 0.0f);
  EXPECT_NEAR(at(44, 20), std::pow(1.0 - 0.25, 2.0), 1e-6);  // along 4 of 8
  // A radius of 0.5 stretched counts as 1 across; the stretch keeps 0.5: along 1 + 2/3 × 6 = 5.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) job.HeightRow(y)[x] = 0;
  job.FX_DrawForceD(FX_D_Point{13, 30, 0}, FX_D_Point{7, 30, 0}, 6.0f, 1.0f, 0.5f);
  EXPECT_GT(at(10, 30), 0.99f);
  EXPECT_EQ(at(10, 31), 0.0f);
  EXPECT_GT(at(14, 30), 0.0f);
  EXPECT_EQ(at(15, 30), 0.0f);
  // Centres, lengths and radii out of range or undefined draw nothing and stay in the band.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) job.HeightRow(y)[x] = 0;
  for (double c : {1e30, -1e30, double(kNaN), double(kInf), 3e9}) {
    job.FX_DrawForce(FX_D_Point{c, 10, 0}, 1.0f, 5.0f);
    job.FX_DrawForce(FX_D_Point{10, c, 0}, 1.0f, 5.0f);
    job.FX_DrawForceD(FX_D_Point{c, 10, 0}, FX_D_Point{10, 10, 0}, 3.0f, 1.0f, 5.0f);
  }
  for (float rad : {kNaN, kInf, -1.0f, 0.0f}) job.FX_DrawForce(FX_D_Point{10, 10, 0}, 1.0f, rad);
  job.FX_DrawForceD(FX_D_Point{10, 10, 0}, FX_D_Point{12, 10, 0}, kNaN, 1.0f, 5.0f);
  job.FX_DrawForceD(FX_D_Point{10, 10, 0}, FX_D_Point{12, 10, 0}, 2.0f, 1.0f, kInf);
  float sum = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) sum += job.HeightRow(y)[x];
  // The strengths are positive, so nothing can cancel out in the sum, and an undefined height
  // would make it fail as well.
  EXPECT_EQ(sum, 0.0f);
  // A huge drop covers the band: every pixel gets close to the full strength.
  job.FX_DrawForce(FX_D_Point{40, 20, 0}, 1.0f, 1e30f);
  EXPECT_NEAR(at(0, 0), 1.0f, 1e-6);
  EXPECT_NEAR(at(79, 39), 1.0f, 1e-6);
}

TEST(MrMercuryRenderer, NoDropsWhereTheTableSaysNone) {
  Scene s;
  MrMercuryBirthRecord r = Rest(30, 20);
  auto empty = [](const Rendered& g) {
    for (float h : g.heights)
      if (h != 0.0f) return false;
    return true;
  };
  // The unchanged record does draw, so each empty image below is due to the one value changed
  // there.
  EXPECT_FALSE(empty(Render(s, {r})));
  {
    Scene t = s;
    t.lifeSteps = 1.0f;  // a life of one step
    EXPECT_TRUE(empty(Render(t, {r})));
    t.lifeSteps = kNaN;
    EXPECT_TRUE(empty(Render(t, {r})));
  }
  {
    Scene t = s;
    t.time.currentTime = 100;  // born at time 0
    EXPECT_TRUE(empty(Render(t, {r})));
  }
  // 7 and 12 lie inside the range of styles but have no animation system; the others lie outside
  // it.
  for (int style : {0, 7, 12, 15, 255, -1}) {
    MrMercuryBirthRecord bad = r;
    bad.style = style;
    EXPECT_TRUE(empty(Render(s, {bad}))) << style;
  }
  for (int envelope : {0, 6, -3}) {
    MrMercuryBirthRecord bad = r;
    bad.influenceMap = envelope;
    EXPECT_TRUE(empty(Render(s, {bad}))) << envelope;
  }
  {
    MrMercuryBirthRecord few = r;
    few.birthCount = 0.9f;  // fewer than one attempt
    EXPECT_TRUE(empty(Render(s, {few})));
    MrMercuryBirthRecord out = r;
    out.influence = -1;
    EXPECT_TRUE(empty(Render(s, {out})));
  }
  {
    // The first record decides the row: invalid first, valid second draws nothing.
    MrMercuryBirthRecord first = r;
    first.invalid = 1;
    EXPECT_TRUE(empty(Render(s, {first, r}, 2)));
    // Unwritten words (69.0) mark the row invalid.
    MrMercuryBirthRecord unwritten;
    const float w = kUnwrittenWord;
    for (int i = 0; i < kBirthRecordWords; ++i) std::memcpy(reinterpret_cast<char*>(&unwritten) + 4 * i, &w, 4);
    EXPECT_TRUE(empty(Render(s, {unwritten})));
  }
  {
    Scene t = s;
    t.info.skipBlobs = true;
    EXPECT_TRUE(empty(Render(t, {r})));
  }
}

TEST(MrMercuryRenderer, DamagedRecordsAndLayersDrawSafely) {
  for (float bad : {kNaN, kInf, -kInf, 1e30f, -1e30f}) {
    SCOPED_TRACE(bad);
    for (int style : {1, 2, 3, 4, 5, 6, 8, 13, 14}) {
      MrMercuryBirthRecord r = Rest(30, 20);
      r.style = style;
      r.styleFlags = style == 2 ? kStyleNoiseRadius : 0;
      r.velocity = bad;
      r.extra = bad;
      r.direction = bad;
      r.gravity = bad;
      Scene s;
      s.quality = 2;
      // Nothing is compared here or below: the test is that the render returns. The first record
      // damages the motion, the second the position, size and resistance.
      Render(s, {r});
      MrMercuryBirthRecord q = Rest(30, 20);
      q.style = style;
      q.resistance = bad;
      q.birthSize = bad;
      q.x = bad;
      Render(s, {q});
    }
  }
  for (int w : {0, 1}) {
    Scene s;
    s.width = s.height = w;
    Render(s, {Rest(0, 0)});
  }
}

// ---- Shading, chooser, workers ----

TEST(MrMercuryRenderer, ViewBlobMapCodesTheHeight) {
  Scene s;
  s.info.viewBlobMap = true;
  MrMercuryBirthRecord r = Rest(31, 17);
  r.influence = 0.625f;
  const Rendered got = Render(s, {r});
  const long W = kBuildWhiteLevel;
  // Each channel shows the height at its own scale and stops at white: red at height 1.28, blue at
  // 5.12 and green at 20.48. A height of 0.625 gives red 62.5 / 128, about 0.49 of white.
  auto code = [&](double h, double d) { return std::min<long>(long(std::trunc(h * 100 * W / d)), W); };
  for (size_t i : {size_t(17 * 64 + 31), size_t(0), size_t(17 * 64 + 33)}) {
    const double h = got.heights[i];
    EXPECT_EQ(long(got.pixels[i].red), code(h, 128));
    EXPECT_EQ(long(got.pixels[i].green), code(h, 2048));
    EXPECT_EQ(long(got.pixels[i].blue), code(h, 512));
    EXPECT_EQ(long(got.pixels[i].alpha), W);
  }
}

TEST(MrMercuryRenderer, TheChooserFlagsActOnlyWithAMap) {
  Scene s;
  MrMercuryBirthRecord r = Rest(31, 17);
  const Rendered plain = Render(s, {r});
  Scene flags = s;
  flags.info.clipHeight = flags.info.baseBlobHeight = flags.info.modifyLighting = flags.info.modifyDisplacement = true;
  const Rendered noMap = Render(flags, {r});
  EXPECT_EQ(plain.heights, noMap.heights);
  EXPECT_TRUE(SameBits(plain.pixels, noMap.pixels));

  // The map takes its rows first, then its columns, the other way round from the layer's width and
  // height.
  Float32Map map(48, 64, 0, 0, false, false);
  map.Set(0.5f);
  Scene withMap = flags;
  withMap.info.chooserMap = &map;
  // The flags are tried one at a time: first the map value 0.5 caps a height of 1, then it lifts
  // the whole surface by 0.375 and the drop adds its 1 on top.
  withMap.info.baseBlobHeight = false;
  const Rendered clipped = Render(withMap, {r});
  EXPECT_FLOAT_EQ(clipped.heights[17 * 64 + 31], 0.5f);
  withMap.info.baseBlobHeight = true;
  withMap.info.clipHeight = false;
  const Rendered based = Render(withMap, {r});
  EXPECT_FLOAT_EQ(based.heights[0], 0.375f);
  EXPECT_FLOAT_EQ(based.heights[17 * 64 + 31], 1.375f);
}

using particletest::NoisyLight;

TEST(MrMercuryRenderer, TheImageDoesNotDependOnTheWorkerCount) {
  std::vector<MrMercuryBirthRecord> table;
  for (int k = 0; k < 5; ++k)
    for (int e = 0; e < 2; ++e) {
      MrMercuryBirthRecord r = Rest(20.0f + 30 * e, 30.0f + 3 * k);
      r.style = e == 0 ? 1 : 13;
      r.styleFlags = e == 0 ? 0 : kStyleFollowsEmitter;
      r.previousX = r.x - 4;
      r.olderX = r.x - 7;
      r.velocity = 6;
      r.gravity = 0.3f;
      r.extra = 1;
      r.radiusX = r.radiusY = 5;
      r.birthCount = 40;
      r.influenceMap = 1;
      r.previousDirection = 30;
      // Both emitters of a step are pushed before the next step, the order in which the renderer
      // reads the table. With a life of 6 steps and fraction 0.3 all five rows are alive.
      table.push_back(r);
    }
  for (int quality : {1, 2}) {
    SCOPED_TRACE(quality);
    Scene s;
    s.width = 97;
    s.height = 61;
    s.quality = quality;
    s.lifeSteps = 6;
    s.time.fraction = 0.3;
    s.info.light = NoisyLight(77);
    s.info.refraction = 40;
    s.info.highQuality = quality == 2;
    Scene many = s;
    many.workers = 16;
    const Rendered one = Render(s, table, 2), sixteen = Render(many, table, 2);
    EXPECT_EQ(one.heights, sixteen.heights);
    EXPECT_TRUE(SameBits(one.pixels, sixteen.pixels));
    int lit = 0;
    for (const Pix& p : one.pixels) lit += p.alpha != 0;
    // Makes sure there is a picture to compare, as two clear images would also match.
    EXPECT_GT(lit, 100);
  }
}

// On a flat surface every row shades alike but for the light noise, which for row y starts
// at seed + 16743 + 10 y: the row y + 1 of seed s is row y of seed s + 10.
TEST(MrMercuryRenderer, TheLightNoiseFollowsTheOutputRow) {
  Float32Map map(30, 20, 0, 0, false, false);
  map.Set(0.0f);
  for (unsigned workers : {1u, 16u}) {
    SCOPED_TRACE(workers);
    Scene s;
    s.width = 20;
    s.height = 30;
    s.workers = workers;
    s.info.chooserMap = &map;
    s.info.baseBlobHeight = true;
    // With no drops and a map of zeros the surface is flat, leaving the light noise as the only
    // difference between rows.
    s.info.skipBlobs = true;
    s.info.light = NoisyLight(5);
    s.info.light.mNoiseScale = 1.0f / 32768.0f;
    Scene later = s;
    later.info.light = NoisyLight(15);
    later.info.light.mNoiseScale = 1.0f / 32768.0f;
    const Rendered a = Render(s, {Rest(0, 0)}), b = Render(later, {Rest(0, 0)});
    for (int y = 0; y + 1 < 30; ++y)
      EXPECT_EQ(0, std::memcmp(&a.pixels[size_t(y + 1) * 20], &b.pixels[size_t(y) * 20], 20 * sizeof(Pix))) << y;
    // If the noise did not change from row to row, the loop above would pass without showing
    // anything.
    EXPECT_NE(0, std::memcmp(&a.pixels[0], &a.pixels[20], 20 * sizeof(Pix)));
  }
}

TEST(MrMercuryRenderer, AStopEndsTheJobsAndIsReported) {
  Scene s;
  s.workers = 4;
  s.stopFrom = 0;
  MrMercuryBirthRecord r = Rest(30, 20);
  // So many attempts would run for a very long time, so the jobs have to notice the stop while
  // they are at work.
  r.birthCount = 1e9f;
  const Rendered got = Render(s, {r});
  EXPECT_TRUE(got.stopped);
  s.stopFrom = -1;
  r.birthCount = 16;
  EXPECT_FALSE(Render(s, {r}).stopped);
}

}  // namespace

namespace {

TEST(MrMercuryBirthTable, SizedInSixtyFourBitsAndFilledWithTheUnwrittenMark) {
  using namespace MrMercuryFilterNS;
  EXPECT_EQ(BirthTableRows(30.0f), 30);
  EXPECT_EQ(BirthTableRows(29.9f), 29);
  EXPECT_EQ(BirthTableRows(0.5f), 0);
  EXPECT_EQ(BirthTableRows(std::nanf("")), 0);
  EXPECT_EQ(BirthTableRows(-3.0f), 0);
  // An endless life has to give a count above the limit, so that NewBirthTable refuses it instead
  // of wrapping to a small size.
  EXPECT_GT(BirthTableRows(std::numeric_limits<float>::infinity()), kMaxBirthTableWords);
  // 3000 s at 30 fps with 40 000 mask paths: 8.28e9 words, which 32 bits would wrap.
  EXPECT_EQ(BirthTableWords(40000, 90000.0f), int64_t(40000) * 23 * 90000);
  EXPECT_EQ(BirthTableWords(-5, 30.0f), 0);
  const BirthTable t = NewBirthTable(3, 30.0f);
  EXPECT_EQ(t.rows, 30);
  for (int i = 0; i < 3 * 23 * 30; ++i) {
    float w;
    std::memcpy(&w, &t.words[size_t(i)], 4);
    ASSERT_EQ(w, 69.0f) << i;
  }
  EXPECT_NE(t.words[0], 0);
  // Past 2^31 − 1 words: out of memory, before anything is allocated.
  auto thrown = [](int32_t emitters, float life) {
    try {
      NewBirthTable(emitters, life);
    } catch (int code) {
      return code;
    }
    return 0;
  };
  EXPECT_EQ(thrown(40000, 90000.0f), 4);
  EXPECT_EQ(thrown(1, std::numeric_limits<float>::infinity()), 4);
  EXPECT_EQ(thrown(2, 1e30f), 4);
  // No emitters means no words, however many rows the life asks for, so this does not count as out
  // of memory.
  EXPECT_EQ(thrown(0, 1e30f), 0);
  // The product is 2147483688, 41 past the limit. Floats of this size are 8 apart, and the next
  // one down, 93368848, would still fit.
  EXPECT_EQ(thrown(1, 93368856.0f), 4);  // 23 × 93 368 856 words is just past the limit
}

}  // namespace
