/*
 * Grows hair strands from the source's pixels and lays their segments on the destination as
 * feathered or one-pixel lines. The constructor derives the strand model and the cull limits, then
 * GrowOnce fills the shared lists of strands and shaded segments. After that RenderBlock only
 * reads those lists through DrawGrown, or grows the grid itself when mGrown is still false. Both
 * ways cull with Kept, shade with ShadeLevels and use the same two line drawers, in the same
 * strand order, because later segments are laid over earlier ones. mStopped is shared by all
 * blocks and groups, so one host request to stop ends them all.
 */
#include "filters/particle/hair/HairPass.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "draw/raster/DrawTypes.h"
#include "draw/raster/StepWalk.h"
#include "filters/particle/ballaction/BallShading.h"
#include "host/Host.h"
#include "image/queue/BankQueue.h"
#include "lighting/AELights.h"
#include "lighting/KRVLight.h"
#include "pixelops/maputil/RowJobs.h"

namespace HairFilterNS {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Added to the right and bottom limits, which exclude equality, so that an end exactly on the
// limit still counts: 100 passes against 100.0001.
constexpr float kCullMargin = 0.0001f;
// Segments grown between two questions to the host whether to stop, besides every 16th row.
constexpr int64_t kSegmentsPerPoll = int64_t(1) << 16;
// The most kept segments a frame holds once for all its blocks (48 bytes each).
std::atomic<size_t> sMostGrownSegments{HairPass::kMostGrownSegments};

// n / d rounded to the nearest integer, d > 0.
[[maybe_unused]] int64_t RoundedDivide(int64_t n, int64_t d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }

// The three composite cases of the anti-aliased drawer; alpha is the coverage times the
// colour's alpha, in the build's channel units.
inline void Composite(Pix& q, const PixFloat& p, float alpha) {
#if defined(KRV_BUILD_FLOAT)
  // Full coverage or an empty destination pixel takes the new colour as it is. Nothing of an empty
  // pixel's colour may show, and the last case would blend it for no gain.
  if (alpha == 1.0f || q.alpha == 0.0f) {
    q = Pix{{alpha, p.red, p.green, p.blue}};
  } else if (q.alpha == 1.0f) {
    // An opaque pixel stays opaque, so only the colours move towards the new one and no division
    // is needed.
    q.red += (p.red - q.red) * alpha;
    q.green += (p.green - q.green) * alpha;
    q.blue += (p.blue - q.blue) * alpha;
  } else {
    // Colours are not multiplied by alpha, so each is weighted by its share of the result. Alpha
    // 0.5 over 0.5 gives k = 0.25 and a = 0.75, and the new colour counts for two thirds.
    const float k = (1.0f - alpha) * q.alpha;
    const float a = alpha + k;
    q.red = (k * q.red + alpha * p.red) / a;
    q.green = (k * q.green + alpha * p.green) / a;
    q.blue = (k * q.blue + alpha * p.blue) / a;
    q.alpha = a;
  }
#else
  // The coverage in 1/65536 of white and the colour in 1/256 of a level, so that only each
  // result is rounded to a level.
  using C = BuildTraits::Channel;
  constexpr int64_t W = kBuildWhiteLevel;
  constexpr int64_t kOne = int64_t(1) << 16;
  const int64_t a = int64_t(alpha + 0.5f);
  // With W = 255, an alpha of 127.5 becomes 32768, exactly half, where the whole-level value a
  // would be 128. The limit keeps kOne - af from going negative below.
  const int64_t af = std::min(int64_t(alpha * (float(kOne) / float(W)) + 0.5f), kOne);
  // Coverage that rounds to nothing leaves the pixel alone. It also guarantees that sum is above
  // zero in the last case, where it divides.
  if (af <= 0) return;
  auto fine = [](float v) { return int64_t(std::clamp(v, 0.0f, float(W)) * 256.0f + 0.5f); };
  const int64_t pr = fine(p.red), pg = fine(p.green), pb = fine(p.blue);
  if (a >= W || q.alpha == 0) {
    q = Pix{{C(std::clamp<int64_t>(a, 0, W)), C((pr + 128) >> 8), C((pg + 128) >> 8), C((pb + 128) >> 8)}};
  } else if (q.alpha == W) {
    // The difference is signed, hence a division that rounds alike on both sides of zero. From 100
    // towards 200 at af = 32768 the step is 50, giving 150.
    q.red = C(q.red + RoundedDivide((pr - 256 * int64_t(q.red)) * af, kOne * 256));
    q.green = C(q.green + RoundedDivide((pg - 256 * int64_t(q.green)) * af, kOne * 256));
    q.blue = C(q.blue + RoundedDivide((pb - 256 * int64_t(q.blue)) * af, kOne * 256));
  } else {
    // k = (1 − α) · Q.alpha and the new alpha α + k, both in levels × 65536.
    const int64_t k = (kOne - af) * int64_t(q.alpha);
    // With W = 255, af = 32768 and an old alpha of 128, k is 4194304 and sum 12550144, which is
    // 191.5 levels and is stored as 192. The factor 256 on k below brings the old channel to the
    // same fine units as pr, pg and pb.
    const int64_t sum = af * W + k;
    q.red = C(RoundedDivide(256 * k * q.red + af * W * pr, 256 * sum));
    q.green = C(RoundedDivide(256 * k * q.green + af * W * pg, 256 * sum));
    q.blue = C(RoundedDivide(256 * k * q.blue + af * W * pb, 256 * sum));
    q.alpha = C(std::min(RoundedDivide(sum, kOne), W));
  }
#endif
}

// The built-in light of a pass's job, when the current model lights with it.
std::optional<KRVLight> BuiltInLight(const HairSettings& s) {
  std::optional<KRVLight> light;
  // Legacy shading and host lights take precedence, and then the callers hold no light and take no
  // noise steps. Each group or block builds its own light, since seeding and noise steps change
  // its state.
  if (!s.mLegacy && s.mHostLights == nullptr && s.mLightParams != nullptr && s.mLightParams->mLightOn)
    light.emplace(*s.mLightParams);
  return light;
}

// Whether a segment's box meets a block's, grown by the drawer's reach.
bool Meets(double x1, double y1, double x2, double y2, double left, double right, double top, double bottom) {
  // The right and bottom edges are exclusive. Only boxes are compared, so a slanting segment can
  // pass without touching the block; the drawers' own clipping settles that.
  return std::max(x1, x2) >= left && std::min(x1, x2) < right && std::max(y1, y2) >= top && std::min(y1, y2) < bottom;
}

}  // namespace

