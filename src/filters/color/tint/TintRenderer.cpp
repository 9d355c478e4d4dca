/*
 * Precomputes one lookup table per colour channel, then replaces each pixel by the table entries
 * at its luminance. The TintRenderer constructor takes the colours from the key frame or from a
 * snapshot its caller has filled, builds the tables in that snapshot and keeps pointers to them.
 * TintPass copies those pointers and works out the source's share in the number format of the
 * build. The snapshot must therefore outlive both the renderer and the pass.
 */
#include "filters/color/tint/TintRenderer.h"

#include "filters/color/common/ColorPixelPass.h"
#include "filters/color/common/ColorLookupRows.h"
#include "filters/color/common/ColorTableFill.h"
#include "filters/color/common/ColourParameter.h"
#include "params/BaseKeyFrame.h"

namespace TintFilterNS {

namespace {

using colorlut::Entry;

// Entries first .. end-1 of one channel's ramp from black to white.
void FillEntries(Entry* table, BuildTraits::Channel black, BuildTraits::Channel white, size_t first, size_t end) {
#if defined(KRV_BUILD_FLOAT)
  for (size_t i = first; i < end; ++i) table[i] = black + (white - black) * (float(i) * colorlut::kFloatStep);
#elif defined(KRV_BUILD_8BIT)
  // The span is signed, because white may be darker than black in a channel; the ramp then falls.
  const int64_t span = int64_t(white) - int64_t(black);
  for (size_t i = first; i < end; ++i) {
    // i / 255 in 65536ths, as single precision gives it.
    const int64_t s = int64_t(float(i) * PixelConvert::kOneOver255 * 65536.0f);
    // Both the fraction and the shift round down. With black 0 and white 255, entry 128 has s =
    // 32896, and 32896 * 255 >> 16 gives 127.
    table[i] = Entry(black + ((s * span) >> 16));
  }
#else
  const int64_t span = int64_t(white) - int64_t(black);
  // Entry 32768 lands exactly on white, since 32768 * span >> 15 is span; entry 16384 lies
  // halfway.
  for (size_t i = first; i < end; ++i) table[i] = Entry(black + ((int64_t(i) * span) >> 15));
#endif
}

}  // namespace

TintRenderer::TintRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                           TintParams& params, bool parametersFilled)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  if (!parametersFilled) {
    mParams.mBlack = colorfamily::ColourOfBuild(keyFrame.GetParamValue(kMapBlackToID).Colour());
    mParams.mWhite = colorfamily::ColourOfBuild(keyFrame.GetParamValue(kMapWhiteToID).Colour());
    mParams.mAmount = keyFrame.GetParamValue(kTintAmountID).Float() * 0.01f;
  }
  mParams.mRedTable = colorlut::AllocateTable();
  mParams.mGreenTable = colorlut::AllocateTable();
  mParams.mBlueTable = colorlut::AllocateTable();
  // Each entry depends only on its index and the two end colours, so separate ranges can be filled
  // in any order without sharing results.
  colorlut::FillInParallel(host, colorlut::kTableLength, [&](size_t first, size_t end) {
    FillEntries(mParams.mRedTable.get(), mParams.mBlack.red, mParams.mWhite.red, first, end);
    FillEntries(mParams.mGreenTable.get(), mParams.mBlack.green, mParams.mWhite.green, first, end);
    FillEntries(mParams.mBlueTable.get(), mParams.mBlack.blue, mParams.mWhite.blue, first, end);
  });
  // Borrowed pointers: the tables stay owned by the snapshot.
  mRed.mTable = mParams.mRedTable.get();
  mGreen.mTable = mParams.mGreenTable.get();
  mBlue.mTable = mParams.mBlueTable.get();
}

void TintRenderer::Render() { RunColorPixelPass(GetHost(), mSource, mDest, TintPass(*this, mParams)); }

TintPass::TintPass(const TintRenderer& renderer, const TintParams& params)
    : mRed(renderer.mRed.mTable),
      mGreen(renderer.mGreen.mTable),
      mBlue(renderer.mBlue.mTable),
      // At the full amount the pure ramp is written: the source takes no part, not even a NaN.
      mMixInPass(params.mMixInPass && params.mAmount != 1.0f) {
#if defined(KRV_BUILD_FLOAT)
  mKeep = 1.0f - params.mAmount;
#elif defined(KRV_BUILD_8BIT)
  // An amount of 0.25 leaves 0.75 * 65536 = 49152.
  mKeep = long((1.0f - params.mAmount) * 65536.0f);
#else
  // Halving to 32768ths matches the shift by 15 in the mix. It also keeps the product with a
  // channel difference of up to 32768 within 2^30, which fits where long has 32 bits.
  mKeep = long((1.0f - params.mAmount) * 65536.0f) >> 1;
#endif
}

#if defined(KRV_BUILD_FLOAT)
void TintPass::Row(const Pix* in, Pix* out, long width) const {
  colorlut::ReadRampRow(mRed, mGreen, mBlue, in, out, width, mMixInPass, mKeep);
}
#endif

void TintPass::operator()(const Pix& in, Pix& out) const {
#if defined(KRV_BUILD_FLOAT)
  colorlut::ReadRamp(mRed, mGreen, mBlue, in, out, mMixInPass, mKeep);
#else
  // The weights add up to 256, so a grey pixel keeps its value as the level and white reaches the
  // table's last step. Pure green at 255 gives 150 * 255 >> 8 = 149.
  const long level = (77 * long(in.red) + 150 * long(in.green) + 29 * long(in.blue)) >> 8;
  // All three entries are read before anything is written, so in and out may be the same pixel.
  const long ramp[3] = {colorlut::Read(mRed, level), colorlut::Read(mGreen, level), colorlut::Read(mBlue, level)};
  if (!mMixInPass) {
    out.red = Entry(ramp[0]), out.green = Entry(ramp[1]), out.blue = Entry(ramp[2]);
    return;
  }
  // The shift must match the scale the constructor gave mKeep.
  constexpr int kShift = BuildTraits::kWhiteLevel == 255 ? 16 : 15;
  // In 8 bits, with mKeep 49152, source 200 and ramp 100, the result is 100 + (49152 * 100 >> 16)
  // = 175. A source below the ramp gives a negative difference and pulls the result down.
  auto mix = [&](long source, long r) { return BuildTraits::Channel(r + ((mKeep * (source - r)) >> kShift)); };
  out.red = mix(in.red, ramp[0]);
  out.green = mix(in.green, ramp[1]);
  out.blue = mix(in.blue, ramp[2]);
#endif
}

}  // namespace TintFilterNS
