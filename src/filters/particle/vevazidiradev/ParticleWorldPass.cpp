/*
 * Turns emission records into particles and sends the survivors to the drawing code. RenderBlock
 * takes one of two routes. Without shared lists, MakeRecord, CalcFrame, CalcParticle and Draw run
 * as one chain straight into the block. With them, the chain first ends in PWKeptRecord::Keep, and
 * later jobs restore the kept particles and draw them strip by strip. PWSharedLists::Draw has to
 * run between those two phases, because it sorts the kept particles into strips and switches the
 * phase flag that SharedBlock reads.
 */
#include "filters/particle/vevazidiradev/ParticleWorldPass.h"

#include <algorithm>
#include <cmath>

#include "filters/particle/vevazidiradev/ParticleWorldMotion.h"
#include "filters/particle/vevazidiradev/ParticleWorldParamIds.h"
#include "filters/particle/vevazidiradev/ParticleWorldVectors.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"
#include "image/PixelConvert.h"
#include "platform/math/Saturate.h"
#include "resample/area/AreaResample.h"

namespace ParticleWorldFilterNS {

namespace {

std::atomic<ParticleObserver> gObserver{nullptr};

constexpr PixFloat kTransparent{{0.0f, 0.0f, 0.0f, 0.0f}};

FX_D_Point Scaled(const FX_D_Point& a, double k) { return a * k; }

// Samples 0 to 255 of the curve at 255 × x, the nearest end outside.
float CurveAt(const GraphData& curve, double x) {
  // Truncates without blending neighbours: x = 0.5 gives 127.5 and reads sample 127, and x = 1
  // reads sample 255.
  const int32_t i = TruncateToInt32(255.0 * x);
  return curve.mData[std::clamp(i, int32_t(0), int32_t(255))];
}

// The system entries use bits 1, 2, 8 and 16, the object entries 4, 0x80, 0x100 and 0x200. They do
// not overlap, so MakeRecord can OR both into one word and test either kind there.
constexpr int32_t kSystemFlags[15] = {0, 2, 2, 0, 8, 10, 10, 10, 26, 0, 1, 1, 0, 2, 2};
constexpr int32_t kObjectFlags[23] = {0x200, 0x200, 0x100, 0,     0x100, 0x100, 0x100, 0x100, 0,     0x100, 0x100, 0x180,
                                      0x180, 0x180, 0x180, 0x180, 0x180, 0,     0x104, 0x104, 0x104, 0x104, 0x104};

}  // namespace

// An item outside the table gets no flags, so a damaged index reads nothing out of bounds.
int32_t SystemFlags(int32_t system) { return system >= 0 && system < 15 ? kSystemFlags[system] : 0; }
int32_t ObjectFlags(int32_t kind) { return kind >= 0 && kind < 23 ? kObjectFlags[kind] : 0; }

int32_t MotionSampleCount(double distance, int32_t samples) {
  // With 16 samples asked, a 20 pixel streak gets 16 and a 4 pixel one trunc(20 / 2) = 10. The
  // minimum of 3 applies to the short branch alone: 2 samples over 5 pixels stay 2, but over 1
  // pixel become 3.
  if (double(samples) <= distance) return samples;
  return std::max(TruncateToInt32((distance + double(samples)) / 2.0), int32_t(3));
}

double MotionSampleWeight(int32_t k, int32_t n) {
  // For n = 4 the weights at k = 0 to 3 are 0.1, 0.225, 0.35 and 0.225. n must not be zero.
  const double g = double(k) / double(n);
  return 0.1 + 0.5 * (g <= 0.5 ? g : 1.0 - g);
}

void SetParticleObserver(ParticleObserver observer) { gObserver.store(observer); }

PWRasterInfo RasterOf(const PixWorld& image) {
  PWRasterInfo r;
  const char* base = static_cast<const char*>(image.GetBaseAddress());
  // An image without pixels leaves firstRow null, which FX_BirthAndDeath tests before it reads a
  // row.
  if (base == nullptr || image.GetWidth() <= 0 || image.GetHeight() <= 0) return r;
  r.width = int32_t(image.GetWidth());
  r.height = int32_t(image.GetHeight());
  r.lastRow = r.height - 1;
  const int64_t rowBytes = image.GetRowBytes();
  // Line(0) is the top row whichever way the image is stored.
  r.firstRow = reinterpret_cast<const char*>(image.Line(0).pixels);
  r.rowStep = image.IsBottomUp() ? -rowBytes : rowBytes;
  return r;
}

int32_t MirroredIndex(int64_t at, int32_t size) {
  const int64_t period = int64_t(size) - 1;
  if (period <= 0) return 0;
  // With size 5 the period is 4. Index 5 gives q = 1, r = 1 and lands on 3; index -1 becomes q =
  // -1, r = 3 after the floor step and lands on 1. The edge pixel is not repeated. Size 1 has
  // returned above, before a division by zero.
  int64_t q = at / period, r = at - q * period;
  if (r < 0) {  // floor division
    r += period;
    --q;
  }
  return int32_t((q & 1) == 0 ? r : period - r);
}

PixFloat FX_BirthAndDeath(int32_t colorMap, const FX_D_Point& point, const PWRasterInfo& source, float opacity,
                          const PixFloat& birthIn, const PixFloat& deathIn, float life) {
  PixFloat birth = birthIn, death = deathIn;
  if (colorMap != 0) {
    PixFloat sample = kTransparent;
    if (source.firstRow != nullptr) {
      const double W = source.width, H = source.height;
      // The origin is the middle of the layer and both axes are measured in layer widths. In a 100
      // × 50 layer the point (0.25, 0.25) gives X = 75 and Y = 25 + 25 = 50, one row past the end,
      // which mirrors to row 48.
      const int64_t X = TruncateToInt32((point.x + 0.5) * W);
      const int64_t Y = TruncateToInt32(W * point.y + std::floor(H / 2.0));
      const int32_t column = MirroredIndex(X, source.width), row = MirroredIndex(Y, source.height);
      const Pix* line = reinterpret_cast<const Pix*>(source.firstRow + int64_t(row) * source.rowStep);
      sample = PixelConvert::Pixel<PixFloat>(line[column]);
    }
    if (colorMap == 1 || colorMap == 3) birth = sample;
    if (colorMap == 2 || colorMap == 3) death = sample;
  }
  // One fully transparent end hides the particle for its whole life instead of fading it. This
  // also covers a transparent or absent source pixel, and CalcFrame drops particles whose alpha is
  // 0.
  if (birth.alpha == 0.0f || death.alpha == 0.0f) return kTransparent;
  PixFloat c;
  if (life <= 0.0f) {
    c = birth;
  } else if (life > 1.0f) {
    c = death;
  } else {
    const float k = 1.0f - life;
    c = PixFloat{{birth.alpha * k + death.alpha * life, birth.red * k + death.red * life,
                  birth.green * k + death.green * life, birth.blue * k + death.blue * life}};
  }
  c.alpha *= opacity;
  return c;
}

PixFloat PPIntColG(const PixFloat (&colors)[5], double x) {
  // Written as a negated test so that a NaN takes the first colour instead of reaching the index
  // below.
  if (!(x > 0.0)) return colors[0];
  if (x >= 1.0) return colors[4];
  const float y = float(4.0 * x);
  // x = 0.6 gives y = 2.4, so k = 2 and t = 0.4. An x just under 1 can round to y = 4 as a float;
  // the limit of 3 then keeps k + 1 inside the five colours and t = 1 selects the last one.
  const int k = std::min(int(std::floor(y)), 3);
  const float t = y - float(k);
  const PixFloat& a = colors[k];
  const PixFloat& b = colors[k + 1];
  if (t < 0.0f) return a;
  if (t > 1.0f) return PixFloat{{a.alpha, b.red, b.green, b.blue}};
  const float s = 1.0f - t;
  return PixFloat{{a.alpha, a.red * s + b.red * t, a.green * s + b.green * t, a.blue * s + b.blue * t}};
}

FX_3D_Matrix SetPolyRot(const RasterParticle& p, double t) {
  constexpr double kDeg = 0.017453292519943295;
  // The angle is distribution × random angle × t / 45, in degrees before kDeg: distribution 1, a
  // random angle of 90 and t = 22.5 turn the shape by 45 degrees.
  const double ax = p.rotDistribution.x * p.randomRot.x * (t / 45.0) * kDeg;
  const double ay = p.rotDistribution.y * p.randomRot.y * (t / 45.0) * kDeg;
  const double az = p.rotDistribution.z * p.randomRot.z * (t / 45.0) * kDeg;
  const double ca = std::cos(ax), sa = std::sin(ax), cb = std::cos(ay), sb = std::sin(ay), cc = std::cos(az),
               sc = std::sin(az);
  const double R[3][3] = {{cb * cc, cb * sc, -sb},
                          {sa * sb * cc - ca * sc, sa * sb * sc + ca * cc, sa * cb},
                          {ca * sb * cc + sa * sc, ca * sb * sc - sa * cc, ca * cb}};
  CamTransfer none;
  const CamTransfer& k = p.camera != nullptr && p.camera->now != nullptr ? *p.camera->now : none;
  const double C[3][3] = {{k.c3, k.c4, k.c5}, {k.c6, k.c7, k.c8}, {k.c9, k.c10, k.c11}};
  double M[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) M[i][j] = R[i][0] * C[0][j] + R[i][1] * C[1][j] + R[i][2] * C[2][j];
  return FX_3D_Matrix{M[0][0], M[0][1], M[0][2], M[1][0], M[1][1], M[1][2], M[2][0], M[2][1], M[2][2]};
}

ParticleWorldPass::ParticleWorldPass(Host* host, const PixWorld& source, const PixWorld& dest,
                                     const ParticleWorldParams& params, int)
    : BaseGenericXYPass(&source, &dest, host), mParams(&params) {
  // Stays null outside high quality, so code that uses it must depend on that mode.
  if (params.mHighQuality != 0) mResample = std::make_unique<AreaResample>(host, *mSource, true);
  mRaster = RasterOf(*mSource);
  mAccessor = std::make_unique<PixWorldAccessor>(*mSource);
  // The same for every block, so it is set once here, before the blocks run.
  const float w = float(mRaster.width), h = float(mRaster.height), d = std::sqrt(w * w + h * h);
  // Ratio of the downsampled diagonal to the source's own: 400 × 300 with both factors 2 gives 250
  // / 500 = 0.5. An empty source keeps the default of 1 and avoids dividing by zero.
  if (d > 0.0f)
    mResolutionScale = std::sqrt(w * w / (params.mDownsampleX * params.mDownsampleX) +
                                 h * h / (params.mDownsampleY * params.mDownsampleY)) / d;
}

ParticleWorldPass::~ParticleWorldPass() = default;

bool ParticleWorldPass::RecordClock(double& frameScale, double& shutterSpan) const {
  const ParticleWorldParams& P = *mParams;
  if (P.mTimeStep == 0) return false;
  const double fps = double(P.mTimeScale) / double(P.mTimeStep);
  if (fps == 0.0) return false;
  // Converts record steps to thirtieths of a second, the unit of particle age. At 24 frames a
  // second the scale is 1.25, so a record 4 steps back has age 5. A zero time step or time scale
  // returns false earlier, and no record is made.
  frameScale = 30.0 / fps;
  shutterSpan = double(P.mShutter) * 1.41;
  return true;
}

int64_t ParticleWorldPass::RecordSlots() const {
  const ParticleWorldParams& P = *mParams;
  int64_t slots = 0;
  // Slots count from 0 while i starts at mStartIndex, so the two differ by that offset. Longevity
  // 2.5 gives three slots from start 0 and four from start -1, provided that many emissions exist.
  for (int64_t i = P.mStartIndex; double(i) < double(P.mLongevityFrames) && slots < P.mEmissionCount; ++i) ++slots;
  return slots;
}

// From and Into must cover the same fields. If drawing comes to read another value that differs
// between particles, it has to be added to the struct and to both functions, or all kept particles
// of a record would draw with the value of its first one, which base holds.
void PWKeptParticle::From(const RasterParticle& p) {
  pos = p.pos, prevPos = p.prevPos, birthPos = p.birthPos, randomRot = p.randomRot;
  sizeFactor = p.sizeFactor, extraAngle = p.extraAngle, age = p.age, agePrev = p.agePrev;
  color = p.color;
}

void PWKeptParticle::Into(RasterParticle& p) const {
  p.pos = pos, p.prevPos = prevPos, p.birthPos = birthPos, p.randomRot = randomRot;
  p.sizeFactor = sizeFactor, p.extraAngle = extraAngle, p.age = age, p.agePrev = agePrev;
  p.color = color;
}

void PWKeptRecord::Keep(const RasterParticle& p) {
  if (particles.empty()) base = p;
  // Minus infinity for both ends makes PWSharedLists::Draw place the particle in no strip, while
  // it stays in the list for the observer. Minus to plus infinity means no known limit, and one
  // such particle puts the whole record into each strip.
  double t = -HUGE_VAL, b = -HUGE_VAL;
  if (!ParticleWorldPass::RowsReached(p, t, b)) t = b = -HUGE_VAL;  // drawn nowhere
  if (t == -HUGE_VAL && b == HUGE_VAL) everyRow = true;
  particles.emplace_back().From(p);
  top.push_back(t);
  bottom.push_back(b);
}

void PWSharedLists::Draw(int32_t rows, int32_t jobs) {
  height = std::max(rows, 0);
  // With 1080 rows and 4 jobs, 32 strips are wanted, so stripRows is 34: 31 full strips and a last
  // one of 26 rows.
  const int64_t wanted = int64_t(std::max(jobs, 1)) * 8;
  stripRows = int32_t(std::max<int64_t>((int64_t(height) + wanted - 1) / wanted, 8));
  const int64_t strips = (int64_t(height) + stripRows - 1) / stripRows;
  // A strip costs about a setup per particle that meets it and a step per row it meets there.
  // The entries are counted first, then placed, strip by strip in record and particle order.
  std::vector<double> cost(size_t(strips), 0.0);
  std::vector<size_t> count(size_t(strips) + 1, 0);
  auto visit = [&](auto&& add) {
    for (size_t r = 0; r < records.size(); ++r) {
      const PWKeptRecord& record = records[r];
      if (record.particles.empty()) continue;
      if (record.everyRow) {
        for (int64_t k = 0; k < strips; ++k) add(k, r, -1, double(record.particles.size()));
        continue;
      }
      for (size_t i = 0; i < record.particles.size(); ++i) {
        // Limiting the rows to the image comes before the integer casts, so infinite ends cannot
        // reach them. The negated test below also skips a NaN.
        const double t = std::max(record.top[i], 0.0), b = std::min(record.bottom[i], double(height) - 1.0);
        if (!(t <= b)) continue;
        const int64_t first = int64_t(t) / stripRows, last = std::min(int64_t(b) / stripRows, strips - 1);
        for (int64_t k = first; k <= last; ++k) {
          // With strips of 34 rows, a particle on rows 30 to 40 costs 1 + 3 = 4 in strip 0 and 1 +
          // 6 = 7 in strip 1.
          const double lo = std::max(t, double(k * stripRows)), hi = std::min(b, double((k + 1) * stripRows - 1));
          add(k, r, int64_t(i), 1.0 + (hi - lo));
        }
      }
    }
  };
  visit([&](int64_t k, size_t, int64_t, double c) {
    ++count[size_t(k) + 1];
    cost[size_t(k)] += c;
  });
  // Counts sit one place up, so the running sum turns them into start positions: 2, 0 and 3
  // entries give 0, 2, 2, 5. entryStart is copied before the second visit because that visit uses
  // count as its write cursors. Both visits must yield the same entries.
  for (int64_t k = 0; k < strips; ++k) count[size_t(k) + 1] += count[size_t(k)];
  entryStart = count;
  entries.resize(count[size_t(strips)]);
  visit([&](int64_t k, size_t r, int64_t i, double) { entries[count[size_t(k)]++] = Entry{int32_t(r), int32_t(i)}; });
  order.resize(size_t(strips));
  for (int64_t k = 0; k < strips; ++k) order[size_t(k)] = int32_t(k);
  // Starting the costly strips early keeps one of them from being left to a single job at the end
  // while the others sit idle.
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return cost[size_t(a)] > cost[size_t(b)]; });
  nextStrip.store(0, std::memory_order_relaxed);
  // A plain flag, not an atomic, and the relaxed counters hand out indices without publishing the
  // lists. The making jobs must therefore have finished before this function runs, and the drawing
  // jobs must start after it.
  drawing = true;
}

