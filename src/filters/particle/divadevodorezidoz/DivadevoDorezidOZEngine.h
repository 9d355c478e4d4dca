// The particle engine of "KRV Divadevo Dorezid OZ" without the drawing: the flags a kind and an
// animation system give a batch, the generator, the noise table, the opacity maps and the walk
// that re-creates every particle of one batch from its seed and moves it to its present age.
// Every band walks the same batches in the same order and so sees the same particles.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZParams.h"
#include "platform/math/Saturate.h"

namespace KRVDivadevoDorezidOZFilterNS {

// Flags of a batch, from its kind and its system.
enum BatchFlag : uint32_t {
  kFlagJet = 0x1,          // follows the emitter's motion
  kFlagTurns = 0x2,        // direction interpolated within a step
  kFlagBatchColour = 0x4,  // one colour per batch
  kFlagNoise = 0x40,       // the noise table
  kFlag3D = 0x80,          // random 3-D angles
  kFlagSparse = 0x100,     // one in eight per birth-rate unit, then one in four kept
  kFlagPixelCount = 0x200, // count scaled by the horizontal downsampling
};
// A kind or a system that no popup item names (a separator, or out of range).
inline constexpr uint32_t kNoSuchItem = 0xFFFFFFFFu;

enum ParticleKind : int32_t {
  kPixel = 0, kAntialiasedPixel = 1, kStar = 2, kDrop = 4, kShadedSphere = 5, kFadedSphere = 6,
  kShadedFadedSphere = 7, kBubble = 8, kMotionPolygon = 10, k3DPolygon = 11, k3DSquares = 12, kCuby = 13,
  kTetraHedrons = 14, kKR = 15, kTexturedPoly = 16, kTexturedSquare = 17, kLensConvex = 19, kLensConcave = 20,
  kLensFade = 21, kLensDarkenFade = 22, kLensBubble = 23, kAdvancedSphere = 25, kAdvancedLens = 26,
};
enum AnimationSystem : int32_t {
  kExplosive = 0, kFractalExplosive = 1, kTwirl = 2, kTwirly = 3, kVortex = 4, kFire = 5, kDirectional = 7,
  kDirectionalNormalized = 8, kBiDirectional = 9, kBiDirectionalNormalized = 10, kJet = 12, kJetSideways = 13,
};
// "Opacity Map", zero-based.
enum OpacityMapItem : int32_t {
  kFadeOut = 0, kFadeIn = 1, kFadeInOut = 2, kFadeOutIn = 3, kOscillate = 4, kFadeOutFast = 5, kConstant = 6,
};

uint32_t KindFlags(int32_t kind);
uint32_t SystemFlags(int32_t system);

// The particle generator: a draw is 0 to 32767.
inline uint32_t StepState(uint32_t s) { return s * 1103515245u + 12345u; }
inline uint32_t DrawOf(uint32_t s) { return (s >> 16) & 0x7FFFu; }
struct Generator {
  uint32_t state;
  uint32_t Next() {
    state = StepState(state);
    return DrawOf(state);
  }
  float Signed() { return 2.0f * float(Next()) / 32767.0f - 1.0f; }
};

// Sine and cosine of an angle in 512ths of a turn. Taken in double precision: a single-
// precision sine of a far travel (a pole of the air resistance, a twirl's growing angle) is off
// by more than a thousandth of a pixel.
inline constexpr double kPiOver256 = 0.012271846303085129;
inline double Sin512(double a) { return std::sin(a * kPiOver256); }
inline double Cos512(double a) { return std::sin((a + 128.0) * kPiOver256); }

// The noise table of a direction: 256 draws plus 8192 from the direction's seed, smoothed
// four times.
void BuildNoiseTable(float direction, int32_t (&table)[256]);
// The opacity map's value at life fraction u; false for an item the popup has not.
bool OpacityMapValue(int32_t map, float u, float& value);
// The batch's age in steps and its birth time; 0 or less: not born.
inline int32_t BirthTimeOf(const DivadevoDorezidOZParams& p, int32_t i) {
  const float w = float(i) + p.mSubStep;
  return TruncateToInt32(double(float(p.mEmitterTime) - float(p.mStep) * w));
}

// What a render's bands share before the first batch.
struct EngineFrame {
  int32_t width = 0, height = 0;  // destination
  double diagonal = 0.0;          // D
  float unit = 0.0f;              // D / 30
  float k = 0.0f;                 // one step in thirtieths of a second
  float life = 0.0f;              // N
  float resolutionScale = 1.0f;
  float dsx = 1.0f;
};
// False when nothing can be drawn (no frame rate, a life of at most one step).
bool MakeEngineFrame(const DivadevoDorezidOZParams& p, int32_t destWidth, int32_t destHeight, int32_t sourceWidth,
                     int32_t sourceHeight, EngineFrame& frame);

// What one batch's walk counted.
struct WalkStats {
  int64_t candidates = 0;  // C rounded up; 0 when the batch was skipped
  int64_t kept = 0;        // past the sparse rule
  int64_t inDisc = 0;      // past the disc rejection
  int64_t emitted = 0;     // handed to the drawing
};

namespace detail {

// One candidate's inputs to its system.
struct Motion {
  int32_t system;
  double bx, by, A, Dc, rr, r1, r2, phase;
  double velocity, extra, diagonal, dsx;
  double Vx, Vy;
  const int32_t* noise;
  bool highQuality;
};

// The velocity of the systems whose velocity does not depend on the travel time.
inline void Velocity(const Motion& m, double& vx, double& vy) {
  const double sa = Sin512(m.A), ca = Cos512(m.A);
  switch (m.system) {
    case kExplosive:
      vx = m.velocity * m.rr * sa, vy = m.velocity * m.rr * ca;
      return;
    case kFractalExplosive: {
      double n;
      const double half = m.A / 2.0;
      if (m.highQuality) {
        const int32_t q0 = TruncateToInt32(half - 0.5);
        const double a = m.noise[q0 & 255], b = m.noise[(q0 + 1) & 255];
        n = a + (b - a) * (half - double(q0));
      } else {
        n = m.noise[TruncateToInt32(half) & 255];
      }
      const double speed = m.velocity * (n / 32768.0 * m.extra / 2.0 + m.rr * (1.0 - m.extra / 2.0));
      vx = speed * sa, vy = speed * ca;
      return;
    }
    case kDirectional:
    case kDirectionalNormalized:
    case kBiDirectional:
    case kBiDirectionalNormalized: {
      const double a = m.r1 * m.extra * 128.0 + m.Dc + 256.0;
      double speed = (m.system == kDirectional || m.system == kBiDirectional) ? m.velocity * m.rr : m.velocity;
      if ((m.system == kBiDirectional || m.system == kBiDirectionalNormalized) && m.r2 < 0.0) speed = -speed;
      vx = speed * Sin512(a), vy = speed * Cos512(a);
      return;
    }
    case kJet:
    case kJetSideways: {
      double sx = 0.0, sy = 0.0;
      if (m.extra != 0.0) sx = m.extra * m.rr / 4.0 * sa, sy = m.extra * m.rr / 4.0 * ca;
      if (m.system == kJet) {
        const double f = (m.rr - 1.5) / (16.0 * m.dsx);
        vx = m.velocity * (m.Vx * f + sx), vy = m.velocity * (m.Vy * f + sy);
      } else {
        const double f = m.r1 / (32.0 * m.dsx);
        vx = m.velocity * (-m.Vy * f + sx), vy = m.velocity * (m.Vx * f + sy);
      }
      return;
    }
    default:
      vx = vy = 0.0;
      return;
  }
}

// The position after travel time d with gravity drop; false rejects the candidate.
inline bool Place(const Motion& m, double vx, double vy, double d, double drop, double& x, double& y) {
  switch (m.system) {
    case kTwirl:
    case kTwirly: {
      const double h = d * m.extra + 16.0;
      if (h == 0.0) return false;
      double g = m.Dc;
      if (m.system == kTwirly) {
        g = m.Dc * (1.0 - m.rr);
        if ((TruncateToInt32(m.A) & 1) != 0) g = -g;
      }
      const double a = m.A + d * g / h;
      x = m.bx + d * m.velocity * m.rr * Sin512(a);
      y = m.by + d * m.velocity * m.rr * Cos512(a) + drop;
      return true;
    }
    case kVortex: {
      const double h = d * m.extra + 8.0;
      if (h == 0.0) return false;
      x = m.bx + 2.0 * drop * Sin512(m.A + m.Dc * d / h);
      y = m.by - d * (8.0 + m.rr) * m.velocity / 16.0;
      return true;
    }
    case kFire:
      x = m.bx + d * (m.extra * m.diagonal * Sin512(d * (m.Dc * 0.05 + 10.0) + m.phase) * (1.0 + m.rr) / 512.0 +
                      m.velocity * Sin512(m.A) / 8.0);
      y = m.by - d * m.velocity * (Cos512(m.A) + 0.5) / 8.0 - drop;
      return true;
    default:
      x = m.bx + d * vx;
      y = m.by + d * vy + drop;
      return true;
  }
}

inline bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace detail

// Walks batch i (age index from 1) of the snapshot: every candidate in order, each particle
// that survives handed to emit(const ParticleRec&). sample(colour map, x, y, fade, birth,
// death, t) gives a particle's colour (FX_BirthAndDeath).
template <class Sample, class Emit>
WalkStats WalkBatch(const DivadevoDorezidOZParams& p, const EngineFrame& f, int32_t i, Sample&& sample, Emit&& emit) {
  WalkStats stats;
  if (i < 1 || i > p.mBatchCount || p.mBatches == nullptr) return stats;
  const EmissionBatch& b = p.mBatches[size_t(i - 1)];
  // The batch's age and birth.
  if (b.empty != 0) return stats;
  const float w = float(i) + p.mSubStep;
  if (BirthTimeOf(p, i) <= 0 || b.birthRate == 0.0f || !std::isfinite(b.birthRate)) return stats;
  const uint32_t kindFlags = KindFlags(b.particleKind), systemFlags = SystemFlags(b.animationSystem);
  if (kindFlags == kNoSuchItem || systemFlags == kNoSuchItem) return stats;
  uint32_t flags = kindFlags | systemFlags;
  float countFactor = (flags & kFlagPixelCount) != 0 ? f.dsx : 1.0f;
  if ((flags & kFlagSparse) != 0) countFactor *= 0.125f;

  // The emitter's motion and turn.
  const bool hq = p.mHighQuality;
  const double px = b.positionX, py = b.positionY;
  double p1x = 0.0, p1y = 0.0, p2x = 0.0, p2y = 0.0;
  bool moved = false;
  if ((flags & kFlagJet) != 0 || hq) {
    p1x = b.previousX * double(f.width), p1y = b.previousY * double(f.height);
    moved = px != p1x || py != p1y;
  }
  if ((flags & kFlagJet) != 0 && hq) p2x = b.secondPreviousX * double(f.width), p2y = b.secondPreviousY * double(f.height);
  const bool turned = (flags & kFlagTurns) != 0 && hq && b.direction != b.previousDirection;

  Generator gen{uint32_t(p.mBatchRandomTime) - uint32_t(i) * uint32_t(p.mStep) + uint32_t(p.mRandomSeed)};
  int32_t noise[256];
  if ((flags & kFlagNoise) != 0) BuildNoiseTable(b.direction, noise);

  // Ages in thirtieths of a second, travel times and drops.
  const double k = f.k, air = b.airResistance, gravity = b.gravity;
  const double t1 = k * double(w);
  const double t2 = std::max(0.0, t1 - 2.0 * k * double(p.mShutterFraction));
  auto travel = [air](double t) { return t / (air * t + 1.0); };
  double d1 = travel(t1), d2 = travel(t2);
  double drop1 = gravity * t1 * d1, drop2 = gravity * t2 * d2;

  // Size and opacity over the life.
  const float u = w / f.life;
  const float sizeChange = (b.deathSize - b.birthSize) * u;
  const float size = (b.birthSize + sizeChange) * f.unit;
  float map = 0.0f;
  if (!OpacityMapValue(b.opacityMap, u, map)) return stats;
  const float fade = 1.0f - b.maxOpacity * map;
  if (!(fade <= 1.0f)) return stats;

  if (b.colourMap == 0) flags |= kFlagBatchColour;
  const PixFloat batchColour =
      sample(b.colourMap, TruncateToInt32(px), TruncateToInt32(py), fade, b.birthColour, b.deathColour, u);

  const double count = double(countFactor) * double(b.birthRate) * k;
  if (!(count >= 1.0)) return stats;
  const double spacing = k / count;
  stats.candidates = int64_t(std::ceil(count));

  const bool ownColour = (b.radiusX != 0.0f || b.radiusY != 0.0f) && (flags & kFlagBatchColour) == 0;
  double Dc = b.direction;
  detail::Motion m{};
  m.system = b.animationSystem;
  m.velocity = b.velocity, m.extra = b.extra, m.diagonal = f.diagonal, m.dsx = f.dsx;
  m.noise = noise, m.highQuality = hq;

  ParticleRec rec;
  rec.kind = b.particleKind;
  rec.size = size;
  rec.birthSize = b.birthSize, rec.sizeChange = sizeChange, rec.deathSize = b.deathSize;
  rec.sizeUnit = f.unit;
  rec.opacityShape = b.opacityShape, rec.lightStyle = b.lightStyle, rec.lightIntensity = b.lightIntensity;

  for (int64_t j = 0; double(j) < count; ++j) {
    if ((flags & kFlagSparse) != 0 && (gen.Next() & 0xCu) != 0xCu) continue;
    ++stats.kept;
    const float u1 = gen.Signed(), u2 = gen.Signed();
    if (u1 * u1 + u2 * u2 > 1.0f) continue;
    ++stats.inDisc;
    const double ox = double(u1 * b.radiusX), oy = double(u2 * b.radiusY);
    const uint32_t s1 = StepState(gen.state), s2 = StepState(s1), s3 = StepState(s2), s4 = StepState(s3);
    gen.state = s4;
    const uint32_t r5 = gen.Next(), r6 = gen.Next();
    const float sizeFactor = std::max(0.0001f, 0.75f + 4.0f * b.sizeRandomization * (float(r5) / 65536.0f - 0.25f));
    const double phase = double(r6) / 64.0;
    float rx = 0.0f, ry = 0.0f, rz = 0.0f;
    if ((flags & kFlag3D) != 0) {
      rx = float(gen.Next()) / 32767.0f * 360.0f - 180.0f;
      ry = float(gen.Next()) / 32767.0f * 360.0f - 180.0f;
      rz = float(gen.Next()) / 32767.0f * 360.0f - 180.0f;
    }

    // Born dt before the batch's nominal birth, on the emitter's path when it moved.
    const double dt = spacing * double(j);
    double bx, by;
    if (moved) {
      bx = ox + (px * (k - dt) + p1x * dt) / k;
      by = oy + (py * (k - dt) + p1y * dt) / k;
    } else {
      bx = ox + px, by = oy + py;
    }
    if (!detail::Finite(bx, by)) continue;

    PixFloat c = ownColour ? sample(b.colourMap, TruncateToInt32(bx), TruncateToInt32(by), fade, b.birthColour,
                                    b.deathColour, float(double(u) + dt / double(f.life)))
                           : batchColour;
    if (b.opacityMap == kOscillate) {
      c.alpha *= float(Sin512(Dc * 3.0 * double(u) + phase) * 0.5 + 0.5);
      if (c.alpha == 0.0f) continue;
    }
    if (turned) Dc = (double(b.direction) * (k - dt) + double(b.previousDirection) * dt) / k;
    const double A = double(DrawOf(s3)) / 64.0 + Dc;

    double Vx = 0.0, Vy = 0.0;
    if ((flags & kFlagJet) != 0) {
      if (hq) {
        const double q = 1.0 / k;
        Vx = (px * (k - dt) + p1x * (2.0 * dt - k) - p2x * dt) * q * q;
        Vy = (py * (k - dt) + p1y * (2.0 * dt - k) - p2y * dt) * q * q;
      } else {
        Vx = px - p1x, Vy = py - p1y;
      }
    }
    if (hq) {
      const double a1 = t1 + dt, a2 = t2 + dt;
      d1 = travel(a1), d2 = travel(a2);
      drop1 = gravity * a1 * d1, drop2 = gravity * a2 * d2;
    }
    if (!std::isfinite(d1) || !std::isfinite(d2)) continue;

    m.bx = bx, m.by = by, m.A = A, m.Dc = Dc, m.phase = phase;
    m.r1 = 2.0 * double(DrawOf(s1)) / 32767.0 - 1.0;
    m.r2 = 2.0 * double(DrawOf(s2)) / 32767.0 - 1.0;
    m.rr = std::sqrt(double(DrawOf(s4)) / 32768.0);
    m.Vx = Vx, m.Vy = Vy;
    double vx = 0.0, vy = 0.0;
    detail::Velocity(m, vx, vy);
    double x, y, tx, ty;
    if (!detail::Place(m, vx, vy, d1, drop1, x, y) || !detail::Place(m, vx, vy, d2, drop2, tx, ty)) continue;
    if (!detail::Finite(x, y) || !detail::Finite(tx, ty)) continue;

    rec.direction = float(Dc);
    rec.trailX = float(tx), rec.x = float(x), rec.trailY = float(ty), rec.y = float(y);
    rec.colour = c;
    rec.birthX = float(bx), rec.birthY = float(by);
    rec.sizeFactor = sizeFactor;
    rec.rotationX = rx, rec.rotationY = ry, rec.rotationZ = rz;
    rec.travelTime = float(d1);
    ++stats.emitted;
    emit(static_cast<const ParticleRec&>(rec));
  }
  return stats;
}

}  // namespace KRVDivadevoDorezidOZFilterNS
