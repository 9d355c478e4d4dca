/*
 * Resizes an image with integer arithmetic when the heights are equal, both sides are halved, or
 * the height alone is halved. The constructor takes views of both images, picks the shape and
 * builds a start column and up to four weights for each destination column. Resample then passes
 * the rows, on this thread or in groups on the queue, to the line method for that shape. Those
 * methods read the shared tables and write just their own destination row, so rows can run in any
 * order. Images that fit no shape leave Applies() false, and Resample then does nothing.
 */
#include "pixelops/maputil/HalvedSizeResample.h"

#include <algorithm>
#include <cmath>
#if defined(KRV_BUILD_8BIT)
#include <emmintrin.h>
#endif

#include "image/queue/BankQueue.h"
#include "pixelops/maputil/RowJobs.h"
#include "host/Host.h"

namespace {

using ChannelValue = BuildTraits::Channel;
constexpr int32_t kFull = int32_t(kBuildWhiteLevel);

// Both the view and the world must report this build's depth. A mismatch gives an empty view,
// which SetResampleType later turns into kNotHandled.
ImageView PixelsOf(const PixWorld& world) {
  ImageView v = ViewOf(&world);
  return v.Holds(kBuildBitsPerPixel) && world.ImageBitDepth() == kBuildBitsPerPixel ? v : ImageView{};
}

ChannelValue Clamp(int32_t v) { return ChannelValue(std::clamp(v, 0, kFull)); }

// Channel c of a pixel, alpha first, by name: the members are four objects, not an array
// that one of them could index.
template <typename P>
inline auto& Channel(P& p, int c) {
  // Index 3 is blue, so a loop from 1 to 3 covers the colours and skips alpha.
  return c == 0 ? p.alpha : c == 1 ? p.red : c == 2 ? p.green : p.blue;
}
inline int32_t Ch(const Pix& p, int c) { return Channel(p, c); }
inline void SetCh(Pix& p, int c, int32_t v) { Channel(p, c) = Clamp(v); }

}  // namespace

// The order matters: the shape is judged from the views, and the tables are built only for a
// handled shape, because BuildTables divides by the destination width and relies on the width
// limit.
AspectResample::AspectResample(Host* host, const PixWorld& source, const PixWorld& destination, bool opaque,
                               bool second)
    : HostDependent(host),
      mSource(PixelsOf(source)),
      mDestination(PixelsOf(destination)),
      mOpaque(opaque),
      mSecond(second) {
  mDestWidth = int32_t(mDestination.width);
  mSourceLastColumn = int32_t(mSource.width - 1);
  SetResampleType();
  mApplies = mResampleType != kNotHandled;
  if (!mApplies) return;
  try {
    BuildTables();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the tables are
    // released here before the exception goes on.
    CleanUp();
    throw;
  }
  // Draft takes one source pixel per destination pixel instead of averaging. Without a host the
  // full weighting is used.
  mDraft = host && host->GetQuality() == 1;
}

AspectResample::~AspectResample() { CleanUp(); }

void AspectResample::CleanUp() {
  mStartColumn = {};
  for (auto& w : mWeight) w = {};
}

// For a 1920 x 1080 source, 960 x 540 is kHalfSize and 1280 x 540 is kHalfHeight, while 640 x 540
// is not handled because 1920 < 3 * 640 fails. The strict limit keeps a destination column under
// three source columns wide, so it touches at most four of them, the number of weight tables.
void AspectResample::SetResampleType() {
  mResampleType = kNotHandled;
  const long sw = mSource.width, sh = mSource.height, dw = mDestination.width, dh = mDestination.height;
  if (!mSource.HasPixels() || !mDestination.HasPixels()) return;
  if (sh == dh && sw < 3 * dw) {
    mResampleType = kFullHeight;
  } else if (sh == 2 * dh) {
    if (sw == 2 * dw) mResampleType = kHalfSize;
    else if (sw < 3 * dw) mResampleType = kHalfHeight;
  }
}

