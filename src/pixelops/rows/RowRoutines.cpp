/*
 * Applies simple per-pixel operations to a row: fills, copies, alpha changes and scaling. The
 * first group is common to all builds; the second has a float form that multiplies directly and an
 * integer form that widens the product, then shifts or divides it back to channel units.
 */
#include "pixelops/rows/RowRoutines.h"

#include <algorithm>
#include <cstring>

void FillPixels(Pix* out, const Pix& c, int n) {
  if (n > 0) std::fill_n(out, n, c);
}

void BlackenPixels(Pix* out, const Pix* src, int n) {
  for (int i = 0; i < n; ++i) {
    // Saved before the write, so the alpha survives even if out and src are the same row.
    const auto a = src[i].alpha;
    out[i] = Pix::Black;
    out[i].alpha = a;
  }
}

void CopyPixelsTransparent(const Pix* src, Pix* dst, int n) {
  for (int i = 0; i < n; ++i) {
    dst[i] = src[i];
    dst[i].alpha = 0;
  }
}

void SetAlpha(Pix* p, BuildTraits::Channel alpha, int n) {
  for (int i = 0; i < n; ++i) p[i].alpha = alpha;
}

Pix* MakeTransparent(Pix* p, int n) {
  // Without this exit a negative n would return a pointer before p.
  if (n <= 0) return p;
  for (int i = 0; i < n; ++i) p[i].alpha = 0;
  return p + n;
}

Pix* CopyPixels(const Pix* src, Pix* dst, int n) {
  // The test also stops a negative n from becoming a huge size_t. The result is dst itself, not
  // the end of the row as in MakeTransparent.
  if (n > 0) std::memmove(dst, src, size_t(n) * sizeof(Pix));
  return dst;
}

// The cast selects the const overload; without it this function would call itself forever.
Pix* CopyPixels(Pix* src, Pix* dst, int n) { return CopyPixels(static_cast<const Pix*>(src), dst, n); }

#if defined(KRV_BUILD_FLOAT)

void SetAlphaFromLight(Pix* p, const float* light, int n) {
  for (int i = 0; i < n; ++i) p[i].alpha *= light[i];
}

void DarkenPixels(const Pix* src, Pix* dst, int n, float f) {
  for (int i = 0; i < n; ++i) {
    dst[i].alpha = src[i].alpha;
    dst[i].red = src[i].red * f;
    dst[i].green = src[i].green * f;
    dst[i].blue = src[i].blue * f;
  }
}

Pix* MaskPixels(const Pix* mask, Pix* p, int n) {
  if (n <= 0) return p;
  for (int i = 0; i < n; ++i) p[i].alpha *= mask[i].alpha;
  return p + n;
}

void ScaleArray(float* p, float* q, int n, unsigned) {
  for (int i = 0; i < n; ++i) p[i] *= q[i];
}

#else

using Channel = BuildTraits::Channel;

void SetAlphaFromLight(Pix* p, const uint32_t* light, int n) {
  // The cap at 256 means light can lower alpha or keep it but not raise it.
  for (int i = 0; i < n; ++i) p[i].alpha = Channel((uint32_t(p[i].alpha) * std::min(light[i], 256u)) >> 8);
}

// The product is 64-bit because f may be any 32-bit value. In 8 bits, 200 with f = 128 gives 100,
// and with f = 512 gives 400, limited to 255.
void DarkenPixels(const Pix* src, Pix* dst, int n, uint32_t f) {
  // Factors above 256 brighten; the result stays within the channel.
  auto darken = [f](Channel c) { return Channel(std::min<uint64_t>((uint64_t(c) * f) >> 8, BuildTraits::kWhiteLevel)); };
  for (int i = 0; i < n; ++i) {
    dst[i].alpha = src[i].alpha;
    dst[i].red = darken(src[i].red);
    dst[i].green = darken(src[i].green);
    dst[i].blue = darken(src[i].blue);
  }
}

// Dividing by full scale lets a full mask keep alpha exactly; in 8 bits, 128 under a mask of 128
// gives 16384 / 255 = 64.
Pix* MaskPixels(const Pix* mask, Pix* p, int n) {
  if (n <= 0) return p;
  for (int i = 0; i < n; ++i)
    p[i].alpha = Channel(uint32_t(p[i].alpha) * mask[i].alpha / uint32_t(BuildTraits::kWhiteLevel));
  return p + n;
}

void ScaleArray(int* p, int* q, int n, unsigned shift) {
  // Shifting a 64-bit value by 64 or more is undefined, hence the limit.
  shift = std::min(shift, 62u);
  for (int i = 0; i < n; ++i) p[i] = int((int64_t(p[i]) * q[i]) >> shift);
}

#endif
