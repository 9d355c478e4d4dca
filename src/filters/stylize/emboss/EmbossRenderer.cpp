/*
 * Renders a relief row by row: each pixel takes a sample P behind it and a sample Q ahead of it
 * along the light offset, and their difference, scaled by the contrast, is added to the
 * background. The constructor turns parameters into offsets and settings, and RenderLine picks a
 * row renderer by quality and relief map. The row renderers share StartRow for pointers and limits
 * and Emitter for writing. Without a map, a row splits into mirrored edge columns and an inner run
 * that needs no index folding. MixLineChannels comes last, because it puts source channels back
 * over finished pixels.
 */
#include "filters/stylize/emboss/EmbossRenderer.h"

#include <algorithm>
#include <cmath>

// The float build's inner columns run one pixel per SSE4.1 vector.
#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
#define KRV_EMBOSS_VECTORS 1
#include <smmintrin.h>

#include "pixelops/blend/RowStreaming.h"
#endif

#include "filters/common/ChooserWeight.h"
#include "filters/stylize/emboss/EmbossParams.h"
#include "image/BuildPixel.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "platform/math/MathConstants.h"

namespace EmbossFilterNS {

namespace {

using Channel = BuildTraits::Channel;
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr float kWhite = float(kBuildWhiteLevel);
constexpr float kToUnit = kInteger ? 1.0f / kWhite : 1.0f;
// The float nearest 1/255, by which colour parameters become 0..1.
constexpr float kByteToUnit = 0.003921569f;
// 2^24 fits an int32_t with ample room, so the casts below are defined and adding a row or column
// number to an offset cannot overflow.
constexpr float kOffsetLimit = 16777216.0f;
// The integer builds' transparent alpha is 0 up to this lightness, then rises four times as
// fast: 25 of 255, 3276 of 32768 (a tenth of full, truncated).
constexpr int32_t kAlphaKnee = kBuildWhiteLevel == 255 ? 25 : 3276;

UnitRgb Unit(const Pix& p) {
  return UnitRgb{float(p.red) * kToUnit, float(p.green) * kToUnit, float(p.blue) * kToUnit};
}

// 0..1; NaN gives 0 (max(0, NaN) answers its first operand).
float Clamp01(float v) { return std::min(std::max(0.0f, v), 1.0f); }

Channel ToChannel(float unit) {
  if constexpr (kInteger)
    return Channel(unit * kWhite + 0.5f);
  else
    return unit;
}

// The weights 77, 150 and 29 add up to 256, so the shift by 8 yields a weighted mean no larger
// than white. In 8 bits a grey of 50 gives 4 × (50 - 25) = 100, and greys from 89 up are held at
// 255.
Channel TransparentAlpha(const Pix& p) {
  if constexpr (kInteger) {
    const int32_t l = (77 * int32_t(p.red) + 150 * int32_t(p.green) + 29 * int32_t(p.blue)) >> 8;
    return Channel(l <= kAlphaKnee ? 0 : std::min<int32_t>(4 * (l - kAlphaKnee), kBuildWhiteLevel));
  } else {
    const float l = (77.0f * p.red + 150.0f * p.green + 29.0f * p.blue) * 0.00390625f;
    return l <= 0.1f ? 0.0f : std::min(1.0f, 4.0f * (l - 0.1f));
  }
}

// Writes one result pixel from its two samples: the background plus the scaled difference,
// limited to 0..1, with the source's alpha or the transparent background's.
template <bool kTransparent, bool kLayer>
struct Emitter {
  float contrast;
  UnitRgb colour;
  const Pix* background;
  int32_t backgroundColumns;
  const Pix* source;
  Pix* out;