// Everything here depends on the settings alone, so one model serves all strands; GrowStrandRows
// combines it with each strand's length.
HairModel ModelOf(const HairSettings& s) {
  HairModel m;
  // The small term keeps the division finite: a spreading of 0 gives about 10000, a strand that
  // points almost straight forward.
  m.aC = 1.0f / (0.0001f + s.mSpreading);
  const double curl = s.mCurlStrength;
  const double c = curl > 1.0 ? std::sqrt(curl) : curl;
  const double sq = std::sqrt(double(s.mLoopExponent));
  // Both branches give 3.6 * c at a loop exponent of 1, so the density does not jump there.
  const double T = sq > 1.0 ? 3.6 * c : c * (3.6 - 3.5 * (1.0 - sq) * (1.0 - sq));
  const double turns = std::fabs(double(s.mLoopAngle) / (2.0 * kPi));
  // Curlier strands need shorter segments to look round. Without turns there is one segment per 9
  // units of length; curl 1, exponent 1 and one full turn give T = 3.6 and 3.7 segments per 9
  // units.
  m.segmentDensity = (1.0 + T * turns * 0.75) / 9.0;
  if (!s.mHighQuality) m.segmentDensity /= 2.5;
  m.minSegments = 8;
  // Starts from the same 8 at a curl of 2 and rises with it: 3 gives 12, and the cap of 28 is
  // reached at 7.
  if (s.mCurlStrength > 2.0f) m.minSegments = std::min(TruncateToInt32(double(s.mCurlStrength * 0.5f * 8.0f)), 28);
  const float w = s.mWeight;
  // The bending force is gain times strand length to the power of exponent, so the gains are only
  // comparable together with their exponents. Exponent 0 makes the bend independent of length. An
  // unknown style falls to the heavy one.
  switch (s.mGrowthStyle) {
    case kLightDroopy: m.gain = 0.05f * w; m.exponent = 1.0f; m.bend = kLightDroopy; break;
    case kLightStiff: m.gain = w; m.exponent = 0.25f; m.bend = kLightStiff; break;
    case kFloatingSmooth: m.gain = 5.0f * w; m.exponent = 0.0f; m.bend = kFloatingSmooth; break;
    case kFloatingHooked: m.gain = 5.0f * w; m.exponent = 0.0f; m.bend = kFloatingHooked; break;
    case kConstant: m.gain = 0.004f * w; m.exponent = 1.5f; m.bend = kConstant; break;
    default: m.gain = 0.00025f * w; m.exponent = 2.0f; m.bend = kHeavy; break;
  }
  return m;
}

