/*
 * Builds the displacers and supplies what their line operations share: finding a source row,
 * mixing taps, and laying the mix onto a destination pixel. Constructors set the weights, and the
 * mixing calls only read them. Lay2 and Lay4 follow the stored composite type, while the public
 * OverColor and OverOpaque calls fix the rule themselves. The source is held by pointer, so it
 * must outlive the displacer.
 */
#include "resample/displace/PixelDisplacer.h"

#include <utility>

#if !defined(KRV_BUILD_FLOAT)

// An unreadable source gets height 0, so Row gives null for every line. The background is opaque
// black until SetBackgroundColor replaces it.
PixelDisplacer::PixelDisplacer(const PixWorld& source, LayerTransparency transparency,
                               PixelDisplacerCompositeType type, bool deflicker)
    : mBackgroundColor(M::Make(M::kFull, 0, 0, 0)),
      mOpaque(transparency == kLayerOpaque),
      mCompositeType(type),
      mDeflicker(deflicker),
      mSourceHeight(ReadableHeight(source)),
      mSource(&source) {}

const Pix* PixelDisplacer::Row(int row) const {
  if (row < 0 || row >= mSourceHeight) return nullptr;
  const auto* base = static_cast<const uint8_t*>(mSource->GetBaseAddress());
  // The stride is in bytes, so the offset is added before the cast to Pix.
  return reinterpret_cast<const Pix*>(base + long(row) * mSource->GetRowBytes());
}

int PixelDisplacer::SourceWidth() const { return ReadableWidth(*mSource); }

// Needs mWeight filled to a sum of 256; it stays all zero in displacers whose constructor sets no
// four-tap weights.
void PixelDisplacer::Mix4Pixels(const Pix& t0, const Pix& t1, const Pix& t2, const Pix& t3, Pix* result) const {
  const Pix taps[4] = {t0, t1, t2, t3};
  *result = M::MixN(mWeight, taps, 4);
}

void PixelDisplacer::Mix4PixelsOverColor(const Pix& t0, const Pix& t1, const Pix& t2, const Pix& t3,
                                         Pix* dst) const {
  const Pix taps[4] = {t0, t1, t2, t3};
  // An empty mix copies the background whole, its alpha included.
  M::LayOverColor(dst, M::MixN(mWeight, taps, 4), mBackgroundColor);
}

void PixelDisplacer::Mix4PixelsOverOpaque(const Pix& t0, const Pix& t1, const Pix& t2, const Pix& t3,
                                          Pix* dst) const {
  const Pix taps[4] = {t0, t1, t2, t3};
  // An empty mix leaves dst untouched; a fully opaque one replaces it, alpha included.
  M::LayOverOpaque(dst, M::MixN(mWeight, taps, 4));
}

// Uses the fixed weights 64, 128, 64, not mWeight.
void PixelDisplacer::MixDeflickerPixels(const Pix& upper, const Pix& middle, const Pix& lower, Pix* result) const {
  *result = M::MixDeflicker(upper, middle, lower);
}

void PixelDisplacer::Lay4(const Pix* taps, Pix* dst) const { Lay(M::MixN(mWeight, taps, 4), dst); }

// The complement matters only when RollDisplacer::MixPixels swaps it with the fraction above the
// source.
RollCrawlDisplacer::RollCrawlDisplacer(uint32_t fraction, const PixWorld& source, LayerTransparency transparency,
                                       PixelDisplacerCompositeType type, bool deflicker)
    : PixelDisplacer(source, transparency, type, deflicker),
      mFraction(int32_t(fraction)),
      mFractionComplement(256 - int32_t(fraction)) {}

// With fraction 64 and equal alphas, reds 100 and 200 give (64 * 100 + 192 * 200) >> 8 = 175.
void RollCrawlDisplacer::Mix2Pixels(const Pix& first, const Pix& second, Pix* result) const {
  *result = M::Mix2(first, second, mFraction);
}

void RollCrawlDisplacer::Mix2PixelsOverColor(const Pix& first, const Pix& second, Pix* dst) const {
  bool weighted = false;
  Pix m = M::Mix2(first, second, mFraction, &weighted);
  // Taps of different alphas always blend, so an empty mix there gives the background
  // colour at full alpha.
  M::LayOverColor(dst, m, mBackgroundColor, !weighted);
}

void RollCrawlDisplacer::Mix2PixelsOverOpaque(const Pix& first, const Pix& second, Pix* dst) const {
  M::LayOverOpaque(dst, M::Mix2(first, second, mFraction));
}

void RollCrawlDisplacer::Lay2(const Pix& first, const Pix& second, Pix* dst) const {
  bool weighted = false;
  Pix m = M::Mix2(first, second, mFraction, &weighted);
  // Only the over-colour rule reads the flag.
  Lay(m, dst, !weighted);
}

InPlaceMixer::InPlaceMixer(const PixWorld& source, LayerTransparency transparency, PixelDisplacerCompositeType type,
                           bool deflicker)
    : PixelDisplacer(source, transparency, type, deflicker) {}

RollDisplacer::RollDisplacer(uint32_t fraction, const PixWorld& source, LayerTransparency transparency,
                             PixelDisplacerCompositeType type, bool deflicker)
    : RollCrawlDisplacer(fraction, source, transparency, type, deflicker) {
  if (deflicker) {
    // Fraction 64 gives 16, 80, 112 and the remainder 48, for lines line - 1 to line + 2.
    auto d = displace::MakeDeflickerWeights(fraction);
    for (int i = 0; i < 4; ++i) mWeight[i] = d.w[i];
  }
}

CrawlDisplacer::CrawlDisplacer(uint32_t fraction, const PixWorld& source, LayerTransparency transparency,
                               PixelDisplacerCompositeType type, bool deflicker)
    : RollCrawlDisplacer(fraction, source, transparency, type, deflicker) {}

DiagonalDisplacer::DiagonalDisplacer(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, const PixWorld& source,
                                     LayerTransparency transparency, PixelDisplacerCompositeType type)
    : PixelDisplacer(source, transparency, type, false) {
  // Order is upper left, upper right, lower left, lower right; the sum must be 256, as nothing
  // normalises it.
  mWeight[0] = w0;
  mWeight[1] = w1;
  mWeight[2] = w2;
  mWeight[3] = w3;
}

DiagonalDeflickerDisplacer::DiagonalDeflickerDisplacer(uint32_t horizontalFraction, uint32_t verticalFraction,
                                                       const PixWorld& source, LayerTransparency transparency,
                                                       PixelDisplacerCompositeType type)
    : RollCrawlDisplacer(horizontalFraction, source, transparency, type, true) {
  // These weights filter each column vertically; mFraction then mixes neighbouring filtered
  // columns.
  auto d = displace::MakeDeflickerWeights(verticalFraction);
  for (int i = 0; i < 4; ++i) mWeight[i] = d.w[i];
}

#endif