  // Equal samples leave the plain background. With P 0.6, Q 0.4, contrast 2 and background 0.5 the
  // result is 0.9; with the samples swapped it is 0.1.
  [[gnu::always_inline]] void operator()(int32_t c, const UnitRgb& p, const UnitRgb& q) const {
    UnitRgb b = colour;
    if constexpr (kLayer) {
      // A layer narrower than the row gives way to the background colour from its last column on.
      if (c < backgroundColumns) b = Unit(background[c]);
    }
    Pix& o = out[c];
    o.red = ToChannel(Clamp01((p.red - q.red) * contrast + b.red));
    o.green = ToChannel(Clamp01((p.green - q.green) * contrast + b.green));
    o.blue = ToChannel(Clamp01((p.blue - q.blue) * contrast + b.blue));
    // The transparent alpha is computed from the pixel just written, so the three colour channels
    // must be stored first.
    if constexpr (kTransparent)
      o.alpha = TransparentAlpha(o);
    else
      o.alpha = source[c].alpha;
  }
};

// The columns [lo, hi) of a row whose taps c + t (t in [minTap, maxTap]) all lie inside a
// source of `width` columns, within the row's `columns`.
struct Interior {
  int32_t lo, hi;
};
// With 100 columns, width 100 and taps from -3 to 3 this gives [3, 97): column 96 still reads 99.
// When the taps reach further than the source is wide, lo becomes columns and hi follows it, so
// the inner run is empty and the whole row is mirrored.
Interior InteriorOf(int32_t columns, int32_t width, int32_t minTap, int32_t maxTap) {
  const int32_t lo = std::clamp(-minTap, 0, columns);
  const int32_t hi = std::clamp(width - maxTap, lo, columns);
  return {lo, hi};
}

// The vertical counterpart of ReflectIndex: callers hand in row numbers above or below the source
// as they are, without folding them first.
const Pix* MirroredRow(const BaseKRVRenderer& r, int32_t row) {
  return static_cast<const Pix*>(r.GetRelectedSrcLine(row));
}

// Row a is the one at the whole step and b its neighbour; c0 and c1 are the same pair in columns.
// Scaling to 0..1 happens once on the weighted sum, not on each of the four taps.
[[gnu::always_inline]] inline UnitRgb Bilinear(const Pix* a, const Pix* b, int32_t c0, int32_t c1, float w00, float w10,
                                               float w01, float w11) {
  const Pix &s00 = a[c0], &s10 = a[c1], &s01 = b[c0], &s11 = b[c1];
  return UnitRgb{
      (w00 * float(s00.red) + w10 * float(s10.red) + w01 * float(s01.red) + w11 * float(s11.red)) * kToUnit,
      (w00 * float(s00.green) + w10 * float(s10.green) + w01 * float(s01.green) + w11 * float(s11.green)) * kToUnit,
      (w00 * float(s00.blue) + w10 * float(s10.blue) + w01 * float(s01.blue) + w11 * float(s11.blue)) * kToUnit};
}

// The bilinear weights of two fractions.
struct Weights {
  float w00, w10, w01, w11;
};
// The four weights add up to 1, so flat areas keep their value. Fractions 0.25 and 0.5 give 0.375,
// 0.125, 0.375 and 0.125.
Weights WeightsOf(float fx, float fy) {
  return {(1.0f - fx) * (1.0f - fy), fx * (1.0f - fy), (1.0f - fx) * fy, fx * fy};
}

// The rows, column steps and weights of the two samples along a row without a relief map:
// P from rows p0 and p1 at columns c + pa and c + pb, Q from q0 and q1 at c + qa and c + qb.
// Draft rows read the first tap of each side only.
struct RowTaps {
  const Pix *p0, *p1, *q0, *q1;
  int32_t pa, pb, qa, qb;
  Weights k;
};

#if defined(KRV_EMBOSS_VECTORS)
// The columns [lo, hi) of a float row whose taps all lie inside the source, on an opaque or
// layered ground, one pixel (alpha, red, green, blue) per vector: the same arithmetic as the
// emitter, with the source's alpha put back last. Draft rows have one tap per side (p0, q0).
// Large results are written past the cache: they are only written, so their old contents
// need not be read.
template <bool kBilinear, bool kLayer>
void EmbossInterior(const RowTaps& t, float contrast, const UnitRgb& colour, const Pix* background, const Pix* source,
                    Pix* out, int32_t lo, int32_t hi, bool stream) {
  auto load = [](const Pix* p) { return _mm_loadu_ps(reinterpret_cast<const float*>(p)); };
  const __m128 w00 = _mm_set1_ps(t.k.w00), w10 = _mm_set1_ps(t.k.w10), w01 = _mm_set1_ps(t.k.w01),
               w11 = _mm_set1_ps(t.k.w11);
  const __m128 gain = _mm_set1_ps(contrast), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
  // The alpha lane's ground may be anything, since that lane is replaced by the source's alpha
  // before the store.
  const __m128 ground = _mm_setr_ps(0.0f, colour.red, colour.green, colour.blue);
  for (int32_t c = lo; c < hi; ++c) {
    __m128 p, q;
    if constexpr (kBilinear) {
      p = _mm_add_ps(
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(w00, load(t.p0 + c + t.pa)), _mm_mul_ps(w10, load(t.p0 + c + t.pb))),
                     _mm_mul_ps(w01, load(t.p1 + c + t.pa))),
          _mm_mul_ps(w11, load(t.p1 + c + t.pb)));
      q = _mm_add_ps(
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(w00, load(t.q0 + c + t.qa)), _mm_mul_ps(w10, load(t.q0 + c + t.qb))),
                     _mm_mul_ps(w01, load(t.q1 + c + t.qa))),
          _mm_mul_ps(w11, load(t.q1 + c + t.qb)));
    } else {
      p = load(t.p0 + c + t.pa);
      q = load(t.q0 + c + t.qa);
    }
    const __m128 b = kLayer ? load(background + c) : ground;
    // max answers its second operand for a NaN: 0.
    const __m128 v = _mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(p, q), gain), b), zero), one);
    // Mask 1 takes lane 0, the alpha, from the source and keeps the three computed colour lanes.
    const __m128 pixel = _mm_blend_ps(v, load(source + c), 1);
    if (stream)
      _mm_stream_ps(reinterpret_cast<float*>(out + c), pixel);
    else
      _mm_storeu_ps(reinterpret_cast<float*>(out + c), pixel);
  }
  // Streamed stores are weakly ordered, so the fence puts them in order before the row counts as
  // done for other threads.
  if (stream) RowStreaming::Fence();
}

