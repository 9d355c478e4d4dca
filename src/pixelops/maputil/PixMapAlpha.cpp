/*
 * Changes or measures the alpha of whole images: multiplying it into the colours and back out,
 * combining or scaling it between images, and testing or sampling it. Pixel access goes through
 * the MapChannels helpers, which give an empty view for a world of another depth, so nothing is
 * written to such a world. PreMultiply and UnPreMultiplyBlackOnJobs wrap their row work in a
 * renderer run by SimpleRenderProcess, while the other functions loop on the calling thread. The
 * random sampling state is shared by the whole process.
 */
#include "pixelops/maputil/PixMapAlpha.h"

#include <atomic>
#include <cmath>
#include <cstdint>

#include "image/render/SimpleMPRenderer.h"
#include "pixelops/maputil/MapChannels.h"

using namespace MapChannels;

#if defined(KRV_BUILD_FLOAT)
const Pix kYUVBlack{{1.0f, 0.0f, 0.5f, 0.5f}};
#elif defined(KRV_BUILD_8BIT)
// The members run alpha, red, green, blue, so red holds luma. Mid scale is 127.5 rounded up, the
// same as Store(0.5f) gives.
const Pix kYUVBlack{{255, 0, 128, 128}};
#else
const Pix kYUVBlack{{32768, 0, 16384, 16384}};
#endif

namespace {

// The rows of one PreMultiply: shared read-only by every job, each job writing its own rows.
class PreMultiplyRenderer : public SimpleMPRenderer {
 public:
  // The base class gets the size of the overlap rather than of either image, so the requested rows
  // exist in both.
  PreMultiplyRenderer(const PixWorld& src, const PixWorld& dst, const Overlap& overlap, bool yuv)
      : SimpleMPRenderer(int(overlap.pixels), int(overlap.rows), nullptr, false, &src, &dst),
        mSrc(overlap.src),
        mDst(overlap.dst),
        mPixels(overlap.pixels),
        mYUV(yuv) {}

  void RenderLine(uint32_t y) override {
    const Pix* s = mSrc.PixelRow<Pix>(long(y));
    Pix* d = mDst.PixelRow<Pix>(long(y));
    const Pix& k = mYUV ? kYUVBlack : Pix::Black;
    const float kr = Unit(k.red), kg = Unit(k.green), kb = Unit(k.blue);
    for (long x = 0; x < mPixels; ++x) {
      // Works from a copy of the pixel, so source and destination may be the same image.
      const Pix p = s[x];
      if (p.alpha == 0) {
        d[x] = Pix::Transparent;
      } else if (p.alpha < BuildTraits::kWhite) {
        const float a = Unit(p.alpha);
        d[x].alpha = p.alpha;
        // In 8 bits, red 200 at alpha 128 becomes 100 against black. A chroma value of 200 becomes
        // 128 + 72 * 0.502, stored as 164.
        d[x].red = Store(kr + (Unit(p.red) - kr) * a);
        d[x].green = Store(kg + (Unit(p.green) - kg) * a);
        d[x].blue = Store(kb + (Unit(p.blue) - kb) * a);
      } else {
        d[x] = p;
      }
    }
  }

 private:
  ImageView mSrc, mDst;
  long mPixels;
  bool mYUV;
};

// Colour / alpha, limited to 0 .. full, where alpha is neither 0 nor full.
inline void UnPreMultiplyPixel(Pix& p) {
  // Alpha 0 would divide by zero, and full alpha changes nothing.
  if (p.alpha == 0 || p.alpha == BuildTraits::kWhite) return;
  const float inv = 1.0f / Unit(p.alpha);
  // Red 100 at alpha 128 returns to 199, so a value of 200 that went through PreMultiply comes
  // back one lower. A colour above its alpha is limited to full; in the float build this clamp
  // alone does that, since Store passes values through.
  p.red = Store(std::clamp(Unit(p.red) * inv, 0.0f, 1.0f));
  p.green = Store(std::clamp(Unit(p.green) * inv, 0.0f, 1.0f));
  p.blue = Store(std::clamp(Unit(p.blue) * inv, 0.0f, 1.0f));
}

// The rows of one UnPreMultiplyBlackOnJobs, each job changing its own rows in place.
class UnPreMultiplyRenderer : public SimpleMPRenderer {
 public:
  explicit UnPreMultiplyRenderer(const PixWorld& world)
      : SimpleMPRenderer(&world, &world, nullptr, false), mView(PixelsOf(world)) {}

