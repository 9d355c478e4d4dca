/*
 * Builds one table per colour channel with two straight segments, shadows to midtones and midtones
 * to highlights, and looks every pixel up by its luminance. The TonerRenderer constructor must
 * have the three colours in the snapshot before it fills the tables, whether from the key frame or
 * from its caller. TonerPass only borrows the table pointers and never mixes in the source, so it
 * needs no amount. Both the renderer and the pass depend on the snapshot staying alive.
 */
#include "filters/color/toner/TonerRenderer.h"

#include "filters/color/common/ColorPixelPass.h"
#include "filters/color/common/ColorLookupRows.h"
#include "filters/color/common/ColorTableFill.h"
#include "filters/color/common/ColourParameter.h"
#include "params/BaseKeyFrame.h"

namespace TonerFilterNS {

namespace {

using colorlut::Entry;
using Channel = BuildTraits::Channel;

// Entries first .. end-1 of one channel's two segments, meeting at the midtones in the
// table's middle.
void FillEntries(Entry* table, Channel shadows, Channel midtones, Channel highlights, size_t first, size_t end) {
#if defined(KRV_BUILD_FLOAT)
  for (size_t i = first; i < end; ++i) {
    // Entry 16384 belongs to the lower segment, where its fraction reaches 1 and gives the
    // midtones. The upper segment starts just after it.
    if (double(i) <= 16384.0) {
      const float s = float(double(i + i) * double(colorlut::kFloatStep));
      table[i] = shadows + (midtones - shadows) * s;
    } else {
      const float s = float((double(float(i) * colorlut::kFloatStep) - 0.5) * 2.0);
      table[i] = midtones + (highlights - midtones) * s;
    }
  }
#elif defined(KRV_BUILD_8BIT)
  constexpr double kOneOver255 = double(PixelConvert::kOneOver255);
  for (size_t i = first; i < end; ++i) {
    // The middle, 127.5, falls between entries 127 and 128, so neither sits exactly on the
    // midtones position.
    const bool lower = double(i) <= 127.5;
    const double from = lower ? double(i) : double(i) - 127.5;
    // Doubling stretches half the table over a full fraction. Entry 128 is 0.5 above the middle
    // and gets s = 257; with midtones 127 and highlights 255 it becomes 127 + (257 * 128 >> 16) =
    // 127.
    const int64_t s = int64_t(from * 2.0 * kOneOver255 * 65536.0);
    const int64_t low = lower ? shadows : midtones, high = lower ? midtones : highlights;
    table[i] = Entry(low + ((s * (high - low)) >> 16));
  }
#else
  for (size_t i = first; i < end; ++i) {
    const bool lower = i <= 16384;
    // The index is unsigned, so 16384 is subtracted only in the upper segment, where it cannot
    // wrap. Entry 24576 gives s = 16384, halfway from midtones to highlights.
    const int64_t s = lower ? int64_t(2 * i) : int64_t(2 * (i - 16384));
    const int64_t low = lower ? shadows : midtones, high = lower ? midtones : highlights;
    // The difference is signed, so a segment may also fall, for example when the midtones are
    // brighter than the highlights.
    table[i] = Entry(low + ((s * (high - low)) >> 15));
  }
#endif
}

}  // namespace

TonerRenderer::TonerRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                             TonerParams& params, bool parametersFilled)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  if (!parametersFilled) {
    mParams.mHighlights = colorfamily::ColourOfBuild(keyFrame.GetParamValue(kHighlightsID).Colour());
    mParams.mMidtones = colorfamily::ColourOfBuild(keyFrame.GetParamValue(kMidtonesID).Colour());
    mParams.mShadows = colorfamily::ColourOfBuild(keyFrame.GetParamValue(kShadowsID).Colour());
  }
  mParams.mRedTable = colorlut::AllocateTable();
  mParams.mGreenTable = colorlut::AllocateTable();
  mParams.mBlueTable = colorlut::AllocateTable();
  const Pix& s = mParams.mShadows;
  const Pix& m = mParams.mMidtones;
  const Pix& h = mParams.mHighlights;
  // The range is split by index and every range covers all three channels; no entry relies on a
  // neighbour.
  colorlut::FillInParallel(host, colorlut::kTableLength, [&](size_t first, size_t end) {
    FillEntries(mParams.mRedTable.get(), s.red, m.red, h.red, first, end);
    FillEntries(mParams.mGreenTable.get(), s.green, m.green, h.green, first, end);
    FillEntries(mParams.mBlueTable.get(), s.blue, m.blue, h.blue, first, end);
  });
  mRed.mTable = mParams.mRedTable.get();
  mGreen.mTable = mParams.mGreenTable.get();
  mBlue.mTable = mParams.mBlueTable.get();
}

void TonerRenderer::Render() { RunColorPixelPass(GetHost(), mSource, mDest, TonerPass(*this)); }

TonerPass::TonerPass(const TonerRenderer& renderer)
    : mRed(renderer.mRed.mTable), mGreen(renderer.mGreen.mTable), mBlue(renderer.mBlue.mTable) {}

#if defined(KRV_BUILD_FLOAT)
void TonerPass::Row(const Pix* in, Pix* out, long width) const {
  // The last two arguments turn mixing off and give the source no share, as in the single-pixel
  // version below.
  colorlut::ReadRampRow(mRed, mGreen, mBlue, in, out, width, false, 0.0f);
}
#endif

void TonerPass::operator()(const Pix& in, Pix& out) const {
#if defined(KRV_BUILD_FLOAT)
  colorlut::ReadRamp(mRed, mGreen, mBlue, in, out, false, 0.0f);
#else
  // The weights add up to 256, so greys keep their value as the level. They differ from the tint
  // pass: pure green at 255 gives 136 * 255 >> 8 = 135 here.
  const long level = (77 * long(in.red) + 136 * long(in.green) + 43 * long(in.blue)) >> 8;
  // The level is already fixed, so writing red cannot disturb the later lookups even if in and out
  // are the same pixel.
  out.red = colorlut::Read(mRed, level);
  out.green = colorlut::Read(mGreen, level);
  out.blue = colorlut::Read(mBlue, level);
#endif
}

}  // namespace TonerFilterNS