// The inner columns of a row as vectors, on the row's ground; results as large as a stream
// is worth are written past the cache when their rows are aligned.
template <bool kBilinear, class RowT>
void VectorColumns(const EmbossRenderer& r, const RowT& row, const RowTaps& taps, Interior inside) {
  const size_t bytes = size_t(r.mDstHeight) * size_t(r.mDstWidth) * sizeof(Pix);
  // _mm_stream_ps needs 16-byte aligned addresses. A float pixel is 16 bytes, so checking the
  // row's start covers every column. The size test uses the whole result, so aligned rows of one
  // image all choose alike.
  const bool stream = bytes >= RowStreaming::kStreamingBytes && (reinterpret_cast<uintptr_t>(row.out) & 15) == 0;
  if (row.background != nullptr) {
    EmbossInterior<kBilinear, true>(taps, r.mContrast, r.mBackgroundColor, row.background, row.source, row.out,
                                    inside.lo, inside.hi, stream);
  } else {
    EmbossInterior<kBilinear, false>(taps, r.mContrast, r.mBackgroundColor, nullptr, row.source, row.out, inside.lo,
                                     inside.hi, stream);
  }
}
#endif

}  // namespace

// NaN needs its own test because std::clamp would pass it through, and converting it to an integer
// is undefined.
float LimitOffset(float v) {
  if (std::isnan(v)) return 0.0f;
  return std::clamp(v, -kOffsetLimit, kOffsetLimit);
}

int32_t RoundOffset(float v) {
  v = LimitOffset(v);
  return v > 0.0f ? int32_t(v + 0.5f) : int32_t(v - 0.5f);
}

// For -2.25 the result is sign -1, whole -2 and fraction 0.25. The second tap then lies at whole +
// sign = -3, and weighting it by 0.25 lands between the two. A zero offset has sign 0, so both
// taps fall on the same pixel.
OffsetSteps SplitOffset(float v) {
  v = LimitOffset(v);
  OffsetSteps steps;
  steps.sign = v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
  const float magnitude = std::fabs(v);
  const float whole = std::trunc(magnitude);
  steps.whole = steps.sign * int32_t(whole);
  steps.fraction = magnitude - whole;
  return steps;
}

// The edge pixel is not repeated: with n = 10, -3 gives 3 and 12 gives 18 - 12 = 6. Both folds can
// apply, as -12 becomes 12 and then 6. An index of 25 folds to -7, still outside, and ends at 0.
int32_t ReflectIndex(int32_t i, int32_t n) {
  if (i < 0) i = -i;
  if (i >= n) i = 2 * (n - 1) - i;
  return i < 0 || i >= n ? 0 : i;
}

struct EmbossRenderer::Row {
  int32_t y = 0;
  int32_t columns = 0;  // the columns source and result share
  const Pix* source = nullptr;
  Pix* out = nullptr;
  const Pix* background = nullptr;
  int32_t backgroundColumns = 0;