  void RenderLine(uint32_t y) override {
    // Row numbers come from the base class, so one beyond the view is turned away before its
    // address is formed.
    if (long(y) >= mView.height) return;
    Pix* row = mView.PixelRow<Pix>(long(y));
    for (long x = 0; x < mView.width; ++x) UnPreMultiplyPixel(row[x]);
  }

 private:
  ImageView mView;
};

// The process-wide draws of TransparentPercentage: state × 1103515245 + 12345, never
// reseeded, bits 16 to 30 of the new state.
std::atomic<uint32_t> sRandomState{1};

// A failed exchange reloads the state and computes the step again, so concurrent callers take
// separate steps of one sequence. Relaxed order is enough because no other data depends on the
// state. The first draw, from state 1, is 16838.
uint32_t RandomNumber() {
  uint32_t state = sRandomState.load(std::memory_order_relaxed), next;
  do {
    next = state * 1103515245u + 12345u;
  } while (!sRandomState.compare_exchange_weak(state, next, std::memory_order_relaxed));
  return (next >> 16) & 0x7FFF;
}

}  // namespace

void PreMultiply(const PixWorld& src, const PixWorld& dst, bool yuv) {
  const Overlap o = OverlapOf(src, dst);
  // Without shared pixels the row count stays 0 and no jobs are started.
  if (o.rows <= 0) return;
  PreMultiplyRenderer renderer(src, dst, o, yuv);
  SimpleRenderProcess process(nullptr, &renderer);  // one group per processor
  process.Process();
}

void UnPreMultiplyBlack(const PixWorld& world) {
  ForEachPixel(world, [](Pix& p, long, long) { UnPreMultiplyPixel(p); });
}

void UnPreMultiplyBlackOnJobs(const PixWorld& world) {
  if (!PixelsOf(world).HasPixels()) return;
  UnPreMultiplyRenderer renderer(world);
  SimpleRenderProcess process(nullptr, &renderer);
  process.Process();
}

// Stops at the first alpha that is not full. A world of another depth has no rows to scan and also
// answers true.
bool IsPixMapOpaque(const PixWorld& world) {
  const ImageView v = PixelsOf(world);
  for (long y = 0; y < v.height; ++y) {
    const Pix* row = v.PixelRow<Pix>(y);
    for (long x = 0; x < v.width; ++x)
      if (row[x].alpha != BuildTraits::kWhite) return false;
  }
  return true;
}

float TransparentPercentage(const PixWorld& world, int samples) {
  const ImageView v = PixelsOf(world);
  if (samples <= 0 || !v.HasPixels()) return 0.0f;
  long count = 0;
  for (int i = 0; i < samples; ++i) {
    const int64_t r1 = RandomNumber(), r2 = RandomNumber();
    // Draws are 0 to 32767, so dividing by 32768 keeps the index below the size: 16838 in 1080
    // rows gives row 554. The 64-bit product cannot overflow where long has 32 bits. A pixel may
    // be drawn more than once.
    const long y = long((r1 * v.height) / 32768), x = long((r2 * v.width) / 32768);
    if (v.PixelRow<Pix>(y)[x].alpha == 0) ++count;
  }
  return float(count) * 100.0f / float(samples);
}