// Destination column i covers the source span from b to c, and each source column gets its share
// of that span in 1/256. The last weight is the remainder, so the sum stays 256 and a flat area
// keeps its value. From 5 columns to 2, column 0 spans 0 to 2.5 with weights 102, 102, 52, and
// column 1 spans 2.5 to 5 with 51, 102, 103.
void AspectResample::BuildTables() {
  const long sw = mSource.width, dw = mDestination.width;
  mStartColumn.assign(size_t(dw), 0);
  for (auto& w : mWeight) w.assign(size_t(dw), 0);
  mWidening = sw <= dw;
  // The halving test uses integer division: 5 to 2 counts as half or more, since 2 > 2 is false.
  // In kNarrowing a span is under two columns wide and touches at most three, so the fourth weight
  // stays 0.
  mColumnMode = sw <= dw ? kWidening : (dw > sw / 2 ? kNarrowing : kNarrowingByHalfOrMore);
  for (long i = 0; i < dw; ++i) {
    const float b = (float(i) * float(sw)) / float(dw);
    const float c = (float(i + 1) * float(sw)) / float(dw);
    const int32_t start = int32_t(b);
    // The small subtraction keeps a span ending exactly on a column border from claiming the next
    // column: an end of 5.0 gives column 4.
    const int32_t last = std::min(int32_t(double(c) - 0.00001), mSourceLastColumn);
    const size_t k = size_t(i);
    mStartColumn[k] = start;
    if (last <= start) {
      mWeight[0][k] = 256;
      continue;
    }
    const int32_t w0 = int32_t((float(start + 1) - b) * 256.0f / (c - b));
    mWeight[0][k] = w0;
    const int32_t n = last - start + 1;
    if (n == 2) {
      mWeight[1][k] = 256 - w0;
    } else {
      const int32_t w1 = int32_t(256.0 / double(c - b));
      mWeight[1][k] = w1;
      if (n == 3) {
        mWeight[2][k] = 256 - w1 - w0;
      } else {
        // The limit keeps the fourth weight from going negative. From 11 columns to 4, column 1
        // spans 2.75 to 5.5 and gets 23, 93, 93, 47.
        const int32_t w2 = std::min(w1, 256 - w1 - w0);
        mWeight[2][k] = w2;
        mWeight[3][k] = 256 - w2 - w1 - w0;
      }
    }
  }
}

// Unchecked: k must be 0 to 3 and x a destination column, and the tables are empty when Applies()
// is false.
int32_t AspectResample::Weight(int k, long x) const { return mWeight[k][size_t(x)]; }

void AspectResample::Resample() {
  if (!mApplies) return;
  const long rows = mDestination.height;
  const bool queue = mHost && mHost->GetBankQueue() != nullptr;
  // Two groups per processor, at most 64: 8 processors ask for 16 groups.
  const int groupsWanted = queue ? int(std::min<unsigned long>(2 * BankQueue::CountProcessors(), 64)) : 1;
  const auto groups = RowJobs::SplitRows(rows, groupsWanted, 1);
  auto line = [this](long y) {
    if (mResampleType == kHalfSize) ResampleHalfSizeLine(y);
    else if (mResampleType == kHalfHeight) ResampleHalfHeightLine(y);
    else ResampleFullHeightLine(y);
  };
  // Captures the group list and the line lambda by reference, so no job may still be running it
  // when Resample returns.
  auto runGroup = [&](int g) {
    for (long y = groups[size_t(g)].first; y < groups[size_t(g)].end; ++y) line(y);
  };
  if (!queue) {
    for (size_t g = 0; g < groups.size(); ++g) runGroup(int(g));
    return;
  }
  RowJobs::RunGroups(mHost, int(groups.size()), runGroup);
}

void AspectResample::ResampleFullHeightLine(long y) const {
  const Pix* s = mSource.PixelRow<Pix>(y);
  Pix* d = mDestination.PixelRow<Pix>(y);
  if (mDraft) {
    for (long x = 0; x < mDestWidth; ++x) d[x] = s[mStartColumn[size_t(x)]];
    return;
  }
  const int first = mOpaque ? 1 : 0;
  for (long x = 0; x < mDestWidth; ++x) {
    const size_t k = size_t(x);
    // Columns past the last carry weight 0 (the three-column form reads one at the edge).
    const long s0 = mStartColumn[k];
    const Pix c[4] = {s[s0], s[std::min<long>(s0 + 1, mSourceLastColumn)], s[std::min<long>(s0 + 2, mSourceLastColumn)],
                      s[std::min<long>(s0 + 3, mSourceLastColumn)]};
    const int32_t w0 = mWeight[0][k], w1 = mWeight[1][k], w2 = mWeight[2][k], w3 = mWeight[3][k];
    if (mColumnMode == kWidening) {
      // The last column of a widened row lies wholly in the last source column, so it is copied.
      if (x == mDestWidth - 1) {
        d[x] = s[mSourceLastColumn];
        continue;
      }
      if (w0 >= 256) {
        d[x] = c[0];
        continue;
      }
    }
    Pix out;
    for (int ch = first; ch < 4; ++ch) {
      int32_t v;
      const bool four = mColumnMode == kNarrowingByHalfOrMore && w3 != 0;
      // The opaque case may use three columns with w2 at 0. The result is the same as the
      // two-column form, because w1 is then 256 - w0.
      const bool three = !four && mColumnMode != kWidening &&
                         (w2 != 0 || (mOpaque && mColumnMode == kNarrowingByHalfOrMore));
      if (four) v = (w0 * Ch(c[0], ch) + w1 * Ch(c[1], ch) + w2 * Ch(c[2], ch) + w3 * Ch(c[3], ch)) >> 8;
      else if (three) v = (w0 * Ch(c[0], ch) + w1 * Ch(c[1], ch) + w2 * Ch(c[2], ch)) >> 8;
      else v = Ch(c[1], ch) + ((w0 * (Ch(c[0], ch) - Ch(c[1], ch))) >> 8);
      SetCh(out, ch, v);
    }
    if (mOpaque) out.alpha = ChannelValue(kFull);
    d[x] = out;
  }
}

