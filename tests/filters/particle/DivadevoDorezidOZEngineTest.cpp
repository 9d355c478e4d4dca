// The particle engine of "KRV Divadevo Dorezid OZ" against a reference written here in double
// precision from the engine's formulas: the candidate counts of the point and sparse kinds,
// every animation system's present and trail positions (still and moving emitters, turning
// directions, both qualities), the noise table, the opacity maps and the colour maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZEngine.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZPass.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "pixelops/rgbmix/FloatPixel.h"

namespace {

using namespace KRVDivadevoDorezidOZFilterNS;

// The generator as the particle filters share it.
struct Lcg {
  // The state is unsigned, so the multiply and add in Step wrap modulo 2^32, which the generator
  // relies on; a signed type would make the overflow undefined.
  uint32_t s;
  // Returns the new raw state, so a caller can spend a step now and turn it into a number later
  // with DrawOfState. Draw does both at once.
  uint32_t Step() { return s = s * 1103515245u + 12345u; }
  int Draw() { return int((Step() >> 16) & 0x7FFF); }
};
// Takes the same bits 16 to 30 as Draw, giving 0 to 32767, but from a state that was stored
// earlier, so the generator does not move.
int DrawOfState(uint32_t s) { return int((s >> 16) & 0x7FFF); }
// Angles count 512 units to a full turn: S512(128) is sin(π/2) = 1. C512 is the same wave a
// quarter turn ahead, so C512(0) = 1.
double S512(double a) { return std::sin(a * M_PI / 256.0); }
double C512(double a) { return std::sin((a + 128.0) * M_PI / 256.0); }

// Fills 256 entries between 8192 and 40959 from a generator seeded by the direction, then smooths
// them. An average of two entries stays inside that range.
std::vector<int> ReferenceNoise(double direction) {
  // The direction is cut toward zero and its low 16 bits are kept, so negative directions give a
  // positive seed: -512 gives -3583, which becomes 61953.
  int q = int(std::trunc(direction * 7.0 + 1.0)) & 0xFFFF;
  if (q == 0) q = 666;
  Lcg g{uint32_t(q)};
  std::vector<int> t(256);
  for (int& e : t) e = g.Draw() + 8192;
  // The smoothing works in place and in ascending order. Entry j still reads the old value of
  // entry j + 1, but entry 255 reads entry 0 after this pass has changed it; a second array or
  // another order would give a different table.
  for (int pass = 0; pass < 4; ++pass)
    for (int j = 0; j < 256; ++j) t[size_t(j)] = int(std::trunc((t[size_t(j)] + t[size_t((j + 1) % 256)]) * 0.5));
  return t;
}

// What one surviving particle should look like: present position, trail position, birth point,
// direction at birth, size factor, three rotations in degrees, and the present travel time after
// air resistance.
struct Ref {
  double x, y, tx, ty, bx, by, dc, sizeFactor, rx, ry, rz, d1;
};

// Candidates is the loop count before any test. Kept counts those past the one-in-four gate,
// before the disc and pole tests, so it can exceed the number of particles returned.
struct RefCounts {
  int64_t candidates = 0, kept = 0;
};

// The whole candidate loop of batch i for a 24 frames-per-second snapshot on a width × height
// destination, in double.
std::vector<Ref> Reference(const DivadevoDorezidOZParams& p, int i, double width, double height, RefCounts& counts) {
  std::vector<Ref> out;
  // Batches are numbered from 1, and the number is also the age in whole steps; the array starts
  // at 0, hence i - 1.
  const EmissionBatch& b = p.mBatches[size_t(i - 1)];
  // F is the frame rate and k the length of one step in thirtieths of a second. 2400 / 100 gives
  // 24, so k = 1.25, and ages and births below are measured in this unit.
  const double F = double(p.mTimeScale) / p.mStep, k = 30.0 / F;
  const double D = std::sqrt(width * width + height * height);
  const double w = i + double(p.mSubStep);
  const bool hq = p.mHighQuality;
  const int sys = b.animationSystem, kind = b.particleKind;
  const bool point = kind == 0 || kind == 1;
  const bool threeD = kind >= 11 && kind <= 17;
  const bool sparse = !point;
  const bool jet = sys == 12 || sys == 13;
  // Point kinds thin out with the horizontal downsample factor. The others ignore it and take an
  // eighth instead, before the gate in the loop drops about three in four of what is left.
  double K = point ? p.mDownsampleX : 1.0;
  if (sparse) K *= 0.125;
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  bool moved = false;
  if (jet || hq) {
    // The earlier positions are stored as fractions of the layer while the present one is in
    // pixels, so they are scaled before the two are compared: 0.5 × 64 = 32 means a still emitter.
    p1x = b.previousX * width, p1y = b.previousY * height;
    moved = b.positionX != p1x || b.positionY != p1y;
  }
  if (jet && hq) p2x = b.secondPreviousX * width, p2y = b.secondPreviousY * height;
  const bool turned = (sys >= 7 && sys <= 10) && hq && b.direction != b.previousDirection;
  // The seed is the batch's birth time plus the random seed, so a batch keeps its particles as it
  // ages. At time 4800 batch 12 gives 4800 - 1200 + 7 = 3607, and at 4900 the same batch, by then
  // number 13, gives 3607 again.
  Lcg g{uint32_t(p.mBatchRandomTime) - uint32_t(i) * uint32_t(p.mStep) + uint32_t(p.mRandomSeed)};
  const std::vector<int> noise = ReferenceNoise(b.direction);
  // The trail end lies 2k times the shutter fraction before the present and is held at birth. With
  // a fraction of 0.5 that is one step back, so batch 1 has t1 = 1.25 and t2 = 0.
  const double t1 = k * w, t2 = std::max(0.0, t1 - 2.0 * k * p.mShutterFraction);
  const double air = b.airResistance, grav = b.gravity;
  // Air resistance turns age into travel time. At 0 it returns t unchanged; a positive value makes
  // it level off towards 1 / air, and a negative one has a pole at t = -1 / air.
  auto d = [air](double t) { return t / (air * t + 1.0); };
  // C may be fractional and e spreads the births evenly over the step. The loop runs while j < C,
  // so C = 2.5 gives three passes, which is the ceiling stored as the candidate count.
  const double C = K * b.birthRate * k, e = k / C;
  counts.candidates = int64_t(std::ceil(C));
  double Dc = b.direction;
  for (int64_t j = 0; double(j) < C; ++j) {
    // The gate wants bits 2 and 3 both set, which is one value in four. Its draw is spent by
    // sparse kinds alone; point kinds stop at the first test and leave the generator where it was.
    if (sparse && (g.Draw() & 0xC) != 0xC) continue;
    ++counts.kept;
    const double u1 = 2.0 * g.Draw() / 32767.0 - 1.0, u2 = 2.0 * g.Draw() / 32767.0 - 1.0;
    // Points outside the unit circle are dropped here with just their two position draws spent.
    // The next candidate continues from that state, so moving this test below the later draws
    // would change every particle that follows.
    if (u1 * u1 + u2 * u2 > 1.0) continue;
    // Four raw states are taken whether or not the animation system uses them, so all systems
    // consume the same sequence. They become numbers further down through DrawOfState.
    const uint32_t s1 = g.Step(), s2 = g.Step(), s3 = g.Step(), s4 = g.Step();
    const int r5 = g.Draw(), r6 = g.Draw();
    Ref r{};
    // r5 / 65536 lies between 0 and just under 0.5, so the factor is 0.75 plus or minus the
    // randomization: 0.25 gives 0.5 to 1. The floor keeps it above zero for larger settings.
    r.sizeFactor = std::max(0.0001, 0.75 + 4.0 * b.sizeRandomization * (r5 / 65536.0 - 0.25));
    const double phase = r6 / 64.0;
    // The solid kinds spend three further draws, one for each rotation between -180 and 180
    // degrees. The other kinds must not spend them, or their next candidate would start from a
    // different state.
    if (threeD) {
      r.rx = g.Draw() / 32767.0 * 360.0 - 180.0;
      r.ry = g.Draw() / 32767.0 * 360.0 - 180.0;
      r.rz = g.Draw() / 32767.0 * 360.0 - 180.0;
    }
    const double dt = e * double(j);
    const double ox = u1 * b.radiusX, oy = u2 * b.radiusY;
    double bx = ox + b.positionX, by = oy + b.positionY;
    // A moving emitter is followed back through the step: at dt = 0 the centre is the present
    // position, and as dt nears k it approaches the previous one.
    if (moved) bx = ox + (b.positionX * (k - dt) + p1x * dt) / k, by = oy + (b.positionY * (k - dt) + p1y * dt) / k;
    if (turned) Dc = (b.direction * (k - dt) + b.previousDirection * dt) / k;
    const double A = DrawOfState(s3) / 64.0 + Dc;
    double Vx = 0, Vy = 0;
    if (jet) {
      if (hq) {
        // The emitter's velocity is blended across the step. At dt = 0 it is (position - p1) / k,
        // the latest move, and at dt = k it would be (p1 - p2) / k, the move before it.
        Vx = (b.positionX * (k - dt) + p1x * (2 * dt - k) - p2x * dt) / (k * k);
        Vy = (b.positionY * (k - dt) + p1y * (2 * dt - k) - p2y * dt) / (k * k);
      } else {
        Vx = b.positionX - p1x, Vy = b.positionY - p1y;
      }
    }
    // In high quality each particle is older by its own dt, which spreads the batch over the step.
    // Otherwise all its particles share the age of the batch.
    const double a1 = hq ? t1 + dt : t1, a2 = hq ? t2 + dt : t2;
    const double d1 = d(a1), d2 = d(a2), drop1 = grav * a1 * d1, drop2 = grav * a2 * d2;
    const double r1 = 2.0 * DrawOfState(s1) / 32767.0 - 1.0, r2 = 2.0 * DrawOfState(s2) / 32767.0 - 1.0;
    // The square root makes rr even over the area of a disc instead of crowding it at the centre.
    // Dividing by 32768 keeps it below 1.
    const double rr = std::sqrt(DrawOfState(s4) / 32768.0);
    const double V = b.velocity, X = b.extra;
    bool rejected = false;
    // Called once for the present and once for the trail with the same random numbers; the calls
    // differ in travel time and drop alone. Systems that set vx and vy share the last line, the
    // others write x and y themselves and return.
    auto place = [&](double dd, double drop, double& x, double& y) {
      double vx = 0, vy = 0;
      switch (sys) {
        case 0: vx = V * rr * S512(A), vy = V * rr * C512(A); break;
        case 1: {
          double n;
          if (hq) {
            const int q0 = int(std::trunc(A / 2 - 0.5));
            // Half the angle indexes the 256 entries, so one turn of 512 covers the table once.
            // The mask with 255 wraps indices past either end, negative ones included.
            n = noise[size_t(q0 & 255)] + (noise[size_t((q0 + 1) & 255)] - noise[size_t(q0 & 255)]) * (A / 2 - q0);
          } else {
            n = noise[size_t(int(std::trunc(A / 2)) & 255)];
          }
          // X / 2 is the share of the speed taken from the noise. At X = 2 the noise decides
          // alone; at X = 0 the speed is V × rr, the same as system 0.
          const double sp = V * (n / 32768.0 * X / 2 + rr * (1 - X / 2));
          vx = sp * S512(A), vy = sp * C512(A);
          break;
        }
        case 2:
        case 3: {
          // The turn is dd × gg / h, which levels off at gg / X for long travel. A negative X can
          // bring h to zero, for example X = -1 at dd = 16, and such a particle is dropped.
          const double h = dd * X + 16;
          if (h == 0) { rejected = true; return; }
          double gg = Dc;
          // The parity of the whole part of the angle picks clockwise or anticlockwise, and the
          // factor 1 - rr turns slow particles the most.
          if (sys == 3) gg = ((int(std::trunc(A)) & 1) ? -1.0 : 1.0) * Dc * (1 - rr);
          const double a = A + dd * gg / h;
          x = bx + dd * V * rr * S512(a), y = by + dd * V * rr * C512(a) + drop;
          return;
        }
        case 4: {
          const double h = dd * X + 8;
          if (h == 0) { rejected = true; return; }
          // Gravity sets the width of the sideways swing here instead of pulling down, and the
          // height comes from velocity alone.
          x = bx + 2 * drop * S512(A + Dc * dd / h), y = by - dd * (8 + rr) * V / 16;
          return;
        }
        case 5:
          x = bx + dd * (X * D * S512(dd * (Dc * 0.05 + 10) + phase) * (1 + rr) / 512 + V * S512(A) / 8);
          y = by - dd * V * (C512(A) + 0.5) / 8 - drop;
          return;
        case 7: case 8: case 9: case 10: {
          // X = 1 spreads the particles by up to 128 units, a quarter turn, to each side of the
          // direction. The added 256 turns the whole fan by half a turn.
          const double a = r1 * X * 128 + Dc + 256;
          double sp = (sys == 7 || sys == 9) ? V * rr : V;
          if ((sys == 9 || sys == 10) && r2 < 0) sp = -sp;
          vx = sp * S512(a), vy = sp * C512(a);
          break;
        }
        case 12: case 13: {
          const double sx = X != 0 ? X * rr / 4 * S512(A) : 0, sy = X != 0 ? X * rr / 4 * C512(A) : 0;
          if (sys == 12) {
            // rr - 1.5 runs from -1.5 to just under -0.5, so for a positive V the particles leave
            // against the emitter's motion. The sideways form below uses (-Vy, Vx), the
            // perpendicular, and the sign of r1 picks the side.
            vx = V * (Vx * (rr - 1.5) / (16 * p.mDownsampleX) + sx), vy = V * (Vy * (rr - 1.5) / (16 * p.mDownsampleX) + sy);
          } else {
            vx = V * (-Vy * r1 / (32 * p.mDownsampleX) + sx), vy = V * (Vx * r1 / (32 * p.mDownsampleX) + sy);
          }
          break;
        }
      }
      x = bx + dd * vx, y = by + dd * vy + drop;
    };
    place(d1, drop1, r.x, r.y);
    place(d2, drop2, r.tx, r.ty);
    if (rejected) continue;
    r.bx = bx, r.by = by, r.dc = Dc, r.d1 = d1;
    out.push_back(r);
  }
  return out;
}

// A snapshot of `batches` batches at 24 frames per second (time scale 2400, step 100) whose
// batch i - 1 is `b`, the render at 2 s.
std::unique_ptr<DivadevoDorezidOZParams> Snapshot(const EmissionBatch& b, int batches, bool hq) {
  auto holder = std::make_unique<DivadevoDorezidOZParams>(nullptr);
  DivadevoDorezidOZParams& p = *holder;
  // These times fit together: 4800 / 2400 is 2 seconds, and a life of 48 steps at 24 steps a
  // second is also 2 seconds.
  p.mTimeScale = 2400;
  p.mStep = 100;
  p.mEmitterTime = 4800;
  p.mBatchRandomTime = 4800;
  p.mLife = 48.0f;
  p.mShutterFraction = 0.5f;
  p.mSubStep = 0.0f;
  p.mHighQuality = hq;
  p.mRandomSeed = 7;
  p.mBatches.reset(new EmissionBatch[size_t(batches)]);
  for (int i = 0; i < batches; ++i) p.mBatches[size_t(i)] = b;
  p.mBatchCount = batches;
  return holder;
}

// This size has a diagonal of exactly 80, which keeps the derived values round: the default radius
// 3 becomes 3 × 80 / 200 = 1.2 pixels.
constexpr int kWidth = 64, kHeight = 48;

// The filter's default settings in engine units: birth rate 4 × 256, gravity 80 / 2000 = 0.04,
// velocity 80 / 60, and 360 degrees as -512. The earlier positions equal the present one, so the
// emitter stands still.
EmissionBatch DefaultBatch() {
  const double D = std::sqrt(double(kWidth * kWidth + kHeight * kHeight));
  EmissionBatch b;
  b.empty = 0;
  b.birthRate = 4 * 256;
  b.radiusX = float(3 * D / 200), b.radiusY = float(3 * D / 200);
  b.positionX = 32, b.positionY = 24;
  b.previousX = 0.5, b.previousY = 0.5, b.secondPreviousX = 0.5, b.secondPreviousY = 0.5;
  b.animationSystem = kExplosive;
  b.particleKind = kAntialiasedPixel;
  b.extra = 1;
  b.gravity = float(D / 2000);
  b.velocity = float(D / 60);
  b.direction = -512;
  b.previousDirection = -512;
  b.maxOpacity = 0.75f;
  b.birthColour = PixFloat{{1, 240 / 255.0f, 240 / 255.0f, 0}};
  b.deathColour = PixFloat{{1, 200 / 255.0f, 0, 0}};
  b.birthSize = 0.0625f, b.deathSize = 1;
  b.sizeRandomization = 0.25f;
  return b;
}

struct Walked {
  std::vector<ParticleRec> recs;
  WalkStats stats;
};
// Declared ahead so that the overload for an owning pointer can forward to it. That overload lets
// a test pass a fresh Snapshot directly.
Walked Walk(const DivadevoDorezidOZParams& p, int i);
Walked Walk(const std::unique_ptr<DivadevoDorezidOZParams>& p, int i) { return Walk(*p, i); }
Walked Walk(const DivadevoDorezidOZParams& p, int i) {
  EngineFrame f;
  // EXPECT is used because the function returns a value; the ASSERT macros return without one and
  // would not compile here.
  EXPECT_TRUE(MakeEngineFrame(p, kWidth, kHeight, kWidth, kHeight, f));
  Walked w;
  // Stands in for the colour sampler: it applies the fade to the birth alpha and ignores map,
  // position and life, so the records' colours depend on the walk alone.
  auto sample = [](int, int, int, float fade, PixFloat birth, PixFloat, float) {
    birth.alpha *= 1 - fade;
    return birth;
  };
  w.stats = WalkBatch(p, f, i, sample, [&](const ParticleRec& r) { w.recs.push_back(r); });
  return w;
}

void ExpectMatches(const Walked& got, const std::vector<Ref>& want) {
  // The indexing below relies on equal sizes. A mismatch leaves this helper alone, and the calling
  // test carries on.
  ASSERT_EQ(got.recs.size(), want.size());
  for (size_t n = 0; n < want.size(); ++n) {
    SCOPED_TRACE(n);
    const ParticleRec& g = got.recs[n];
    const Ref& r = want[n];
    EXPECT_NEAR(g.x, r.x, 1e-4);
    EXPECT_NEAR(g.y, r.y, 1e-4);
    EXPECT_NEAR(g.trailX, r.tx, 1e-4);
    EXPECT_NEAR(g.trailY, r.ty, 1e-4);
    EXPECT_NEAR(g.birthX, r.bx, 1e-4);
    EXPECT_NEAR(g.birthY, r.by, 1e-4);
    // Directions and rotations reach the hundreds, where neighbouring floats lie further apart
    // (about 6e-5 at 512), so their tolerance is wider than that of the positions.
    EXPECT_NEAR(g.direction, r.dc, 1e-3);
    EXPECT_NEAR(g.sizeFactor, r.sizeFactor, 1e-6);
    EXPECT_NEAR(g.rotationX, r.rx, 1e-3);
    EXPECT_NEAR(g.rotationY, r.ry, 1e-3);
    EXPECT_NEAR(g.rotationZ, r.rz, 1e-3);
    EXPECT_NEAR(g.travelTime, r.d1, 1e-4);
    // One slip in the draws shifts every later particle, so the first bad record is enough.
    // HasFailure covers the whole test: after an earlier failure, later calls compare a single
    // record.
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(DivadevoDorezidOZEngineTest, PointKindsMake1280CandidatesAndSparseKinds160OneInFourKept) {
  struct Case {
    int kind;
    int64_t candidates;
  };
  for (const Case c : {Case{kPixel, 1280}, Case{kAntialiasedPixel, 1280}, Case{kStar, 160}, Case{kCuby, 160},
                       Case{kLensConvex, 160}, Case{kAdvancedLens, 160}}) {
    SCOPED_TRACE(c.kind);
    EmissionBatch b = DefaultBatch();
    b.particleKind = c.kind;
    const auto holder = Snapshot(b, 10, false);
    const DivadevoDorezidOZParams& p = *holder;
    const Walked w = Walk(p, 10);
    RefCounts counts;
    const std::vector<Ref> want = Reference(p, 10, kWidth, kHeight, counts);
    EXPECT_EQ(w.stats.candidates, c.candidates);
    EXPECT_EQ(counts.candidates, c.candidates);
    EXPECT_EQ(w.stats.kept, counts.kept);
    // A quarter of 160 is 40, and the bounds leave room for the luck of the seed. Point kinds have
    // no gate, so all 1280 are kept.
    if (c.candidates == 160) {
      EXPECT_GT(w.stats.kept, 20);
      EXPECT_LT(w.stats.kept, 64);
    } else {
      EXPECT_EQ(w.stats.kept, 1280);
    }
    ExpectMatches(w, want);
  }
}

TEST(DivadevoDorezidOZEngineTest, HalfResolutionHalvesThePointKindsOnly) {
  EmissionBatch b = DefaultBatch();
  const auto holder = Snapshot(b, 4, false);
    DivadevoDorezidOZParams& p = *holder;
  p.mDownsampleX = 0.5f;
  EXPECT_EQ(Walk(p, 3).stats.candidates, 640);
  p.mBatches[2].particleKind = kBubble;
  EXPECT_EQ(Walk(p, 3).stats.candidates, 160);
}

TEST(DivadevoDorezidOZEngineTest, EverySystemsPresentAndTrailPositions) {
  struct Case {
    int system;
    float extra;
    bool movedEmitter, turning;
  };
  // The negative extras come near the zero denominators without reaching them. In batch 20 the
  // travel is 25 / (0.05 × 25 + 1) = 11.1, which leaves 16 - 11.1 for the twirl and 8 - 5.6 for
  // the vortex.
  const Case cases[] = {
      {kExplosive, 1, false, false},        {kFractalExplosive, 1, false, false}, {kFractalExplosive, 2, false, false},
      {kTwirl, 1, false, false},            {kTwirly, 1, false, false},           {kVortex, 1, false, false},
      {kFire, 1, false, false},             {kDirectional, 1, false, true},       {kDirectionalNormalized, 0.5f, true, true},
      {kBiDirectional, 1, false, true},     {kBiDirectionalNormalized, 1, true, false}, {kJet, 1, true, false},
      {kJet, 0, true, false},               {kJetSideways, 1, true, false},       {kJetSideways, 0, true, false},
      {kTwirl, -1, true, false},            {kVortex, -0.5f, false, false},
  };
  for (const Case& c : cases) {
    for (bool hq : {false, true}) {
      // One point kind and one solid kind, so each system is checked both without and with the
      // gate and the rotation draws.
      for (int kind : {kAntialiasedPixel, kTexturedPoly}) {
        SCOPED_TRACE(testing::Message() << "system " << c.system << " extra " << c.extra << " hq " << hq << " kind "
                                        << kind);
        EmissionBatch b = DefaultBatch();
        b.animationSystem = c.system;
        b.particleKind = kind;
        b.extra = c.extra;
        b.airResistance = 0.05f;
        if (c.movedEmitter) {
          b.previousX = 0.4, b.previousY = 0.45, b.secondPreviousX = 0.3, b.secondPreviousY = 0.4;
        }
        if (c.turning) b.previousDirection = -480;
        const auto holder = Snapshot(b, 20, hq);
    const DivadevoDorezidOZParams& p = *holder;
        for (int i : {1, 7, 20}) {
          SCOPED_TRACE(i);
          RefCounts counts;
          const std::vector<Ref> want = Reference(p, i, kWidth, kHeight, counts);
          ExpectMatches(Walk(p, i), want);
        }
      }
    }
  }
}

TEST(DivadevoDorezidOZEngineTest, FractalExplosiveWithoutExtraIsExplosive) {
  for (bool hq : {false, true}) {
    EmissionBatch b = DefaultBatch();
    b.extra = 0;
    const Walked plain = Walk(Snapshot(b, 5, hq), 5);
    b.animationSystem = kFractalExplosive;
    const Walked fractal = Walk(Snapshot(b, 5, hq), 5);
    ASSERT_EQ(plain.recs.size(), fractal.recs.size());
    for (size_t n = 0; n < plain.recs.size(); ++n) {
      EXPECT_FLOAT_EQ(plain.recs[n].x, fractal.recs[n].x);
      EXPECT_FLOAT_EQ(plain.recs[n].y, fractal.recs[n].y);
    }
  }
}

TEST(DivadevoDorezidOZEngineTest, StillJetWithoutExtraStaysAtItsBirthPointsApartFromGravity) {
  EmissionBatch b = DefaultBatch();
  b.animationSystem = kJet;
  b.extra = 0;
  b.gravity = 0;
  const Walked w = Walk(Snapshot(b, 5, false), 5);
  ASSERT_FALSE(w.recs.empty());
  for (const ParticleRec& r : w.recs) {
    EXPECT_FLOAT_EQ(r.x, r.birthX);
    EXPECT_FLOAT_EQ(r.y, r.birthY);
  }
}

// A single flame may move the other way, since C512(A) + 0.5 can be as low as -0.5. The movement
// is therefore summed over the batch, where the 0.5 decides the sign.
TEST(DivadevoDorezidOZEngineTest, NegativeVelocityMakesFireAndVortexSink) {
  for (int system : {kFire, kVortex}) {
    SCOPED_TRACE(system);
    EmissionBatch b = DefaultBatch();
    b.animationSystem = system;
    b.gravity = 0;
    b.extra = 0;
    double up = 0, down = 0;
    for (const ParticleRec& r : Walk(Snapshot(b, 5, false), 5).recs) up += r.y - r.birthY;
    b.velocity = -b.velocity;
    for (const ParticleRec& r : Walk(Snapshot(b, 5, false), 5).recs) down += r.y - r.birthY;
    EXPECT_LT(up, 0.0);    // rising: y grows downward
    EXPECT_GT(down, 0.0);
  }
}

TEST(DivadevoDorezidOZEngineTest, NoiseTableForTwoSeeds) {
  for (float direction : {-512.0f, 0.0f, 37.5f}) {
    SCOPED_TRACE(direction);
    int32_t table[256];
    BuildNoiseTable(direction, table);
    const std::vector<int> want = ReferenceNoise(direction);
    for (int j = 0; j < 256; ++j) EXPECT_EQ(table[j], want[size_t(j)]) << j;
  }
  // Direction 0 seeds with 1, and a seed whose low 16 bits vanish with 666.
  int32_t a[256], b[256];
  BuildNoiseTable(-1.0f / 7.0f, a);  // trunc(-1/7 × 7 + 1) = 0
  const std::vector<int> seeded666 = [] {
    Lcg g{666};
    std::vector<int> t(256);
    for (int& e : t) e = g.Draw() + 8192;
    // Integer halving matches the truncation in ReferenceNoise because the entries are positive.
    for (int pass = 0; pass < 4; ++pass)
      for (int j = 0; j < 256; ++j) t[size_t(j)] = (t[size_t(j)] + t[size_t((j + 1) % 256)]) / 2;
    return t;
  }();
  for (int j = 0; j < 256; ++j) EXPECT_EQ(a[j], seeded666[size_t(j)]) << j;
  BuildNoiseTable(100.0f, b);
  // Guards against a builder that ignores its seed: direction 100 seeds with 701 and must give
  // another table.
  EXPECT_NE(std::vector<int>(a, a + 256), std::vector<int>(b, b + 256));
}

TEST(DivadevoDorezidOZEngineTest, OpacityMapsAtFourLifeFractions) {
  struct Case {
    int map;
    float at[4];  // u = 0, 0.25, 0.5, 0.75
  };
  const Case cases[] = {{kFadeOut, {1, 0.75f, 0.5f, 0.25f}},  {kFadeIn, {0, 0.25f, 0.5f, 0.75f}},
                        {kFadeInOut, {0, 0.5f, 1, 0.5f}},     {kFadeOutIn, {1, 0.5f, 0, 0.5f}},
                        {kOscillate, {1, 1, 1, 1}},           {kFadeOutFast, {1, 1, 1, 0.75f}},
                        {kConstant, {1, 1, 1, 1}}};
  for (const Case& c : cases) {
    for (int n = 0; n < 4; ++n) {
      // Starts outside the range of the maps, so a call that returns true without writing the
      // value is caught.
      float v = -1;
      EXPECT_TRUE(OpacityMapValue(c.map, 0.25f * float(n), v));
      EXPECT_FLOAT_EQ(v, c.at[n]) << c.map << " at " << n;
    }
  }
  float v = 0;
  EXPECT_FALSE(OpacityMapValue(7, 0.5f, v));
  EXPECT_FALSE(OpacityMapValue(-1, 0.5f, v));
}

TEST(DivadevoDorezidOZEngineTest, BatchesSkippedWhole) {
  struct Case {
    const char* what;
    void (*change)(EmissionBatch&);
  };
  // The separators in the popup lists count as items, which is why kind 3 and system 6 are numbers
  // without a drawing. A candidate count of 0 shows that the batch was left before its loop.
  const Case cases[] = {
      {"fade above 1", [](EmissionBatch& b) { b.maxOpacity = -0.5f; }},
      {"separator kind", [](EmissionBatch& b) { b.particleKind = 3; }},
      {"kind past the items", [](EmissionBatch& b) { b.particleKind = 27; }},
      {"separator system", [](EmissionBatch& b) { b.animationSystem = 6; }},
      {"system past the items", [](EmissionBatch& b) { b.animationSystem = 14; }},
      {"opacity map past the items", [](EmissionBatch& b) { b.opacityMap = 9; }},
      {"no birth rate", [](EmissionBatch& b) { b.birthRate = 0; }},
      {"empty", [](EmissionBatch& b) { b.empty = 1; }},
  };
  for (const Case& c : cases) {
    EmissionBatch b = DefaultBatch();
    c.change(b);
    const Walked w = Walk(Snapshot(b, 3, false), 2);
    EXPECT_EQ(w.stats.candidates, 0) << c.what;
    EXPECT_TRUE(w.recs.empty()) << c.what;
  }
  // The fade at exactly 1 (nothing opaque) still walks its candidates.
  EmissionBatch b = DefaultBatch();
  b.maxOpacity = 0;
  EXPECT_EQ(Walk(Snapshot(b, 3, false), 2).stats.candidates, 1280);
}

TEST(DivadevoDorezidOZEngineTest, NonFiniteTravelIsRejectedWithItsDrawsSpent) {
  // Air resistance -1 puts the pole of d(t) = t / (1 - t) at t = 1: batch 1's ages straddle it
  // in high quality, so some candidates meet it and the rest keep their places.
  EmissionBatch b = DefaultBatch();
  // At -0.8 the pole lies near t = 1.25, which is one step at 24 frames per second. In high
  // quality the present ages of batch 1 begin there and run towards 2.5, and the trail ages end
  // there.
  b.airResistance = -0.8f;
  const auto holder = Snapshot(b, 3, true);
    const DivadevoDorezidOZParams& p = *holder;
  const Walked w = Walk(p, 1);
  for (const ParticleRec& r : w.recs) {
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.trailX) && std::isfinite(r.trailY));
  }
  RefCounts counts;
  std::vector<Ref> want = Reference(p, 1, kWidth, kHeight, counts);
  // The sum is finite only when every term is, so one test covers all five values. The lists can
  // match afterwards only if a dropped candidate consumed the same draws in the engine.
  std::erase_if(want, [](const Ref& r) { return !std::isfinite(r.x + r.y + r.tx + r.ty + r.d1); });
  ExpectMatches(w, want);
}

TEST(DivadevoDorezidOZEngineTest, OscillateModulatesAlphaByDirectionAndPhase) {
  EmissionBatch b = DefaultBatch();
  b.opacityMap = kOscillate;
  b.radiusX = b.radiusY = 0;
  const auto holder = Snapshot(b, 12, false);
    const DivadevoDorezidOZParams& p = *holder;
  const Walked w = Walk(p, 12);
  ASSERT_FALSE(w.recs.empty());
  // The reference's phases in the same order.
  Lcg g{uint32_t(p.mBatchRandomTime) - 12u * 100u + 7u};
  const double u = 12.0 / 48.0;
  size_t n = 0;
  for (int j = 0; j < 1280 && n < w.recs.size(); ++j) {
    const double u1 = 2.0 * g.Draw() / 32767.0 - 1.0, u2 = 2.0 * g.Draw() / 32767.0 - 1.0;
    if (u1 * u1 + u2 * u2 > 1.0) continue;
    // These steps and the size draw are thrown away to reach the phase, which is the second draw
    // after the four raw states.
    g.Step(), g.Step(), g.Step(), g.Step();
    g.Draw();
    const double phase = g.Draw() / 64.0;
    const double wave = S512(b.direction * 3.0 * u + phase) * 0.5 + 0.5;
    const double alpha = (1.0 - (1.0 - 0.75)) * wave;  // 1 - fade = max opacity × 1
    // Particles with no opacity leave no record, so n must not advance for them. The check after
    // the loop then proves that each record found its partner.
    if (alpha == 0.0) continue;
    EXPECT_NEAR(w.recs[n].colour.alpha, alpha, 1e-5) << n;
    ++n;
  }
  EXPECT_EQ(n, w.recs.size());
}

TEST(DivadevoDorezidOZEngineTest, APointEmitterSamplesItsColourOnceAtItsCentre) {
  for (int map : {1, 2, 3}) {
    for (bool radius : {false, true}) {
      EmissionBatch b = DefaultBatch();
      b.colourMap = map;
      if (!radius) b.radiusX = b.radiusY = 0;
      // The fractions show that the sampler receives truncated coordinates: (20.7, 11.2) must
      // arrive as (20, 11).
      b.positionX = 20.7, b.positionY = 11.2;
      const auto holder = Snapshot(b, 5, false);
      EngineFrame f;
      ASSERT_TRUE(MakeEngineFrame(*holder, kWidth, kHeight, kWidth, kHeight, f));
      int calls = 0, atCentre = 0;
      int64_t emitted = 0;
      WalkBatch(*holder, f, 5,
                [&](int, int x, int y, float, PixFloat c, PixFloat, float) {
                  ++calls;
                  atCentre += x == 20 && y == 11;
                  return c;
                },
                [&](const ParticleRec&) { ++emitted; });
      if (radius) {
        EXPECT_EQ(calls, 1 + emitted) << map;  // the batch's colour, then one per particle
      } else {
        EXPECT_EQ(calls, 1) << map;
        EXPECT_EQ(atCentre, 1) << map;
      }
    }
  }
}

TEST(DivadevoDorezidOZEngineTest, DirectionalSystemsTurnWithinAStepOnlyInHighQuality) {
  for (int system : {kDirectional, kDirectionalNormalized, kBiDirectional, kBiDirectionalNormalized}) {
    for (bool hq : {false, true}) {
      EmissionBatch b = DefaultBatch();
      b.animationSystem = system;
      const Walked still = Walk(Snapshot(b, 5, hq), 5);
      b.previousDirection = b.direction + 64;
      const Walked turned = Walk(Snapshot(b, 5, hq), 5);
      ASSERT_EQ(still.recs.size(), turned.recs.size());
      bool same = true;
      // Exact comparison is right here: without high quality the previous direction has no
      // influence, so the results must be identical. In high quality one differing x is enough.
      for (size_t n = 0; n < still.recs.size(); ++n) same = same && still.recs[n].x == turned.recs[n].x;
      EXPECT_EQ(same, !hq) << system;
    }
  }
}

// FX_BirthAndDeath: the four colour maps over a 4 × 2 source whose pixel (1, 0) is
// transparent, inside and outside the source.
TEST(DivadevoDorezidOZEngineTest, BirthAndDeathColourMaps) {
  PixWorld source(4, 2);
  const PixFloat opaque{{1, 0.25f, 0.5f, 0.75f}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) source.Line(y).pixels[x] = FloatPixel::To(opaque);
  source.Line(0).pixels[1] = Pix{};
  // Read back from the image so that the expected colour includes whatever rounding the stored
  // pixel has. It is the pixel (2, 1) that the calls below sample.
  const PixFloat o = FloatPixel::From(source.Line(1).pixels[2]);
  const PixFloat birth{{1, 1, 0, 0}}, death{{0.5f, 0, 0, 1}};
  const float t = 0.25f, fade = 0.2f;
  // A quarter of the way from a to b, with the fade of 0.2 applied to alpha alone. For the first
  // map alpha is (0.75 + 0.125) × 0.8 = 0.7, while the colours are not scaled by it.
  auto mix = [&](PixFloat a, PixFloat b) {
    return PixFloat{{(a.alpha * 0.75f + b.alpha * 0.25f) * 0.8f, a.red * 0.75f + b.red * 0.25f,
                     a.green * 0.75f + b.green * 0.25f, a.blue * 0.75f + b.blue * 0.25f}};
  };
  struct Case {
    int map;
    PixFloat want;
  };
  const Case inside[] = {{0, mix(birth, death)}, {1, mix(o, death)}, {2, mix(birth, o)}, {3, mix(o, o)}};
  for (const Case& c : inside) {
    SCOPED_TRACE(c.map);
    const PixFloat got = DivadevoDorezidOZPass::FX_BirthAndDeath(c.map, 2, 1, source, fade, birth, death, t);
    EXPECT_NEAR(got.alpha, c.want.alpha, 1e-6);
    EXPECT_NEAR(got.red, c.want.red, 1e-6);
    EXPECT_NEAR(got.green, c.want.green, 1e-6);
    EXPECT_NEAR(got.blue, c.want.blue, 1e-6);
    // Over the transparent pixel and outside the source the maps that take the source give
    // nothing; the first ignores the source.
    for (auto [x, y] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{4, 1}, std::pair{0, 2}}) {
      const PixFloat far = DivadevoDorezidOZPass::FX_BirthAndDeath(c.map, x, y, source, fade, birth, death, t);
      if (c.map == 0) EXPECT_NEAR(far.alpha, c.want.alpha, 1e-6);
      else EXPECT_EQ(far.alpha, 0.0f) << x << "," << y;
    }
  }
  // Past the ends of the life the end colours hold.
  EXPECT_EQ(DivadevoDorezidOZPass::FX_BirthAndDeath(0, 0, 0, source, 0, birth, death, -1).red, 1.0f);
  EXPECT_EQ(DivadevoDorezidOZPass::FX_BirthAndDeath(0, 0, 0, source, 0, birth, death, 2).blue, 1.0f);
  EXPECT_EQ(DivadevoDorezidOZPass::FX_BirthAndDeath(0, 0, 0, source, 0, birth, death, 2).alpha, 0.5f);
}

}  // namespace