// The settings are kept by pointer, so they must outlive the pass.
HairPass::HairPass(Host* host, const PixWorld& source, const PixWorld& destination, const HairSettings& settings)
    : BaseGenericXYPass(&source, &destination, host), mSettings(&settings), mModel(ModelOf(settings)) {
  // Thickness widens the limits only for the feathered drawer; the one-pixel line ignores it.
  const float t = settings.mHighQuality ? settings.mThickness : 0.0f;
  const float w = float(destination.GetWidth()), h = float(destination.GetHeight());
  // Truncation goes towards zero: a thickness of 2.5 gives a left limit of -2, and a width of 100
  // a right limit just above 102.
  mCullLeft = float(TruncateToInt32(double(0.0f - t)));
  mCullTop = float(TruncateToInt32(double(0.0f - t)));
  mCullRight = float(TruncateToInt32(double(w + t))) + kCullMargin;
  mCullBottom = float(TruncateToInt32(double(h + t))) + kCullMargin;
  // Must come last: growing reads the model and, through Kept, the cull limits set above.
  GrowOnce();
}

// Every group of grid rows writes to its own lists, which are then joined in row order. That
// restores the order of a single walk, on which overlapping strands depend.
void HairPass::GrowOnce() {
  const HairSettings& s = *mSettings;
  if (mDestination->GetBaseAddress() == nullptr || s.mRows <= 0 || s.mColumns <= 0) return;
  struct Group {
    std::vector<GrownStrand> strands;
    std::vector<GrownSegment> segments;
  };
  const int processors = int(std::min<unsigned long>(BankQueue::CountProcessors(), RowJobs::kMaxGroups));
  const std::vector<RowJobs::RowGroup> rows = RowJobs::SplitRows(s.mRows, processors, 1);
  std::vector<Group> groups(rows.size());
  std::atomic<size_t> held{0};
  std::atomic<bool> tooMany{false};
  // Read once, so that all groups compare with the same limit even if it is changed meanwhile.
  const size_t most = sMostGrownSegments.load();
  RowJobs::RunGroups(mHost, int(rows.size()), [&](int g) {
    Group& out = groups[size_t(g)];
    std::optional<KRVLight> light = BuiltInLight(s);
    int64_t grown = 0;
    struct Visitor {
      HairPass& pass;
      std::optional<KRVLight>& light;
      Group& out;
      std::atomic<size_t>& held;
      std::atomic<bool>& tooMany;
      size_t most;
      int64_t& grown;
      void Strand(const HairStrand& st) {
        // Seeding by the strand's index makes its noise independent of the group that grows it.
        if (light) light->SeedForRow(st.index);
        // The start index counts within this group's list until the lists are joined.
        out.strands.push_back(GrownStrand{0.0, 0.0, out.segments.size(), 0});
      }
      bool Segment(const HairStrand& st, const HairSegment& seg) {
        // Counts dropped segments too, so a long run of strands outside the destination still
        // notices a stop.
        if (++grown % kSegmentsPerPoll == 0 && (tooMany.load(std::memory_order_relaxed) || pass.StopAsked()))
          return false;
        // True means go on with the strand. A dropped segment takes no noise step, and RenderBlock
        // skips it at the same point, so both ways reach a later segment with the same noise.
        if (!pass.Kept(seg)) return true;
        // Every kept segment is shaded, one noise step each, as a block drawing it would.
        GrownStrand& strand = out.strands.back();
        // Only the x extent is recorded; DrawGrown uses it to pass over whole strands.
        const double lo = std::min(seg.x1, seg.x2), hi = std::max(seg.x1, seg.x2);
        strand.left = strand.count == 0 ? lo : std::min(strand.left, lo);
        strand.right = strand.count == 0 ? hi : std::max(strand.right, hi);
        ++strand.count;
        out.segments.push_back(
            GrownSegment{seg.x1, seg.y1, seg.x2, seg.y2, pass.ShadeLevels(st, seg, light ? &*light : nullptr)});
        // fetch_add returns the count before this segment: with a limit of 2, the third segment
        // sees 2 + 1 > 2 and raises the flag that makes the other groups give up as well.
        if (held.fetch_add(1, std::memory_order_relaxed) + 1 > most) {
          tooMany.store(true, std::memory_order_relaxed);
          return false;
        }
        return true;
      }
    } visitor{*this, light, out, held, tooMany, most, grown};
    GrowStrandRows(s, mModel, *mSource, visitor, [&] { return tooMany.load(std::memory_order_relaxed) || StopAsked(); },
                   int32_t(rows[size_t(g)].first), int32_t(rows[size_t(g)].end));
  });
  // Leaves mGrown false and drops the partial lists. After a stop RenderBlock returns at once;
  // after too many segments it grows the grid itself.
  if (tooMany.load() || Stopped()) return;
  size_t strands = 0;
  for (const Group& g : groups) strands += g.strands.size();
  mGrownStrands.reserve(strands);
  // Each kept segment was counted exactly once, so this is the final size and the joining below
  // never reallocates.
  mGrownSegments.reserve(held.load());
  for (Group& g : groups) {
    const size_t base = mGrownSegments.size();
    for (GrownStrand strand : g.strands) {
      if (strand.count == 0) continue;
      // Turns the group's index into one of the joined list: 5 in a group that starts at 1000
      // becomes 1005.
      strand.first += base;
      mGrownStrands.push_back(strand);
    }
    mGrownSegments.insert(mGrownSegments.end(), g.segments.begin(), g.segments.end());
    // Swapping with an empty vector gives the memory back now, which clear() would not, so fewer
    // segments are held twice while joining.
    std::vector<GrownSegment>().swap(g.segments);
  }
  mGrown = true;
}

