/*
 * Composites a top image onto a bottom one in place, giving each top pixel a weight from its own
 * alpha, a mask's alpha and an opacity of 0..256. The entry points refuse images without pixels,
 * clip the two rectangles to one CompositeArea, turn opacity, copy flag and mask into a
 * CompositeType, and hand all three to a CompositeAreaRenderer. The renderer sends row ranges to
 * RenderRows, either from queue strips or in one call, and the type picks the row loop. Loading
 * the module also stores two of the entry points in the shared service table.
 */
#include "pixelops/composite/CompositePixMaps.h"

#include <algorithm>
#include <cstring>

#include <smmintrin.h>

#include "image/PixWorldServices.h"
#include "pixelops/composite/CompositeOver.h"

namespace {

constexpr int64_t kFull = BuildTraits::kWhiteLevel;

bool HasPixels(const PixWorld& w) { return w.GetBaseAddress() != nullptr && w.GetWidth() > 0 && w.GetHeight() > 0; }

#if defined(KRV_BUILD_FLOAT)
using Weight = float;
inline Weight Product(Weight a, Weight b) { return a * b; }
inline Weight FromChannel(float v) { return v; }
#else
using Weight = int64_t;
// Adding half of full before dividing rounds to nearest, and a factor of full returns the other
// unchanged. With a full of 255, 128 * 128 = 16384, plus 127 is 16511, which gives 64.
inline Weight Product(Weight a, Weight b) { return (a * b + kFull / 2) / kFull; }
inline Weight FromChannel(int64_t v) { return v; }
#endif

inline void Over(const Pix& t, Pix& d, Weight h) {
#if defined(KRV_BUILD_FLOAT)
  CompositeOver::Pixel(t, d, h);
#else
  // The weight is tested and limited while still signed, as a negative one cast to uint32_t would
  // become huge. At zero or below, d stays as it was.
  if (h > 0) CompositePixels(d, t, uint32_t(std::min<Weight>(h, kFull)));
#endif
}

}  // namespace

#if defined(KRV_BUILD_FLOAT)
void CompositeRowByScaledAlpha(const Pix* top, float scale, const Pix* bottom, Pix* out, int count) {
  const __m128 w = _mm_set1_ps(scale);
  for (int x = 0; x < count; ++x) {
    // Over an opaque bottom by a weight inside (0, 1), the colours mix and the alpha stays
    // the bottom's; the other cases take the pixel over with the faded top.
    const float h = top[x].alpha * scale;
    if (h > 0.0f && h < 1.0f && bottom[x].alpha == 1.0f) {
      const __m128 t = _mm_loadu_ps(&top[x].alpha), d = _mm_loadu_ps(&bottom[x].alpha);
      // Lane 0 is the alpha, so spreading it over four lanes and multiplying by scale gives h in
      // each. This relies on alpha being the first of four adjacent floats in Pix.
      const __m128 weight = _mm_mul_ps(_mm_shuffle_ps(t, t, 0), w);
      // Computes d + (t - d) * weight, then mask 1 takes lane 0 back from d. For top alpha 0.5,
      // scale 0.5, top red 0.8 and bottom red 0.4, the weight is 0.25 and the red 0.5.
      _mm_storeu_ps(&out[x].alpha, _mm_blend_ps(_mm_add_ps(d, _mm_mul_ps(_mm_sub_ps(t, d), weight)), d, 1));
      continue;
    }
    Pix t = top[x];
    t.alpha = h;
    Pix d = bottom[x];
    Over(t, d, h);
    out[x] = d;
  }
}
#endif

void CompositeRowByAlpha(const Pix* top, const Pix* bottom, Pix* out, int count) {
  for (int x = 0; x < count; ++x) {
#if defined(KRV_BUILD_FLOAT)
    // Over an opaque bottom the over is a mix of the colours (the top itself at full), made
    // on the four lanes at once; the other cases take the pixel over.
    const float h = top[x].alpha;
    if (h > 0.0f && bottom[x].alpha == 1.0f) {
      const __m128 t = _mm_loadu_ps(&top[x].alpha), d = _mm_loadu_ps(&bottom[x].alpha), w = _mm_set1_ps(h);
      const __m128 mixed = _mm_blend_ps(_mm_add_ps(d, _mm_mul_ps(_mm_sub_ps(t, d), w)), d, 1);
      // Where the weight is 1 or more the whole top pixel is stored, alpha included. The mix could
      // miss the top by rounding at 1 and would overshoot it above 1.
      _mm_storeu_ps(&out[x].alpha, _mm_blendv_ps(mixed, t, _mm_cmpge_ps(w, _mm_set1_ps(1.0f))));
      continue;
    }
#endif
    // The result is built in a local and stored last, so out may be the top row or the bottom row.
    Pix d = bottom[x];
    Over(top[x], d, FromChannel(top[x].alpha));
    out[x] = d;
  }
}