void AspectResample::ResampleHalfHeightLine(long y) const {
  const Pix* top = mSource.PixelRow<Pix>(2 * y);
  const Pix* bottom = mSource.PixelRow<Pix>(2 * y + 1);
  Pix* d = mDestination.PixelRow<Pix>(y);
  if (mDraft) {
    for (long x = 0; x < mDestWidth; ++x) d[x] = top[mStartColumn[size_t(x)]];
    return;
  }
  const int first = mOpaque ? 1 : 0;
  for (long x = 0; x < mDestWidth; ++x) {
    const size_t k = size_t(x);
    const long s0 = mStartColumn[k];
    const int32_t w0 = mWeight[0][k], w1 = mWeight[1][k], w2 = mWeight[2][k], w3 = mWeight[3][k];
    // Adds the upper and lower pixel of a column first. The total weight is therefore 512, which
    // is why the sums below shift by 9 and the single-column case by 1.
    auto pair = [&](long column, int ch) {
      column = std::min<long>(column, mSourceLastColumn);  // past the last: weight 0
      return Ch(top[column], ch) + Ch(bottom[column], ch);
    };
    Pix out;
    for (int ch = first; ch < 4; ++ch) {
      int32_t v;
      if (mColumnMode == kWidening) {
        v = w0 < 256 ? (w0 * pair(s0, ch) + (256 - w0) * pair(s0 + 1, ch)) >> 9 : pair(s0, ch) >> 1;
      } else if (mColumnMode == kNarrowingByHalfOrMore && w3 != 0) {
        v = (w0 * pair(s0, ch) + w1 * pair(s0 + 1, ch) + w2 * pair(s0 + 2, ch) + w3 * pair(s0 + 3, ch)) >> 9;
      } else if (mColumnMode == kNarrowingByHalfOrMore || w2 != 0) {
        v = (w0 * pair(s0, ch) + w1 * pair(s0 + 1, ch) + w2 * pair(s0 + 2, ch)) >> 9;
      } else {
        v = (w0 * pair(s0, ch) + (256 - w0) * pair(s0 + 1, ch)) >> 9;
      }
      SetCh(out, ch, v);
    }
    if (mOpaque) out.alpha = ChannelValue(kFull);
    d[x] = out;
  }
}

// Averages 2 x 2 blocks and drops the fraction, so 1, 2, 2, 2 gives 1. The weight tables are not
// used.
void AspectResample::ResampleHalfSizeLine(long y) const {
  const Pix* top = mSource.PixelRow<Pix>(2 * y);
  const Pix* bottom = mSource.PixelRow<Pix>(2 * y + 1);
  Pix* d = mDestination.PixelRow<Pix>(y);
  if (mDraft) {
    for (long x = 0; x < mDestWidth; ++x) d[x] = top[2 * x];
    return;
  }
  // Each member written out, so the loop runs on whole vectors of channels.
  auto average = [](int32_t a, int32_t b, int32_t c, int32_t e) {
    return ChannelValue(std::min((a + b + c + e) >> 2, kFull));
  };
  long x = 0;
#if defined(KRV_BUILD_8BIT)
  // Four destination pixels a step: the eight source bytes of each channel pair widened to
  // 16 bits, the pixel pairs added, shifted right by 2 and packed back.
  const __m128i zero = _mm_setzero_si128();
  // Takes four source pixels from each row and returns two averaged pixels as 16-bit channels.
  // Four bytes add up to at most 1020, so the lanes cannot overflow.
  auto pairSums = [zero](__m128i t, __m128i b) {
    const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
    const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
    return _mm_srli_epi16(_mm_unpacklo_epi64(_mm_add_epi16(lo, _mm_srli_si128(lo, 8)),
                                             _mm_add_epi16(hi, _mm_srli_si128(hi, 8))), 2);
  };
  // A step reads eight source pixels per row. As the source is exactly twice as wide, x + 4 <=
  // mDestWidth keeps the loads inside the row, and the plain loop below finishes the remaining
  // columns.
  for (; x + 4 <= mDestWidth; x += 4) {
    const __m128i* t = reinterpret_cast<const __m128i*>(top + 2 * x);
    const __m128i* b = reinterpret_cast<const __m128i*>(bottom + 2 * x);
    const __m128i first = pairSums(_mm_loadu_si128(t), _mm_loadu_si128(b));
    const __m128i second = pairSums(_mm_loadu_si128(t + 1), _mm_loadu_si128(b + 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(first, second));
  }
#endif
  for (; x < mDestWidth; ++x) {
    const Pix& a = top[2 * x];
    const Pix& b = top[2 * x + 1];
    const Pix& c = bottom[2 * x];
    const Pix& e = bottom[2 * x + 1];
    Pix out;
    out.alpha = average(a.alpha, b.alpha, c.alpha, e.alpha);
    out.red = average(a.red, b.red, c.red, e.red);
    out.green = average(a.green, b.green, c.green, e.green);
    out.blue = average(a.blue, b.blue, c.blue, e.blue);
    d[x] = out;
  }
  // Both loops average alpha like a colour, so full alpha is written over it afterwards.
  if (mOpaque)
    for (long x = 0; x < mDestWidth; ++x) d[x].alpha = ChannelValue(kFull);
}
