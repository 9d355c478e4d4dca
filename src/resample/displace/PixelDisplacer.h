#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "resample/area/LayerTransparency.h"
#include "resample/displace/DisplaceMixing.h"

// Displacers of the integer builds: one line of a purely translated motion-blur sample is
// produced by mixing a fixed pattern of source pixels (taps) with integer weights in 1/256.
// Each object is built on the stack for one MixPixels call and destroyed.
#if !defined(KRV_BUILD_FLOAT)

using displace::PixelDisplacerCompositeType;

class PixelDisplacer {
 public:
  using M = displace::Mixer<Pix>;

  // A source the displacers read: pixels of this build's depth. Any other source counts as
  // having no image, so every tap on it is transparent.
  static bool Readable(const PixWorld& source) {
    return source.GetBaseAddress() && source.ImageBitDepth() == kBuildBitsPerPixel;
  }
  static int ReadableWidth(const PixWorld& source) { return Readable(source) ? int(source.GetWidth()) : 0; }
  static int ReadableHeight(const PixWorld& source) { return Readable(source) ? int(source.GetHeight()) : 0; }

  void SetBackgroundColor(const Pix& c) {
    mBackgroundColor = c;
    mCompositeType = displace::kPixelDisplacerOverColor;
  }

  void Mix4Pixels(const Pix& t0, const Pix& t1, const Pix& t2, const Pix& t3, Pix* result) const;
  void Mix4PixelsOverColor(const Pix& t0, const Pix& t1, const Pix& t2, const Pix& t3, Pix* dst) const;
  void Mix4PixelsOverOpaque(const Pix& t0, const Pix& t1, const Pix& t2, const Pix& t3, Pix* dst) const;
  void MixDeflickerPixels(const Pix& upper, const Pix& middle, const Pix& lower, Pix* result) const;

  const Pix& BackgroundColor() const { return mBackgroundColor; }
  PixelDisplacerCompositeType CompositeType() const { return mCompositeType; }
  const uint32_t* Weights() const { return mWeight; }

 protected:
  PixelDisplacer(const PixWorld& source, LayerTransparency transparency, PixelDisplacerCompositeType type,
                 bool deflicker);

  // The four-tap mix laid onto dst by the composite type.
  void Lay4(const Pix* taps, Pix* dst) const;
  void Lay(const Pix& m, Pix* dst, bool testEmpty = true) const {
    M::Lay(dst, m, mCompositeType, mBackgroundColor, testEmpty);
  }
  // The address of P(row, 0), or null for a row outside the source.
  const Pix* Row(int row) const;
  int SourceWidth() const;

  Pix mBackgroundColor;
  bool mOpaque;
  PixelDisplacerCompositeType mCompositeType;
  bool mDeflicker;
  int32_t mSourceHeight;
  const PixWorld* mSource;
  uint32_t mWeight[4] = {0, 0, 0, 0};
};

class RollCrawlDisplacer : public PixelDisplacer {
 public:
  void Mix2Pixels(const Pix& first, const Pix& second, Pix* result) const;
  void Mix2PixelsOverColor(const Pix& first, const Pix& second, Pix* dst) const;
  void Mix2PixelsOverOpaque(const Pix& first, const Pix& second, Pix* dst) const;

 protected:
  RollCrawlDisplacer(uint32_t fraction, const PixWorld& source, LayerTransparency transparency,
                     PixelDisplacerCompositeType type, bool deflicker);
  // The two-tap mix laid onto dst by the composite type.
  void Lay2(const Pix& first, const Pix& second, Pix* dst) const;
  // The two-column mix over vertically filtered columns (the deflicker displacers); filter(k)
  // gives the filtered source column k, which is inside the source.
  template <typename Filter>
  void MixFilteredColumns(Filter filter, Pix* dst, int x, int count) const;

  int32_t mFraction;
  int32_t mFractionComplement;
};

class InPlaceMixer : public PixelDisplacer {
 public:
  InPlaceMixer(const PixWorld& source, LayerTransparency transparency, PixelDisplacerCompositeType type,
               bool deflicker);
  void MixPixels(Pix* dst, int line, int x, int count);
};

class RollDisplacer : public RollCrawlDisplacer {
 public:
  RollDisplacer(uint32_t fraction, const PixWorld& source, LayerTransparency transparency,
                PixelDisplacerCompositeType type, bool deflicker);
  void MixPixels(Pix* dst, int line, int x, int count);
};

class CrawlDisplacer : public RollCrawlDisplacer {
 public:
  CrawlDisplacer(uint32_t fraction, const PixWorld& source, LayerTransparency transparency,
                 PixelDisplacerCompositeType type, bool deflicker);
  void MixPixels(Pix* dst, int line, int x, int count);
};

class DiagonalDisplacer : public PixelDisplacer {
 public:
  DiagonalDisplacer(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, const PixWorld& source,
                    LayerTransparency transparency, PixelDisplacerCompositeType type);
  void MixPixels(Pix* dst, int line, int x, int count);
};

class DiagonalDeflickerDisplacer : public RollCrawlDisplacer {
 public:
  DiagonalDeflickerDisplacer(uint32_t horizontalFraction, uint32_t verticalFraction, const PixWorld& source,
                             LayerTransparency transparency, PixelDisplacerCompositeType type);
  void MixPixels(Pix* dst, int line, int x, int count);
};

#endif