CompositeType CompositeTypeFor(float opacity, bool copy, bool hasMask) {
  // The negated test also catches a NaN opacity, which opacity <= 0 would let through.
  if (!(opacity > 0.0f)) return kCompositeNothing;
  const bool full = opacity >= 256.0f;
  if (copy) {
    if (full) return hasMask ? kCompositeMask : kCompositeCopy;
    return hasMask ? kCompositeMaskOpacity : kCompositeOpacity;
  }
  if (full) return hasMask ? kCompositeAlphaMask : kCompositeAlpha;
  return hasMask ? kCompositeAlphaMaskOpacity : kCompositeAlphaOpacity;
}

// Nothing is scaled: rectangles of different sizes meet in their common part. With the top's box
// starting at 0, sourceRect.left -5 and destRect.left 20, dx is 25, so a bottom box reaching that
// far gives left 25 and source column 0. Rectangles that don't meet give right below left, which
// Empty() reports.
CompositeArea ComputeCompositeArea(const PixWorld& top, const PixWorld& bottom, const PixWorld* mask,
                                   const ShortRect& sourceRect, const ShortRect& destRect) {
  // Box coordinates: the boxes' origins are subtracted when pixels are addressed.
  const ShortRect b = bottom.Box(), t = top.Box();
  const int srcLeft = std::max<int>(sourceRect.left, t.left), srcTop = std::max<int>(sourceRect.top, t.top);
  const int srcRight = std::min<int>(sourceRect.right, t.right), srcBottom = std::min<int>(sourceRect.bottom, t.bottom);
  // Destination position of source (x, y): destRect's corner + (x, y) - sourceRect's corner.
  const int dx = destRect.left - sourceRect.left, dy = destRect.top - sourceRect.top;
  int left = std::max({int(b.left), int(destRect.left), srcLeft + dx});
  int right = std::min({int(b.right), int(destRect.right), srcRight + dx});
  int topRow = std::max({int(b.top), int(destRect.top), srcTop + dy});
  int bottomRow = std::min({int(b.bottom), int(destRect.bottom), srcBottom + dy});
  CompositeArea area;
  area.left = left - b.left;
  area.right = right - b.left;
  area.top = topRow - b.top;
  area.bottom = bottomRow - b.top;
  // The mask is addressed with the bottom's pixel coordinates from its own first pixel, so its
  // size limits the far edges and its box plays no part.
  if (mask) {
    area.right = std::min(area.right, int(mask->GetWidth()));
    area.bottom = std::min(area.bottom, int(mask->GetHeight()));
  }
  // Uses the clipped left and topRow, so pixels cut off at the near edges are skipped in the top
  // image too.
  area.sourceColumn = left - dx - t.left;
  area.sourceRow = topRow - dy - t.top;
  return area;
}

// The images are held by reference and must outlive the renderer. The size is limited to zero
// because a clipped area can be inverted.
CompositeAreaRenderer::CompositeAreaRenderer(const PixWorld& top, const PixWorld& bottom, const PixWorld* mask,
                                             const CompositeArea& area, CompositeType type, float opacity)
    : SimpleMPRenderer(std::max(area.right - area.left, 0), std::max(area.bottom - area.top, 0), nullptr, false,
                       &top, &bottom),
      mTop(top),
      mBottom(bottom),
      mMask(mask),
      mArea(area),
      mType(type),
      mOpacity(opacity) {
  // RenderRows consults the table just for types with a partial opacity, so the others skip the
  // fill.
  if (type == kCompositeMaskOpacity || type == kCompositeAlphaMaskOpacity || type == kCompositeAlphaOpacity ||
      type == kCompositeOpacity)
    mTable.Fill(opacity);
}

void CompositeAreaRenderer::Render(bool useQueue, Host* host) {
  if (mArea.Empty() || mType == kCompositeNothing) return;
  if (!useQueue) {
    RenderRows(0, mHeight);
    return;
  }
  mHost = host;
  SimpleRenderProcess process(host, this);
  process.Process(0, kStyleStrip);
}

// Strip rows count from the area's top, because the base was given the area's height. The strip's
// columns are ignored and full rows are rendered.
void CompositeAreaRenderer::RenderStrip(LongRect& strip, uint32_t, SimpleRenderLineSequence*) {
  RenderRows(int(strip.top), int(strip.bottom));
}