double ParticleWorldPass::CandidateBound(int64_t slot) const {
  const ParticleWorldParams& P = *mParams;
  double frameScale, shutterSpan;
  if (slot < 0 || slot >= P.mEmissionCount || !RecordClock(frameScale, shutterSpan)) return 0.0;
  const PWEmissionRec& e = P.mEmissions[size_t(slot)];
  if (e.skip != 0 || !(e.birthRate > 0.0f)) return 0.0;
  // An upper bound because it applies the downsample factor whatever the flags say and leaves out
  // the one-eighth factor of sparse kinds. A stored rate of 256 at downsample 2 and 24 frames a
  // second gives 256 × 2 × 1.25 = 640.
  const double bound = std::min(double(e.birthRate), 10000.0 * 256.0) * std::max(1.0, double(P.mDownsampleX)) *
                       std::fabs(frameScale);
  return std::isfinite(bound) ? std::ceil(bound) : 1e300;
}

void ParticleWorldPass::SharedBlock(const ShortRect& rect) {
  PWSharedLists& shared = *mShared;
  if (!shared.drawing) {
    const int64_t records = int64_t(shared.records.size());
    // The shared counter gives a record to one job alone, so its list is filled without a lock.
    // The records vector must not be resized while these jobs run.
    for (int64_t k = shared.nextRecord.fetch_add(1, std::memory_order_relaxed); k < records;
         k = shared.nextRecord.fetch_add(1, std::memory_order_relaxed)) {
      if (mHost != nullptr && mHost->ProgressReport(0, 0, true)) return;
      RasterParticle p = *mParams->mTemplate;
      MakeRecord(shared.firstSlot + k, rect, p, &shared.records[size_t(k)]);
    }
    return;
  }
  // A watching test is told every particle in each job's own block, as the blocks that make
  // their own are.
  if (gObserver.load() != nullptr) {
    for (const PWKeptRecord& record : shared.records) {
      if (mHost != nullptr && mHost->ProgressReport(0, 0, true)) return;
      RasterParticle p = record.base;
      for (const PWKeptParticle& kept : record.particles) {
        kept.Into(p);
        Draw(rect, p);
      }
    }
    return;
  }
  shared.TakeStrips([&](int32_t k, int32_t top, int32_t bottom) {
    if (mHost != nullptr && mHost->ProgressReport(0, 0, true)) return false;
    // A strip is drawn by a single job and takes its left and right from that job's block, so the
    // blocks of this phase need to span the full width.
    ShortRect strip = rect;
    strip.top = int16_t(top);
    strip.bottom = int16_t(bottom);
    RasterParticle p;
    int32_t current = -1;
    for (size_t n = shared.entryStart[size_t(k)]; n < shared.entryStart[size_t(k) + 1]; ++n) {
      const PWSharedLists::Entry& e = shared.entries[n];
      const PWKeptRecord& record = shared.records[size_t(e.record)];
      // Entries are in record order, so the large base is copied once per run of a record's
      // entries, and Into then replaces the values that differ.
      if (e.record != current) {
        p = record.base;
        current = e.record;
      }
      if (e.index >= 0) {
        record.particles[size_t(e.index)].Into(p);
        Draw(strip, p);
        continue;
      }
      for (const PWKeptParticle& kept : record.particles) {
        kept.Into(p);
        Draw(strip, p);
      }
    }
    return true;
  });
}