  // Runs body with the emitter of the renderer's background and alpha settings.
  template <class Body>
  void WithEmitter(const EmbossRenderer& r, Body&& body) const {
    // Background and alpha are chosen once per row here, so each of the four Emitter types runs
    // its pixel loop without testing them again.
    auto run = [&](auto emitter) { body(emitter); };
    const UnitRgb colour = r.mBackgroundColor;
    const float k = r.mContrast;
    if (r.mTransparent) {
      if (background != nullptr)
        run(Emitter<true, true>{k, colour, background, backgroundColumns, source, out});
      else
        run(Emitter<true, false>{k, colour, nullptr, 0, source, out});
    } else {
      if (background != nullptr)
        run(Emitter<false, true>{k, colour, background, backgroundColumns, source, out});
      else
        run(Emitter<false, false>{k, colour, nullptr, 0, source, out});
    }
  }
};

EmbossRenderer::EmbossRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& result,
                               ChannelProcessMap* reliefMap, const PixWorld* background)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &result, reliefMap) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id); };
  const float direction = value(kDirectionID).Float();
  const float relief = value(kReliefID).Float();
  mContrast = value(kContrastID).Float() / 100.0f;
  const float blend = value(kBlendWithOriginalID).Float() / 100.0f;
  mChannels = value(kChannelsID).Int();
  // A full blend or switched-off channels show the source alone, so Render just copies. The
  // remaining members keep their defaults, which is enough because the copy path never reads them.
  // A partial blend is not kept here and does not alter the rows.
  if (blend == 1.0f || mChannels == kChannelsOff) {
    mCopyOnly = true;
    return;
  }
  // Direction turns from the vertical axis: 0 gives theta 90, an offset almost wholly in y, so P
  // comes from a lower row number. Direction 90 gives theta 0, and P comes from a lower column
  // number.
  const float theta = (90.0f - direction) * kPi180;
  mOffsetX = LimitOffset(mScaleX * relief * std::cos(theta));
  mOffsetY = LimitOffset(mScaleY * relief * std::sin(theta));
  const Pix32 colour = value(kBackgroundColorID).Colour();
  mBackgroundColor =
      UnitRgb{float(colour.red) * kByteToUnit, float(colour.green) * kByteToUnit, float(colour.blue) * kByteToUnit};
  mRoughLook = value(kRoughLookID).Int() != 0;
  mPCReliefAmount = value(kPCReliefAmountID).Float() * 0.01f;
  if (value(kBackgroundID).Int() == kBackgroundTransparent) {
    mTransparent = true;
    mBackgroundColor = UnitRgb{};
  }
  // A non-null world alone turns the layer ground on; the background item is not consulted for it.
  // The colour set above still serves rows and columns the layer does not cover.
  mBackgroundWorld = background;
}

void EmbossRenderer::Render() {
  if (mCopyOnly) {
    if (mSource != nullptr && mDestination != nullptr) mSource->CopyTo(*mDestination);
    return;
  }
  KRVRenderProcess process(GetHost(), this, false);
  process.Process();
}

// Either low quality or the rough look selects whole-pixel samples. With a transparent ground the
// alpha reflects all three relief channels, since it is written before the channel mix, which
// leaves alpha alone.
void EmbossRenderer::RenderLine(uint32_t line) {
  const bool draft = !mHighQuality || mRoughLook;
  if (mMap != nullptr) {
    if (draft)
      RenderDraftLineWithReliefMap(line);
    else
      RenderBestLineWithReliefMap(line);
  } else {
    if (draft)
      RenderDraftLine(line);
    else
      RenderBestLine(line);
  }
  MixLineChannels(line);
}

// Fills the row only as far as source and destination overlap; a line past the shorter one returns
// false and its output stays untouched. MixLineChannels calls this again for the same line to get
// the same pointers.
bool EmbossRenderer::StartRow(uint32_t line, Row& row) const {
  if (mSrcFirstRow == nullptr || mDestination == nullptr) return false;
  if (line >= uint32_t(std::min(mSrcHeight, mDstHeight))) return false;
  row.y = int32_t(line);
  row.out = mDestination->Line(row.y).pixels;
  if (row.out == nullptr) return false;
  row.columns = std::min(mSrcWidth, mDstWidth);
  row.source = MirroredRow(*this, row.y);
  const PixWorld* bg = mBackgroundWorld;
  // A layer with no pixels or too few rows leaves background null, so the row falls back to the
  // colour.
  if (bg != nullptr && bg->GetBaseAddress() != nullptr && row.y < bg->GetHeight()) {
    row.background = bg->Line(row.y).pixels;
    row.backgroundColumns = bg->GetWidth();
  }
  return true;
}