void CompositeAreaRenderer::RenderRows(int first, int end) {
  const int width = mArea.right - mArea.left;
  end = std::min(end, mHeight);
  for (int row = std::max(first, 0); row < end; ++row) {
    const int y = mArea.top + row;
    Pix* d = mBottom.Line(y).pixels + mArea.left;
    const Pix* t = mTop.Line(mArea.sourceRow + row).pixels + mArea.sourceColumn;
    // The mask types read m without a test. CompositeTypeFor returns them only when told there is
    // a mask, and a caller choosing its own type must keep to that.
    const Pix* m = mMask ? mMask->Line(y).pixels + mArea.left : nullptr;
    switch (mType) {
      // memmove allows the two runs of pixels within a row to overlap.
      case kCompositeCopy: std::memmove(d, t, size_t(width) * sizeof(Pix)); break;
      case kCompositeMask:
        for (int x = 0; x < width; ++x) Over(t[x], d[x], FromChannel(m[x].alpha));
        break;
      case kCompositeOpacity: {
#if defined(KRV_BUILD_FLOAT)
        const Weight h = mOpacity / 256.0f;
#else
        // Looking up full alpha yields the opacity itself as a weight, one value for the whole
        // row.
        const Weight h = mTable.Alpha(PixelTraits<Pix>::Channel(kFull));
#endif
        for (int x = 0; x < width; ++x) Over(t[x], d[x], h);
        break;
      }
      case kCompositeMaskOpacity:
        for (int x = 0; x < width; ++x) Over(t[x], d[x], mTable.Alpha(m[x].alpha));
        break;
      case kCompositeAlphaMask:
        for (int x = 0; x < width; ++x) Over(t[x], d[x], Product(FromChannel(t[x].alpha), FromChannel(m[x].alpha)));
        break;
      case kCompositeAlpha: CompositeRowByAlpha(t, d, d, width); break;
      case kCompositeAlphaMaskOpacity:
        // The opacity fades the mask's alpha first, and the top's alpha then multiplies the
        // result.
        for (int x = 0; x < width; ++x)
          Over(t[x], d[x], Product(FromChannel(t[x].alpha), Weight(mTable.Alpha(m[x].alpha))));
        break;
      case kCompositeAlphaOpacity:
        for (int x = 0; x < width; ++x) Over(t[x], d[x], mTable.Alpha(t[x].alpha));
        break;
      default: break;
    }
  }
}

void CompositePixMaps(const PixWorld& top, const PixWorld& bottom, const PixWorld* mask, float opacity, bool copy) {
  if (!(opacity > 0.0f)) return;
  if (opacity >= 256.0f && copy && mask == nullptr) {
    top.CopyTo(bottom);
    return;
  }
  // With whole boxes as rectangles, the offset form uses the queue exactly when the two boxes are
  // equal.
  CompositeOffsetPixMaps(top, bottom, mask, top.Box(), bottom.Box(), opacity, copy);
}

void CompositePixMaps(const PixWorld& top, const PixWorld& bottom, const PixWorld* mask, float opacity, bool copy,
                      Host* host, bool frameBlend) {
  if (!(opacity > 0.0f)) return;
  if (opacity >= 256.0f && copy && mask == nullptr) {
    top.CopyTo(bottom);
    return;
  }
  CompositePixMaps(top, bottom, mask, top.Box(), bottom.Box(), opacity, copy, host, frameBlend);
}

void CompositePixMaps(const PixWorld& top, const PixWorld& bottom, const PixWorld* mask, const ShortRect& sourceRect,
                      const ShortRect& destRect, float opacity, bool copy, Host* host, bool) {
  // The frame-blend types need a fourth image no caller supplies: the flag selects nothing.
  if (!HasPixels(top) || !HasPixels(bottom) || (mask && !HasPixels(*mask))) return;
  const CompositeArea area = ComputeCompositeArea(top, bottom, mask, sourceRect, destRect);
  // An opacity of zero or below needs no test here: it becomes kCompositeNothing, on which Render
  // returns at once.
  CompositeAreaRenderer renderer(top, bottom, mask, area, CompositeTypeFor(opacity, copy, mask != nullptr), opacity);
  renderer.Render(host != nullptr, host);
}

void CompositeOffsetPixMaps(const PixWorld& top, const PixWorld& bottom, const PixWorld* mask,
                            const ShortRect& sourceRect, const ShortRect& destRect, float opacity, bool copy) {
  if (!HasPixels(top) || !HasPixels(bottom) || (mask && !HasPixels(*mask))) return;
  const CompositeArea area = ComputeCompositeArea(top, bottom, mask, sourceRect, destRect);
  const bool linedUp = top.Box() == bottom.Box() && sourceRect == top.Box() && destRect == top.Box();
  CompositeAreaRenderer renderer(top, bottom, mask, area, CompositeTypeFor(opacity, copy, mask != nullptr), opacity);
  renderer.Render(linedUp, nullptr);
}

void CompositeSourceUnderDest(const PixWorld& source, const PixWorld& destination, const PixWorld& effect,
                              Host* host) {
  // The copy must come first, since the composite blends into what the destination holds. The
  // effect has to be a separate image, or the copy would overwrite it before it is read.
  source.CopyTo(destination);
  CompositePixMaps(effect, destination, nullptr, 256.0f, false, host, false);
}

void InstallCompositeServices() {
  PixWorldServices& services = GetPixWorldServices();
  // CompositePixMaps is overloaded, so the lambda settles on the five-argument form, which takes
  // no host.
  services.compositePixMaps = [](const PixWorld& src, const PixWorld& dst, const PixWorld* matte, float opacity,
                                 bool replace) { CompositePixMaps(src, dst, matte, opacity, replace); };
  services.compositeOffsetPixMaps = [](const PixWorld& src, const PixWorld& dst, const PixWorld* matte,
                                       const ShortRect& srcRect, const ShortRect& dstRect, float opacity,
                                       bool replace) {
    CompositeOffsetPixMaps(src, dst, matte, srcRect, dstRect, opacity, replace);
  };
}

namespace {
// Images composite through these functions from the moment the module is loaded.
const bool sCompositeInstalledAtLoad = (InstallCompositeServices(), true);
}  // namespace