void HairPass::DrawGrown(const ShortRect& clip, double left, double right, double top, double bottom) {
  const HairSettings& s = *mSettings;
  auto* base = static_cast<uint8_t*>(mDestination->GetBaseAddress());
  const long rowBytes = mDestination->GetRowBytes();
  const double w = s.mHighQuality ? double(s.mThickness) : 0.0;
  // The destination is far larger than the caches and the strands cross it in every
  // direction: fetch the rows of a segment a few ahead while this one is drawn.
  auto prefetch = [&](const GrownSegment& seg) {
    // Limited to the block, so the addresses computed below stay within the rows and columns it
    // draws.
    const double x0 = std::max(std::min(seg.x1, seg.x2) - w, double(clip.left));
    const double x1 = std::min(std::max(seg.x1, seg.x2) + w, double(clip.right) - 1.0);
    const double y0 = std::max(std::min(seg.y1, seg.y2) - w, double(clip.top));
    const double y1 = std::min(std::max(seg.y1, seg.y2) + w, double(clip.bottom) - 1.0);
    // Skips boxes that miss the block, and those over 64 rows high, whose fetching would cost many
    // requests for one segment.
    if (!(x0 <= x1 && y0 <= y1) || y1 - y0 > 64.0) return;
    const auto first = long(x0), last = long(x1);
    for (long y = long(y0); y <= long(y1); ++y) {
      const uint8_t* row = base + y * rowBytes;
      // The second argument announces a write. Only the box's two edge columns are asked for in
      // each row.
      __builtin_prefetch(row + first * long(sizeof(Pix)), 1);
      __builtin_prefetch(row + last * long(sizeof(Pix)), 1);
    }
  };
  constexpr size_t kAhead = 3;
  int64_t scanned = 0;
  for (const GrownStrand& strand : mGrownStrands) {
    // The same comparisons as in Meets, on the strand's whole extent, so no segment that would
    // meet the block is lost.
    if (strand.right < left || strand.left >= right) continue;
    for (size_t i = strand.first; i < strand.first + strand.count; ++i) {
      if (++scanned % kSegmentsPerPoll == 0 && StopAsked()) return;
      // May reach into the next strand, even one that is skipped later; that only wastes a hint.
      if (i + kAhead < mGrownSegments.size()) prefetch(mGrownSegments[i + kAhead]);
      const GrownSegment& seg = mGrownSegments[i];
      const bool meets = Meets(seg.x1, seg.y1, seg.x2, seg.y2, left, right, top, bottom);
      if (!meets) continue;
      if (s.mHighQuality) {
        const FX_D_2DLine line{seg.x1, seg.y1, seg.x2, seg.y2};
        // The clip is the block itself, not the widened limits: those only decide which segments
        // are tried, and writing past the block would touch a neighbour's pixels.
        FX_SLineDAAComp(clip, line, s.mThickness, seg.colour);
      } else {
        MidPointLine(clip, float(seg.x1), float(seg.y1), float(seg.x2), float(seg.y2), RoundedLevels(seg.colour));
      }
    }
  }
}

