/*
 * Mixes one world into another over the pixels they share. Each public call turns its amount into
 * the weight the result keeps, puts the one-pixel mix in a lambda and gives it to
 * ForEachPairInStrips, which builds a strip renderer over the overlap and processes it. The
 * renderer holds the lambda by reference, so the lambda has to live until Process is done with it.
 */
#include "pixelops/maputil/PixMapMix.h"

#include "image/render/SimpleMPRenderer.h"
#include "pixelops/maputil/MapChannels.h"
#include "pixelops/maputil/PixelMix.h"

using namespace MapChannels;

namespace {

// The pixel pairs of two worlds' overlap, in strips of rows on the module's job queue. Each
// pixel is mixed on its own, so the result does not depend on how the rows are split.
template <typename F>
class PairStrips : public SimpleMPRenderer {
 public:
  PairStrips(const Overlap& overlap, const F& f)
      : SimpleMPRenderer(int(overlap.pixels), int(overlap.rows), nullptr, false, nullptr, nullptr),
        mOverlap(overlap),
        mF(f) {}

  void RenderStrip(LongRect& strip, uint32_t, SimpleRenderLineSequence*) override {
    // The strip is cut to the overlap's rows, so one that reaches past them touches no pixel
    // outside.
    for (long y = std::max<long>(strip.top, 0); y < std::min<long>(strip.bottom, mOverlap.rows); ++y) {
      const Pix* s = mOverlap.src.PixelRow<Pix>(y);
      Pix* d = mOverlap.dst.PixelRow<Pix>(y);
      for (long x = 0; x < mOverlap.pixels; ++x) mF(s[x], d[x]);
    }
  }

 private:
  const Overlap mOverlap;
  const F& mF;
};

template <typename F>
void ForEachPairInStrips(const PixWorld& source, const PixWorld& destination, const F& f) {
  const Overlap o = OverlapOf(source, destination);
  if (o.rows <= 0 || o.pixels <= 0) return;
  PairStrips<F> strips(o, f);
  SimpleRenderProcess process(nullptr, &strips);
  process.Process(0, kStyleStrip);
}

}  // namespace

void MixPixMapsAlphaAware(const PixWorld& src, const PixWorld& dst, float amount) {
  if (amount == 0.0f) return;
  const float f = PixelMix::ResultWeight(amount);
  // The test is negated so that a NaN weight returns too; amount 384 gives f = -0.5 and dst stays
  // as it is.
  if (!(f >= 0.0f && f <= 1.0f)) return;
  ForEachPairInStrips(src, dst, [f](const Pix& s, Pix& d) { PixelMix::MixAlphaAware(s, d, f); });
}

void MixPixMapsNoComposite(const PixWorld& src, const PixWorld& dst, float amount) {
  if (amount == 0.0f) return;
  const float f = PixelMix::ResultWeight(amount);
  // Amount 512 gives f = -1, so a colour becomes 2s - d before it is stored; NaN also sets the
  // limit.
  const bool limitAlpha = !(f >= 0.0f && f <= 1.0f);
  ForEachPairInStrips(src, dst, [f, limitAlpha](const Pix& s, Pix& d) { PixelMix::MixNoComposite(s, d, f, limitAlpha); });
}

void MixPixMapsNoComposite(const PixWorld& src, const PixWorld& dst, unsigned int amount) {
  MixPixMapsNoComposite(src, dst, float(amount));
}