// The vector loop neither derives alpha from lightness nor falls back to the colour within a row,
// so it needs a ground that is not transparent and a layer, if there is one, covering all columns.
// On false the scalar loops take the inner columns too.
bool EmbossRenderer::VectorInterior(const Row& row) const {
#if defined(KRV_EMBOSS_VECTORS)
  return !mTransparent && (row.background == nullptr || row.backgroundColumns >= row.columns);
#else
  (void)row;
  return false;
#endif
}

// The amount's sign chooses which end of the weights shortens the relief. An amount of 0.5 gives
// factor 0.5 at m = 0 and 1 at m = 1; -0.5 gives 1 at m = 0 and 0.5 at m = 1. Zero keeps the full
// offset.
float EmbossRenderer::ReliefFactor(float m) const {
  const float a = mPCReliefAmount;
  const float f = a >= 0.0f ? a * (1.0f - m) : -a * m;
  return 1.0f - f;
}

void EmbossRenderer::RenderDraftLine(uint32_t line) {
  Row row;
  if (!StartRow(line, row)) return;
  const int32_t dx = RoundOffset(mOffsetX), dy = RoundOffset(mOffsetY);
  const Pix* p = MirroredRow(*this, row.y - dy);
  const Pix* q = MirroredRow(*this, row.y + dy);
  const int32_t w = mSrcWidth;
  const int32_t reach = std::abs(dx);
  // P reads at -dx and Q at +dx, so the inner run must leave |dx| columns free on both sides,
  // whatever the sign.
  const Interior inside = InteriorOf(row.columns, w, -reach, reach);
  const bool vectors = VectorInterior(row);
  row.WithEmitter(*this, [&](const auto& emit) {
    auto mirrored = [&](int32_t c) { emit(c, Unit(p[ReflectIndex(c - dx, w)]), Unit(q[ReflectIndex(c + dx, w)])); };
    for (int32_t c = 0; c < inside.lo; ++c) mirrored(c);
    if (!vectors)
      for (int32_t c = inside.lo; c < inside.hi; ++c) emit(c, Unit(p[c - dx]), Unit(q[c + dx]));
    for (int32_t c = inside.hi; c < row.columns; ++c) mirrored(c);
  });
#if defined(KRV_EMBOSS_VECTORS)
  // The vector pass fills just the inner columns the emitter skipped. With one tap per side the
  // second rows, second steps and weights are placeholders that are not read.
  if (vectors) VectorColumns<false>(*this, row, RowTaps{p, p, q, q, -dx, -dx, dx, dx, {1, 0, 0, 0}}, inside);
#endif
}

void EmbossRenderer::RenderBestLine(uint32_t line) {
  Row row;
  if (!StartRow(line, row)) return;
  const OffsetSteps x = SplitOffset(mOffsetX), y = SplitOffset(mOffsetY);
  const Weights k = WeightsOf(x.fraction, y.fraction);
  // The four rows, looked up once: behind (P) and ahead (Q), each with its neighbour row.
  const Pix* p0 = MirroredRow(*this, row.y - y.whole);
  const Pix* p1 = MirroredRow(*this, row.y - y.whole - y.sign);
  const Pix* q0 = MirroredRow(*this, row.y + y.whole);
  const Pix* q1 = MirroredRow(*this, row.y + y.whole + y.sign);
  const int32_t w = mSrcWidth;
  // The neighbour tap lies one column beyond the whole step, so an offset of 2.25 needs a reach of
  // 3. An offset of exactly 2 needs it as well: the far tap then has weight 0 but is still read.
  const int32_t reach = std::abs(x.whole) + std::abs(x.sign);
  const Interior inside = InteriorOf(row.columns, w, -reach, reach);
  const int32_t pa = -x.whole, pb = -x.whole - x.sign, qa = x.whole, qb = x.whole + x.sign;
  const bool vectors = VectorInterior(row);
  row.WithEmitter(*this, [&](const auto& emit) {
    auto mirrored = [&](int32_t c) {
      emit(c, Bilinear(p0, p1, ReflectIndex(c + pa, w), ReflectIndex(c + pb, w), k.w00, k.w10, k.w01, k.w11),
           Bilinear(q0, q1, ReflectIndex(c + qa, w), ReflectIndex(c + qb, w), k.w00, k.w10, k.w01, k.w11));
    };
    for (int32_t c = 0; c < inside.lo; ++c) mirrored(c);
    if (!vectors)
      for (int32_t c = inside.lo; c < inside.hi; ++c)
        emit(c, Bilinear(p0, p1, c + pa, c + pb, k.w00, k.w10, k.w01, k.w11),
             Bilinear(q0, q1, c + qa, c + qb, k.w00, k.w10, k.w01, k.w11));
    for (int32_t c = inside.hi; c < row.columns; ++c) mirrored(c);
  });
#if defined(KRV_EMBOSS_VECTORS)
  if (vectors) VectorColumns<true>(*this, row, RowTaps{p0, p1, q0, q1, pa, pb, qa, qb, k}, inside);
#endif
}