HairPass::~HairPass() = default;

// The limit is shared by all passes and read while one is constructed, so a change affects only
// passes made afterwards.
void HairPass::SetMostGrownSegments(size_t count) { sMostGrownSegments.store(count); }

bool HairPass::Kept(const HairSegment& seg) const {
  auto inside = [&](double xd, double yd) {
    // Compared as floats because the limits are floats, small margin included.
    const float x = float(xd), y = float(yd);
    return !(x < mCullLeft || x >= mCullRight || y < mCullTop || y >= mCullBottom);
  };
  return inside(seg.x1, seg.y1) || inside(seg.x2, seg.y2);
}

bool HairPass::StopAsked() const {
  // Once one thread has seen a stop, the others answer from the flag without asking the host
  // again.
  if (Stopped()) return true;
  if (mHost == nullptr || !mHost->ProgressReport(0, 0, true)) return false;
  // Relaxed order is enough: the flag publishes no other data. It is mutable so that const callers
  // can set it.
  mStopped.store(true, std::memory_order_relaxed);
  return true;
}

// Starts from the strand's unlit, unrounded colour and changes only red, green and blue; the alpha
// passes through on every path.
PixFloat HairPass::ShadeLevels(const HairStrand& strand, const HairSegment& seg, KRVLight* light) const {
  const HairSettings& s = *mSettings;
  constexpr float kWhite = float(kBuildWhiteLevel);
  PixFloat c = strand.levels;
  float rgb[3] = {c.red / kWhite, c.green / kWhite, c.blue / kWhite};
  auto levels = [&] {
    c.red = rgb[0] * kWhite;
    c.green = rgb[1] * kWhite;
    c.blue = rgb[2] * kWhite;
    return c;
  };
  const int32_t x = TruncateToInt32(seg.x1), y = TruncateToInt32(seg.y1);
  if (s.mLegacy) {
    const Vector3& L = s.mLegacyLightDir;
    // Legacy diffuse light uses the strand's starting direction, so it is the same for all its
    // segments; only the highlight follows the segment's own vector. A strand facing away gets the
    // ambient part alone.
    const float d = strand.dx * L.x + strand.dy * L.y + strand.gz * L.z;
    float ell = s.mLegacyAmbient;
    if (d >= 0.0f) {
      float sigma = 0.0f;
      if (s.mLegacySpecular != 0.0f) {
        const Vector3& V = seg.v;
        // The z axis mirrored about V, which holds because V has unit length in the legacy model.
        const Vector3 R{2.0f * V.z * V.x, 2.0f * V.z * V.y, 2.0f * V.z * V.z - 1.0f};
        const float xi = 1.0f - std::fabs(L.x * R.x + L.y * R.y + L.z * R.z);
        // A negative base with a fractional exponent would give NaN, so such values count as no
        // highlight.
        sigma = xi >= 0.0f ? std::pow(xi, s.mLegacyShininess) : 0.0f;
      }
      ell = s.mLegacyAmbient + s.mLegacyDiffuse * d + s.mLegacySpecular * sigma;
    }
    // A level of 0.5 leaves the colour unchanged, less darkens and more moves it towards white:
    // 0.25 halves it, 0.75 turns 0.4 into 0.7, and 1 or more gives white.
    for (float& v : rgb)
      v = ell <= 0.5f ? v * std::max(2.0f * ell, 0.0f) : v + (1.0f - v) * std::min(2.0f * ell - 1.0f, 1.0f);
    return levels();
  }
  const Vector3& V = seg.v;
  Vector3 n{0.0f, 0.0f, 0.0f};
  if (V.x != 0.0f || V.y != 0.0f) {
    // A normal at right angles to V that leans towards positive z: V = (1, 0, 1) gives (-1, 0, 1)
    // before scaling. A V along z has no such direction, and n stays zero.
    n = {-V.z * V.x, -V.z * V.y, V.x * V.x + V.y * V.y};
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len > 0.0f) n = {n.x / len, n.y / len, n.z / len};
  }
  if (s.mHostLights != nullptr) {
    Pix lit = strand.colour;
    BallActionFilterNS::ballshading::ShadeHostLights(lit, s.mHostLights, n, x, y);
    // With an empty list of lights the unrounded colour is kept; otherwise the channels come back
    // in whole levels.
    if (s.mHostLights->Count() > 0) c = PixFloat{{c.alpha, float(lit.red), float(lit.green), float(lit.blue)}};
    return c;
  }
  // When LightStandard answers false, c has not been written to and the unlit colour is returned.
  if (light != nullptr &&
      BallActionFilterNS::ballshading::LightStandard(rgb, *light, n, x, y, 1.0f / s.mUnitScaleX, 1.0f / s.mUnitScaleY))
    return levels();
  return c;
}