void ScreenAlpha(const PixWorld& src, const PixWorld& dst, Host*, float percent) {
  const double k = std::round(double(percent) * 2.56);
  // The percentage is rounded to 1/256 steps, so 50 gives 128 and a factor of 0.5. 100 gives 256,
  // which falls outside the range and uses the source alpha unscaled, as do negative and larger
  // results.
  const bool scaled = k >= 0.0 && k <= 255.0;
  const float kf = float(k) * (1.0f / 256.0f);
  ForEachPair(src, dst, [&](const Pix& s, Pix& d) {
    const float sa = scaled ? kf * Unit(s.alpha) : Unit(s.alpha);
    // Screening multiplies the transparencies: alphas 0.5 and 0.5 give 0.75. The destination
    // colours stay.
    d.alpha = Store(1.0f - (1.0f - sa) * (1.0f - Unit(d.alpha)));
  });
}

void MultiplyAlpha(const PixWorld& src, const PixWorld& dst, Host*) {
  ForEachPair(src, dst, [](const Pix& s, Pix& d) {
    if constexpr (kInteger) d.alpha = Store(Unit(d.alpha) * Unit(s.alpha));
    else d.alpha *= s.alpha;
  });
}

void CopyAlpha(const PixWorld& src, const PixWorld& dst, Host*) {
  ForEachPair(src, dst, [](const Pix& s, Pix& d) { d.alpha = s.alpha; });
}

void CopyAndClearAlpha(const PixWorld& src, const PixWorld& dst, Host*) {
  ForEachPair(src, dst, [](const Pix& s, Pix& d) {
    d = s;
    d.alpha = 0;
  });
}

namespace {

// Above 100 percent the integer builds stop at full scale, so 8-bit alpha 200 at 150 percent gives
// 255, while the float build can go beyond 1.
inline void ScaledAlphaCopy(const Pix& s, Pix& d, float scale) {
  d = s;
  if constexpr (kInteger) d.alpha = Store(Unit(s.alpha) * scale);
  else d.alpha = s.alpha * scale;
}

}  // namespace

void CopyAndScaleAlpha(const PixWorld& src, const PixWorld& dst, float percent, Host*) {
  const float scale = percent * 0.01f;
  ForEachPair(src, dst, [&](const Pix& s, Pix& d) { ScaledAlphaCopy(s, d, scale); });
}

void CopyAndScaleAlphaRow(const Pix* src, Pix* dst, long count, float percent) {
  const float scale = percent * 0.01f;
  for (long x = 0; x < count; ++x) ScaledAlphaCopy(src[x], dst[x], scale);
}

void ClearOutsideRect(const PixWorld& world, const ShortRect& r) {
  ForEachPixel(world, [&](Pix& p, long x, long y) {
    // Right and bottom are exclusive: a rectangle from 0 to 10 keeps columns 0 to 9, and an empty
    // one clears the whole image.
    if (y < r.top || y >= r.bottom || x < r.left || x >= r.right) p = Pix::Transparent;
  });
}

void AlphaOutline(const PixWorld& world, float sideAlpha, float topBottomAlpha) {
  const ImageView v = PixelsOf(world);
  if (!v.HasPixels()) return;
  const long last = v.width - 1, bottom = v.height - 1;
  if (sideAlpha != 0.0f && sideAlpha != 1.0f) {
    for (long y = 0; y < v.height; ++y) {
      Pix* row = v.PixelRow<Pix>(y);
      row[0].alpha = row[last].alpha = Store(sideAlpha);
    }
  }
  if (topBottomAlpha != 0.0f && topBottomAlpha != 1.0f) {
    for (long y : {0L, bottom}) {
      Pix* row = v.PixelRow<Pix>(y);
      for (long x = 0; x < v.width; ++x) row[x].alpha = Store(topBottomAlpha);
    }
  }
  // Written last because the side and row passes both touch the corners. Values of 0.5 and 0.5
  // leave 0.25 there. The product is stored even when a pass was skipped.
  const auto corner = Store(sideAlpha * topBottomAlpha);
  v.PixelRow<Pix>(0)[0].alpha = v.PixelRow<Pix>(0)[last].alpha = corner;
  v.PixelRow<Pix>(bottom)[0].alpha = v.PixelRow<Pix>(bottom)[last].alpha = corner;
}