// The offset changes from pixel to pixel, so there is no fixed inner run and the samplers fold
// every column index. One factor scales both axes, which shortens the relief without turning its
// direction.
template <class Samples>
void EmbossRenderer::RenderReliefRow(uint32_t line, const Samples& samples) {
  Row row;
  if (!StartRow(line, row)) return;
  const familychooser::ChooserWeightRow weights(mMap, row.y);
  row.WithEmitter(*this, [&](const auto& emit) {
    for (int32_t c = 0; c < row.columns; ++c) {
      const float factor = ReliefFactor(weights.At(c));
      UnitRgb p, q;
      samples(row.y, c, mOffsetX * factor, mOffsetY * factor, p, q);
      emit(c, p, q);
    }
  });
}

void EmbossRenderer::RenderDraftLineWithReliefMap(uint32_t line) {
  const int32_t w = mSrcWidth;
  RenderReliefRow(line, [&](int32_t y, int32_t c, float ox, float oy, UnitRgb& p, UnitRgb& q) {
    // Rounding follows the shortening, so a small factor can flatten a pixel: 3 × 0.1 = 0.3 rounds
    // to 0, P equals Q and only the background remains.
    const int32_t dx = RoundOffset(ox), dy = RoundOffset(oy);
    p = Unit(MirroredRow(*this, y - dy)[ReflectIndex(c - dx, w)]);
    q = Unit(MirroredRow(*this, y + dy)[ReflectIndex(c + dx, w)]);
  });
}

void EmbossRenderer::RenderBestLineWithReliefMap(uint32_t line) {
  const int32_t w = mSrcWidth;
  RenderReliefRow(line, [&](int32_t y, int32_t c, float ox, float oy, UnitRgb& p, UnitRgb& q) {
    const OffsetSteps sx = SplitOffset(ox), sy = SplitOffset(oy);
    const Weights k = WeightsOf(sx.fraction, sy.fraction);
    // Rows are looked up for each pixel here, since the vertical offset varies with the weight;
    // RenderBestLine can fetch its four once per line.
    const Pix* p0 = MirroredRow(*this, y - sy.whole);
    const Pix* p1 = MirroredRow(*this, y - sy.whole - sy.sign);
    const Pix* q0 = MirroredRow(*this, y + sy.whole);
    const Pix* q1 = MirroredRow(*this, y + sy.whole + sy.sign);
    p = Bilinear(p0, p1, ReflectIndex(c - sx.whole, w), ReflectIndex(c - sx.whole - sx.sign, w), k.w00, k.w10, k.w01,
                 k.w11);
    q = Bilinear(q0, q1, ReflectIndex(c + sx.whole, w), ReflectIndex(c + sx.whole + sx.sign, w), k.w00, k.w10, k.w01,
                 k.w11);
  });
}

// Acts only when a single channel is chosen: the other two are restored from the source pixel at
// the same place, so just the chosen one shows relief. Other settings leave the row as rendered.
void EmbossRenderer::MixLineChannels(uint32_t line) {
  if (mChannels < kChannelsRed || mChannels > kChannelsBlue) return;
  Row row;
  if (!StartRow(line, row)) return;
  for (int32_t c = 0; c < row.columns; ++c) {
    const Pix& s = row.source[c];
    Pix& o = row.out[c];
    if (mChannels != kChannelsRed) o.red = s.red;
    if (mChannels != kChannelsGreen) o.green = s.green;
    if (mChannels != kChannelsBlue) o.blue = s.blue;
  }
}

}  // namespace EmbossFilterNS