void HairPass::RenderBlock(ShortRect& block, int32_t) {
  const HairSettings& s = *mSettings;
  if (block.right <= block.left || block.bottom <= block.top || mDestination->GetBaseAddress() == nullptr) return;
  const ShortRect clip = block;
  // Covers the feathering or the rounding of the line's ends. A thickness of 3 tests a block from
  // 100 to 200 against 96 to 204.
  const double reach = s.mHighQuality ? double(s.mThickness) + 1.0 : 1.0;
  const double left = double(clip.left) - reach, right = double(clip.right) + reach;
  const double top = double(clip.top) - reach, bottom = double(clip.bottom) + reach;
  if (Stopped()) return;
  if (mGrown) {
    DrawGrown(clip, left, right, top, bottom);
    return;
  }
  std::optional<KRVLight> light = BuiltInLight(s);
  // Counted per block, so each block asks the host at its own pace.
  int64_t grown = 0;

  struct Visitor {
    HairPass& pass;
    std::optional<KRVLight>& light;
    const HairSettings& s;
    const ShortRect& clip;
    double left, right, top, bottom;
    int64_t& grown;
    void Strand(const HairStrand& st) {
      if (light) light->SeedForRow(st.index);
    }
    bool Segment(const HairStrand& st, const HairSegment& seg) {
      if (++grown % kSegmentsPerPoll == 0 && pass.StopAsked()) return false;
      if (!pass.Kept(seg)) return true;
      const bool meets = Meets(seg.x1, seg.y1, seg.x2, seg.y2, left, right, top, bottom);
      if (!meets) {
        // Shading takes one noise step: every block keeps the strand's sequence alike.
        if (light) light->NextNoiseBits();
        return true;
      }
      const PixFloat colour = pass.ShadeLevels(st, seg, light ? &*light : nullptr);
      if (s.mHighQuality) {
        const FX_D_2DLine line{seg.x1, seg.y1, seg.x2, seg.y2};
        pass.FX_SLineDAAComp(clip, line, s.mThickness, colour);
      } else {
        pass.MidPointLine(clip, float(seg.x1), float(seg.y1), float(seg.x2), float(seg.y2), RoundedLevels(colour));
      }
      return true;
    }
  } visitor{*this, light, s, clip, left, right, top, bottom, grown};
  // The answer is not needed: after a stop the block simply stays partly drawn.
  GrowStrands(s, mModel, *mSource, visitor, [&] { return StopAsked(); });
}