void ParticleWorldPass::RenderBlock(ShortRect& rect, int32_t) {
  if (mShared != nullptr) {
    SharedBlock(rect);
    return;
  }
  // One working particle serves the whole walk. A field that MakeRecord or CalcFrame sets under
  // certain flags alone keeps what an earlier record left there when those flags are off.
  RasterParticle p = *mParams->mTemplate;
  const int64_t slots = RecordSlots();
  for (int64_t slot = 0; slot < slots; ++slot) {
    if (mHost != nullptr && mHost->ProgressReport(0, 0, true)) return;
    MakeRecord(slot, rect, p, nullptr);
  }
}

void ParticleWorldPass::MakeRecord(int64_t slot, const ShortRect& rect, RasterParticle& p,
                                   PWKeptRecord* keep) {
  const ParticleWorldParams& P = *mParams;
  const PWOptionsData& o = *P.mOptions;
  double frameScale, shutterSpan;
  if (!RecordClock(frameScale, shutterSpan)) return;
  const float w = float(mRaster.width), h = float(mRaster.height);
  const float d = std::sqrt(w * w + h * h);
  const double sizeScale = d / 30.0f;
  const bool high = P.mHighQuality != 0;
  const int64_t i = slot + P.mStartIndex;
  const PWEmissionRec& e = P.mEmissions[size_t(slot)];
  if (e.skip != 0) return;
  // The moment this record was emitted: time 10000, step 1000, i = 3 and fraction 0.5 give 6500.
  // Moments before zero are skipped, with one step of leeway when the start index is not 0.
  const double t = std::trunc(double(P.mSimTime) - double(P.mTimeStep) * (double(i) + P.mFrameFraction));
  if (P.mStartIndex == 0 ? t < 0.0 : t < -double(P.mTimeStep)) return;
  if (e.birthRate == 0.0f) return;
  p.radius = e.radius;
  p.producer = e.producer;
  p.producerPrev = e.producerPrev;
  p.animSystem = e.animSystem;
  p.objectKind = e.objectKind;
  p.extra = e.extra;
  p.gravity = e.gravity;
  p.velocityNow = e.velocity;
  p.extraAngleNow = e.extraAngle;
  p.maxOpacity = e.maxOpacity;
  p.birthColor = e.birthColor;
  p.deathColor = e.deathColor;
  p.colorMap = e.colorMap;
  p.floor = e.floor;
  p.sizeRandomization = e.sizeRandomization;
  p.useCustomColors = e.useCustomColors;
  std::copy(std::begin(e.customColors), std::end(e.customColors), std::begin(p.customColors));
  int32_t flags = SystemFlags(e.animSystem) | ObjectFlags(e.objectKind);
  // Kinds with the ice flag use floor physics for the ice floor alone; the others use it unless
  // the floor is ignored. CalcParticle still runs CutCheck when it is skipped.
  p.skipFloorPhysics = (flags & kFlagIceOnly) != 0 ? o.floorInteraction != kFloorIce : o.floorInteraction == kFloorIgnored;
  double factor = (flags & kFlagPixel) != 0 ? double(P.mDownsampleX) : 1.0;
  if ((flags & kFlagSparse) != 0) factor *= 0.125;
  if (high) {
    if ((flags & kFlagProducerMotion) != 0) p.producerPrev2 = e.producerPrev2;
    if ((flags & kFlagExtraAngleAcross) != 0) {
      p.extraAnglePrev = e.extraAnglePrev;
      p.extraAngleAnimated = e.extraAnglePrev != e.extraAngle ? 1 : 0;
    } else {
      p.extraAngleAnimated = 0;
    }
    p.velocityPrev = e.velocityPrev;
  }
  const double a = double(i) + P.mFrameFraction;
  double age = frameScale * a;
  // Holds back movement but not ageing: with longevity 60 and delay 0.25, age 20 becomes 5 and age
  // 10 becomes 0. lifeFraction comes from the undelayed a, so size, colour and opacity keep
  // advancing.
  if (o.delayParticleRelease > 0.0f) {
    age -= double(P.mLongevityFrames) * o.delayParticleRelease;
    if (age <= 0.0) age = 0.0;
  }
  const double agePrev = age - shutterSpan > 0.0 ? age - shutterSpan : 0.0;
  p.ageBase = p.age = age;
  p.agePrev = agePrev;
  double g = e.gravity;
  if ((flags & kFlagRising) != 0) g = -g;
  p.gravity = g;
  p.gravityNow = Scaled(o.gravityDirection, age * age * g);
  p.gravityPrev = Scaled(o.gravityDirection, agePrev * agePrev * g);
  const double lifeFraction = a / double(P.mLongevityFrames);
  const double size = e.birthSize + (e.deathSize - e.birthSize) * lifeFraction;
  const float opacity = CurveAt(o.opacityCurve, lifeFraction);
  // Outside high quality the particles of a record share emissionColor, which saves a colour
  // lookup for each.
  if (!high) flags |= kFlagNoOwnColour;
  p.emissionColor = FX_BirthAndDeath(p.colorMap, p.producer, mRaster, opacity * e.maxOpacity, p.birthColor,
                                     p.deathColor, float(lifeFraction));
  if (p.useCustomColors != 0) {
    // The custom colours replace red, green and blue; the alpha kept here already includes the
    // opacity curve and the maximum opacity.
    const float alpha = p.emissionColor.alpha;
    p.emissionColor = PPIntColG(p.customColors, lifeFraction);
    p.emissionColor.alpha = alpha;
  }
  p.maxSizePixels = std::max(e.deathSize, e.birthSize) * sizeScale;
  p.sizePixels = double(float(size * sizeScale));
  p.size = size;
  p.rotates = (flags & kFlagRotates) != 0 ? 1 : 0;
  // A damaged birth rate counts no more than its valid range allows.
  const double count = std::min(double(e.birthRate), 10000.0 * 256.0) * factor * frameScale;
  // Also rejects a NaN and a negative count. A stored rate of 256 at 24 frames a second gives 320
  // candidates, or 40 for a sparse kind.
  if (!(count >= 1.0)) return;
  p.particleCount = count;
  // Gives an emission the same seed in successive frames, so its particles persist instead of
  // flickering. At aligned time 5000 with step 1000, i = 2 gives 3000; a frame later 6000 and i =
  // 3 give 3000 again. The unsigned arithmetic wraps on overflow.
  p.emissionSeed = uint32_t(P.mAlignedSimTime) - uint32_t(i) * uint32_t(P.mTimeStep) + uint32_t(P.mRandomSeed);
  p.lifeFraction = lifeFraction;
  p.flags = flags;
  p.shutterSpan = shutterSpan;
  p.velocity = p.velocityNow;
  p.extraAngle = p.extraAngleNow;
  CalcFrame(rect, p, keep);
}

void ParticleWorldPass::CalcFrame(const ShortRect& rect, RasterParticle& p, PWKeptRecord* keep) {
  if (!(p.particleCount > 0.0)) return;
  const ParticleWorldParams& P = *mParams;
  const PWOptionsData& o = *P.mOptions;
  const bool high = P.mHighQuality != 0;
  PWRandom random{p.emissionSeed};
  const int64_t count = int64_t(std::ceil(p.particleCount));
  for (int64_t n = 0; n < count && double(n) < p.particleCount; ++n) {
    if ((p.flags & kFlagSparse) != 0) {
      random.Next();
      // Passes one of the four patterns of these two bits, on top of the one-eighth count set in
      // MakeRecord.
      if (((random.state >> 16) & 0xC) != 0xC) continue;
    }
    // The order and number of draws fix all later values of the record, so adding, removing or
    // swapping one changes the particles after it. Declarators are evaluated left to right, which
    // keeps x, y, z in order.
    const double x = random.Signed(), y = random.Signed(), z = random.Signed();
    // Candidates outside the unit ball are dropped, not redrawn, so a record can yield fewer
    // particles than particleCount. For example, (0.9, 0.5, 0.1) has a squared length of 1.07 and
    // is skipped.
    if (x * x + y * y + z * z > 1.0) continue;
    p.unitDir = FX_D_Point{x, y, z};
    const double sx = random.Signed(), sy = random.Signed(), sz = random.Signed();
    p.randomSpread = FX_D_Point{sx, sy, sz};
    p.random01 = random.Unsigned();
    // A draw of 32768 with randomization 0.5 gives 0.75 + 0.25 × 4 × 0.5 = 1.25. A draw of 0 with
    // randomization 1 would give -0.25, which the lower limit turns into 0.0001 so that the size
    // stays positive.
    p.sizeFactor = std::max(0.0001, 0.75 + (double(random.Next()) / 65536.0 - 0.25) * 4.0 * p.sizeRandomization);
    p.randomAngle = random.Signed() * 180.0;
    if ((p.flags & kFlagRotates) != 0) {
      const double rx = random.Signed() * 180.0, ry = random.Signed() * 180.0, rz = random.Signed() * 180.0;
      p.randomRot = FX_D_Point{rx, ry, rz};
    }
    // Spreads the record over one step: four particles get m = 0, 0.25, 0.5 and 0.75. In high
    // quality their birth points run from the producer's position back towards the previous one,
    // so a moving producer leaves a continuous trail.
    const double m = double(n) / p.particleCount, mr = 1.0 - m;
    const FX_D_Point birth =
        high ? FX_D_Point{p.producer.x * mr + p.producerPrev.x * m, p.producer.y * mr + p.producerPrev.y * m,
                          p.producer.z * mr + p.producerPrev.z * m}
             : p.producer;
    p.birthPos = FX_D_Point{birth.x + p.unitDir.x * p.radius.x, birth.y + p.unitDir.y * p.radius.y,
                            birth.z + p.unitDir.z * p.radius.z};
    PixFloat colour;
    if ((p.flags & kFlagNoOwnColour) != 0) {
      colour = p.emissionColor;
    } else {
      const double L = m / p.longevityFrames + p.lifeFraction;
      // Comes after this particle's random draws, so dropping it does not shift the sequence for
      // the next one.
      if (!(L > 0.0 && L < 1.0)) continue;
      float opacity;
      if (p.subFrameMode != 0) {
        const double at = 255.0 * L;
        // Stopping at 254 leaves room for sample k + 1. L = 0.5 gives 127.5 and averages samples
        // 127 and 128.
        const int32_t k = std::clamp(TruncateToInt32(at), int32_t(0), int32_t(254));
        const float f = float(at - double(k));
        opacity = o.opacityCurve.mData[k] * (1.0f - f) + o.opacityCurve.mData[k + 1] * f;
      } else {
        opacity = CurveAt(o.opacityCurve, L);
      }
      opacity *= float(p.maxOpacity);
      colour = FX_BirthAndDeath(p.colorMap, p.birthPos, mRaster, opacity, p.birthColor, p.deathColor, float(L));
      if (p.useCustomColors != 0) {
        const PixFloat custom = PPIntColG(p.customColors, L);
        colour.red = custom.red;
        colour.green = custom.green;
        colour.blue = custom.blue;
      }
    }
    if (colour.alpha == 0.0f) continue;
    if (p.extraAngleAnimated != 0) p.extraAngle = mr * p.extraAngleNow + m * p.extraAnglePrev;
    if ((p.flags & kFlagProducerMotion) != 0) {
      if (high) {
        FX_D_Point motion{(p.producer.x - p.producerPrev.x) * mr + (p.producerPrev.x - p.producerPrev2.x) * m,
                          (p.producer.y - p.producerPrev.y) * mr + (p.producerPrev.y - p.producerPrev2.y) * m,
                          (p.producer.z - p.producerPrev.z) * mr + (p.producerPrev.z - p.producerPrev2.z) * m};
        if (p.frameScaleSq != 0.0) motion = Scaled(motion, 1.0 / p.frameScaleSq);
        p.producerMotion = motion;
      } else {
        p.producerMotion = FX_D_Point{p.producer.x - p.producerPrev.x, p.producer.y - p.producerPrev.y,
                                      p.producer.z - p.producerPrev.z};
      }
    }
    if (high) {
      // Adds to ageBase because age is overwritten for each particle and would otherwise grow
      // along the record. The gravity offsets and velocity are redone here to match the new age.
      p.age = m + p.ageBase;
      p.agePrev = p.age - p.shutterSpan > 0.0 ? p.age - p.shutterSpan : 0.0;
      p.gravityNow = Scaled(o.gravityDirection, p.age * p.age * p.gravity);
      p.gravityPrev = Scaled(o.gravityDirection, p.agePrev * p.agePrev * p.gravity);
      p.velocity = mr * p.velocityNow + m * p.velocityPrev;
    }
    p.color = colour;
    p.randomState = random.state;
    CalcParticle(rect, p, keep);
  }
}

int ParticleWorldPass::CalcParticle(const ShortRect& rect, RasterParticle& p, PWKeptRecord* keep) {
  const PWOptionsData& o = *mParams->mOptions;
  if (!CalcAnimation(p)) return 0;
  if (p.skipFloorPhysics != 0) {
    if (CutCheck(p, o)) return 0;
  } else if (!CalcPostAnimation(p, o)) {
    return 0;
  }
  // Keeping comes after the cuts, so the lists hold survivors alone. The observer is not told here
  // but when a kept particle is drawn.
  if (keep != nullptr) {
    keep->Keep(p);
    return 1;
  }
  Draw(rect, p);
  return 1;
}

void ParticleWorldPass::Draw(const ShortRect& rect, const RasterParticle& p) {
  // Loads the pointer once, so the null test and the call use the same value even if another
  // thread changes the observer in between.
  if (const ParticleObserver observe = gObserver.load()) observe(p, rect);
  DrawParticle(rect, p);
}

}  // namespace ParticleWorldFilterNS