void HairPass::FX_SLineDAAComp(const ShortRect& clip, const FX_D_2DLine& line, float w, const PixFloat& colour) {
  const float x1 = float(line.x1), y1 = float(line.y1), x2 = float(line.x2), y2 = float(line.y2);
  const float ddx = x2 - x1, ddy = y2 - y1;
  const float len = std::sqrt(ddx * ddx + ddy * ddy);
  // Rejects segments too short to have a direction, which would divide by almost zero, as well as
  // very long ones and unusable widths. The negated comparisons also catch NaN.
  if (!(len - 0.001f > 0.0f) || !(w >= 0.1f) || len - 0.001f > 1000.0f || !std::isfinite(w)) return;
  // With (a, b) a unit normal, a * x + b * y + c is the signed distance from the line in pixels.
  const float a = ddy / len, b = -ddx / len, c = -(a * x1 + b * y1);
  const float ux = ddx / len, uy = ddy / len;
  // Shifts the end feathers inwards. With w = 2, f is 1.18: coverage on the axis is 0.41 at the
  // end point itself and reaches zero 0.82 pixels beyond it.
  const float f = w * 0.5882353f;
  const int32_t bx0 = std::max(TruncateToInt32(double(std::min(x1, x2) - w)), int32_t(clip.left));
  const int32_t bx1 = std::min(TruncateToInt32(double(std::max(x1, x2) + w)), int32_t(clip.right) - 1);
  const int32_t by0 = std::max(TruncateToInt32(double(std::min(y1, y2) - w)), int32_t(clip.top));
  const int32_t by1 = std::min(TruncateToInt32(double(std::max(y1, y2) + w)), int32_t(clip.bottom) - 1);
  const float alphaP = float(colour.alpha);
  const float invW = 1.0f / w;
  auto* base = static_cast<uint8_t*>(mDestination->GetBaseAddress());
  const long rowBytes = mDestination->GetRowBytes();
  // One of these is infinite for an exactly horizontal or vertical line; within() returns on its
  // slope test before using it.
  const double invA = 1.0 / double(a), invUx = 1.0 / double(ux);
  for (int32_t y = by0; y <= by1; ++y) {
    Pix* row = reinterpret_cast<Pix*>(base + long(y) * rowBytes);
    const float fy = float(y);
    // The columns where the distance and both ends' feathers can stay below the width, from
    // their linear forms in x, a pixel wider on each side than rounding can move them; the
    // test below decides every pixel.
    double lo = bx0, hi = bx1;
    auto within = [&](double slope, double inverse, double offset, double low, double high) {
      // low < slope·x + offset < high
      if (std::fabs(slope) < 1e-6) {
        // The value hardly changes along the row, so the row is either left as it is or emptied by
        // putting hi below lo.
        if (!(offset > low - 1e-3 && offset < high + 1e-3)) hi = lo - 1;
        return;
      }
      double x0 = (low - offset) * inverse, x1 = (high - offset) * inverse;
      // A negative slope yields the two bounds in reverse order.
      if (x0 > x1) std::swap(x0, x1);
      lo = std::max(lo, std::floor(x0) - 1);
      hi = std::min(hi, std::ceil(x1) + 1);
    };
    const double rowD = double(b) * fy + double(c);
    within(a, invA, rowD, -w, w);
    const double rowT = double(fy - y1) * uy - double(x1) * ux;
    // The same limits as e1 < w and e2 < w below, solved for the position along the segment.
    within(ux, invUx, rowT, double(f - w), double(len - f + w));
    if (hi < lo) continue;
    // lo only grew from bx0 and hi only shrank from bx1, so x stays inside the block and the
    // conversions fit.
    for (int32_t x = int32_t(lo); x <= int32_t(hi); ++x) {
      const float fx = float(x);
      float delta = std::fabs(a * fx + b * fy + c);
      const float t = (fx - x1) * ux + (fy - y1) * uy;
      const float e1 = f - t, e2 = t - len + f;
      // The largest of the three distances wins, so the sides and both ends fade by the same rule.
      if (e1 > 0.0f) delta = std::max(delta, e1);
      if (e2 > 0.0f) delta = std::max(delta, e2);
      if (delta >= w) continue;
      // Falls linearly from the axis: a distance of 0.5 with w = 2 gives 0.75 of the colour's
      // alpha.
      const float alpha = (1.0f - delta * invW) * alphaP;
      // Composite would otherwise write the colour into a fully transparent pixel in the float
      // build.
      if (alpha == 0.0f) continue;
      Composite(row[x], colour, alpha);
    }
  }
}

void HairPass::MidPointLine(const ShortRect& clip, float x1, float y1, float x2, float y2, const Pix& colour) {
  // Held in 64 bits so that the differences and their doubles below cannot overflow.
  const int64_t X1 = TruncateToInt32(double(x1 + 0.5f)), Y1 = TruncateToInt32(double(y1 + 0.5f));
  const int64_t X2 = TruncateToInt32(double(x2 + 0.5f)), Y2 = TruncateToInt32(double(y2 + 0.5f));
  auto put = [&](int64_t x, int64_t y) {
    // Checks both axes, since the walk is given bounds for the major one only.
    if (y >= clip.top && y < clip.bottom && x >= clip.left && x < clip.right)
      mDestination->Line(int32_t(y)).pixels[x] = colour;
  };
  // A single point has no direction, so it is drawn without a walk.
  if (X1 == X2 && Y1 == Y2) {
    put(X1, Y1);
    return;
  }
  const int64_t dx = X2 - X1, dy = Y2 - Y1;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const int64_t dM = xMajor ? adx : ady, dm = xMajor ? ady : adx;
  FXDraw::StepWalk walk;
  walk.major0 = xMajor ? X1 : Y1;
  walk.minor0 = xMajor ? Y1 : X1;
  // One more than the distance, so both end points are drawn.
  walk.steps = dM + 1;
  walk.majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const int64_t dMinor = xMajor ? dy : dx;
  walk.minorStep = (dMinor > 0) - (dMinor < 0);
  // The midpoint decision 2dm - dM moves the minor axis while positive; the walk's own moves
  // while not negative, one below it.
  walk.a = 2 * dM;
  walk.b = 2 * dm;
  // From (0, 0) to (4, 2) the midpoint decision is 4 - 4 = 0, which must not move; here it is -1
  // and does not. A decision of 1 becomes 0 and moves.
  walk.d0 = 2 * dm - dM - 1;
  const int64_t lo = xMajor ? clip.left : clip.top, hi = xMajor ? clip.right : clip.bottom;
  walk.Run(lo, hi, [&](int64_t major, int64_t minor, int64_t, int64_t) {
    // Puts the axes back in x, y order after the walk along the longer one.
    if (xMajor)
      put(major, minor);
    else
      put(minor, major);
  });
}

}  // namespace HairFilterNS
