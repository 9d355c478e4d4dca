#include "filters/stylize/rizuvarirovev/RizuvArirovevRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "image/BuildPixel.h"
#include "params/BaseKeyFrame.h"
#include "params/ValidCount.h"
#include "pixelops/blend/StdRand.h"
#include "platform/math/MathConstants.h"

namespace RizuvArirovevFilterNS {

namespace {

// Rounded half away from zero; a value that is not a number, or beyond 32 bits, is held
// inside them first so the conversion is defined.
int32_t RoundedInt(float v) {
  if (!(v == v)) return 0;
  const double r = std::round(static_cast<double>(v));
  return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// One draw of a jitter generator, in [-1, 1].
float Jitter(StdRand& generator) { return static_cast<float>(generator.Raw()) * (1.0f / 32767.0f) * 2.0f - 1.0f; }

#if !defined(KRV_BUILD_FLOAT)
constexpr LayerSum kWhite = LayerSum(kBuildWhiteLevel);
#endif

#if defined(KRV_BOX_ROW_VECTOR)
using ChunkSums = LayerSums<RizuvArirovevRenderer::kChunk>;

// One copy's samples of the pixels from `from`, four at a time while four remain, each
// position formed as the lone expression (x × inverseScale + offset) × scale forms it, added
// to the sums of the chunk from pixel first; the pixel it stopped before.
[[gnu::always_inline]] inline int AddDirectFours(const TranslatedBoxRow& boxes, float offset, float inverseScale,
                                                 float scale, int first, int from, int end, ChunkSums& sums) {
  const __m128 inverseScales = _mm_set1_ps(inverseScale), scales = _mm_set1_ps(scale);
  const __m128 shift = _mm_set1_ps(offset);
  const int32_t bound = boxes.BoundRight();
  __m128i columns = _mm_add_epi32(_mm_set1_epi32(from), _mm_setr_epi32(0, 1, 2, 3));
  int x = from;
  for (; x + 4 <= end; x += 4) {
    const __m128 at = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(columns), inverseScales), shift), scales);
    columns = _mm_add_epi32(columns, _mm_set1_epi32(4));
    __m128i start, missing;
    const int exact = _mm_movemask_ps(_mm_castsi128_ps(TranslatedBoxRow::ExactPixelBoxes(at, bound, start, missing)));
    if (exact == 0 && _mm_movemask_ps(_mm_castsi128_ps(missing)) == 0xF) continue;  // four clear samples
    if (exact == 0xF) {
      // Four boxes on neighbouring columns, as nearly always.
      const __m128i cells = _mm_srai_epi32(start, 8);
      const int32_t column = _mm_cvtsi128_si32(cells);
      const __m128i expected = _mm_add_epi32(_mm_set1_epi32(column), _mm_setr_epi32(0, 1, 2, 3));
      __m128 samples[4];
      if (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(cells, expected))) == 0xF &&
          boxes.FourSamples(start, column, samples)) {
        sums.AddFour(x - first, samples);
        continue;
      }
    }
    alignas(16) float positions[4];
    _mm_store_ps(positions, at);
    for (int k = 0; k < 4; ++k) {
      Pix sample = Pix::Black;
      boxes.Sample(positions[k], sample);
      sums.Add(x + k - first, sample);
    }
  }
  return x;
}

int AddDirectFoursPlain(const TranslatedBoxRow& boxes, float offset, float inverseScale, float scale, int first,
                        int end, ChunkSums& sums) {
  return AddDirectFours(boxes, offset, inverseScale, scale, first, first, end, sums);
}

// Eight pixels at a time where the processor has the wider vectors (the same operations lane
// by lane, so the same sums; no fused multiply-add is enabled), then AddDirectFours.
[[gnu::target("avx2")]] int AddDirectEights(const TranslatedBoxRow& boxes, float offset, float inverseScale,
                                            float scale, int first, int end, ChunkSums& sums) {
  const __m256 inverseScales = _mm256_set1_ps(inverseScale), scales = _mm256_set1_ps(scale);
  const __m256 shift = _mm256_set1_ps(offset);
  const int32_t bound = boxes.BoundRight();
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i columns = _mm256_add_epi32(_mm256_set1_epi32(first), lanes);
  int x = first;
  for (; x + 8 <= end; x += 8) {
    const __m256 at =
        _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(columns), inverseScales), shift), scales);
    columns = _mm256_add_epi32(columns, _mm256_set1_epi32(8));
    __m256i start, missing;
    const int exact =
        _mm256_movemask_ps(_mm256_castsi256_ps(TranslatedBoxRow::ExactPixelBoxes(at, bound, start, missing)));
    if (exact == 0 && _mm256_movemask_ps(_mm256_castsi256_ps(missing)) == 0xFF) continue;
    if (exact == 0xFF) {
      const __m256i cells = _mm256_srai_epi32(start, 8);
      const int32_t column = _mm_cvtsi128_si32(_mm256_castsi256_si128(cells));
      const __m256i expected = _mm256_add_epi32(_mm256_set1_epi32(column), lanes);
      __m256 samples[4];
      if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(cells, expected))) == 0xFF &&
          boxes.EightSamples(start, column, samples)) {
        sums.AddEight(x - first, samples);
        continue;
      }
    }
    alignas(32) float positions[8];
    _mm256_store_ps(positions, at);
    for (int k = 0; k < 8; ++k) {
      Pix sample = Pix::Black;
      boxes.Sample(positions[k], sample);
      sums.Add(x + k - first, sample);
    }
  }
  return AddDirectFours(boxes, offset, inverseScale, scale, first, x, end, sums);
}
#endif

}  // namespace

RizuvArirovevRenderer::RizuvArirovevRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                             const PixWorld& dest, ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  const float angle = value(kAngleID);
  const float radius = value(kRadiusID);
  // At least one copy: the layer count divides; at most the copies the tables hold.
  mCopies = static_cast<uint32_t>(ValidCount(keyFrame, kCopiesID, {1, int32_t(kMaxCopies)}));
  mStartAngle = static_cast<float>((static_cast<double>(angle) - 90.0) * static_cast<double>(kPi180));
  const float baseRadius = static_cast<float>(mDstWidth) * mInverseScaleX * radius / 200.0f;
  mIncludeOriginal = keyFrame.GetParamValue(kIncludeOriginalID).Int() != 0;
  if (baseRadius == 0.0f) {
    mPassThrough = true;
    return;
  }
  mLayerCount = mCopies + (mIncludeOriginal ? 1u : 0u);
  mLayerWeight = 1.0f / static_cast<float>(mLayerCount);

  const float radiusJitter = static_cast<float>(static_cast<double>(value(kRandomizeRadiusID)) * 0.01);
  const float angleJitter = static_cast<float>(static_cast<double>(value(kRandomizeAngleID)) * 0.01 *
                                               static_cast<double>(kTwoPi) / static_cast<double>(mCopies));
  StdRand angles(static_cast<uint32_t>(RoundedInt(value(kAngleSeedID))));
  StdRand radii(static_cast<uint32_t>(RoundedInt(value(kRadiusSeedID))));
  for (uint32_t i = 0; i < mCopies; ++i) {
    const float u = Jitter(angles);
    const float spacing = static_cast<float>(i) * kTwoPi / static_cast<float>(mCopies);
    const float theta = u * angleJitter + (spacing + mStartAngle);
    mCos[i] = std::cos(theta);
    mSin[i] = std::sin(theta);
    mRadius[i] = Jitter(radii) * radiusJitter * baseRadius + baseRadius;
  }

  // The 16-bit build's alpha divides by whole shares of 32768, so its boost takes the layer
  // count those shares stand for.
#if defined(KRV_BUILD_16BIT)
  const float inverseWeight = 32768.0f / static_cast<float>(32768u / mLayerCount);
#else
  const float inverseWeight = 1.0f / mLayerWeight;
#endif
  const float boost = (inverseWeight - 1.0f) * value(kBoostOpacityID) / 100.0f;
  // A boost that is not a finite number is left out rather than spread through the alpha.
  if (boost != 0.0f && std::isfinite(boost)) {
    mBoostAlpha = true;
    mAlphaBoost = boost + 1.0f;
    const double scaled = std::ceil(256.0 * static_cast<double>(mAlphaBoost));
    mIntegerBoost = static_cast<int64_t>(std::clamp(scaled, 0.0, 16777216.0));
  }
}

void RizuvArirovevRenderer::Render() {
  if (mPassThrough) distort::CopySourceToDest(*this);
  else distort::RenderRows(*this);
}

void RizuvArirovevRenderer::RenderLine(uint32_t line) {
  if (mDestination == nullptr || static_cast<int32_t>(line) >= mDstHeight) return;
  Pix* const out = distort::DestRow(*this, static_cast<int>(line));
  if (out == nullptr) return;
  const int row = static_cast<int>(line);
  const bool ownRow = mSrcFirstRow != nullptr && row < mSrcHeight;
  const float py = static_cast<float>(line) * mInverseScaleY;
  // A copy's samples on this line all lie on one source line: its boxes share their rows.
  const bool boxes = mHighQuality && mResampler != nullptr;
  TranslatedBoxRow copyRows[kMaxCopies];
  float copyY[kMaxCopies];
  for (uint32_t j = 0; j < mCopies; ++j) {
    copyY[j] = (py + mRadius[j] * mSin[j]) * mScaleY;
    if (boxes) copyRows[j].Start(*mResampler, copyY[j]);
  }
  // The line in chunks whose sums stay in the cache while the copies are added one after the
  // other; each pixel still adds its layers in their order.
  Sums sums;
  for (int first = 0; first < mDstWidth; first += kChunk) {
    const int end = std::min(mDstWidth, first + kChunk);
    sums.Clear(end - first);
    if (mIncludeOriginal && ownRow) {
      for (int x = first; x < std::min(end, mSrcWidth); ++x) sums.Add(x - first, distort::SourcePixel(*this, x, row));
    }
    for (uint32_t j = 0; j < mCopies; ++j) {
      const float offset = mRadius[j] * mCos[j];
      // Clear samples add nothing.
      if (boxes && mDirectTaps && copyRows[j].MissesSource()) continue;
      if (!boxes) {
        for (int x = first; x < end; ++x) {
          const float sampleX = (static_cast<float>(x) * mInverseScaleX + offset) * mScaleX;
          sums.Add(x - first, distort::NearestSourcePixel(*this, sampleX, copyY[j]));
        }
      } else if (!mDirectTaps || !copyRows[j].Direct()) {
        for (int x = first; x < end; ++x) {
          const float sampleX = (static_cast<float>(x) * mInverseScaleX + offset) * mScaleX;
          Pix sample = Pix::Black;
          copyRows[j].Resample(sampleX, sample);
          sums.Add(x - first, sample);
        }
      } else {
        AddDirectCopy(copyRows[j], offset, first, end, sums);
      }
    }
    Output(sums, first, end, out);
  }
}

void RizuvArirovevRenderer::AddDirectCopy(const TranslatedBoxRow& boxes, float offset, int first, int end,
                                          Sums& sums) const {
  int x = first;
#if defined(KRV_BOX_ROW_VECTOR)
  static const bool sWide = __builtin_cpu_supports("avx2");
  x = (sWide ? AddDirectEights : AddDirectFoursPlain)(boxes, offset, mInverseScaleX, mScaleX, first, end, sums);
#endif
  for (; x < end; ++x) {
    const float sampleX = (static_cast<float>(x) * mInverseScaleX + offset) * mScaleX;
    Pix sample = Pix::Black;
    boxes.Sample(sampleX, sample);
    sums.Add(x - first, sample);
  }
}

void RizuvArirovevRenderer::Output(const Sums& sums, int first, int end, Pix* out) const {
  int x = first;
#if defined(KRV_BOX_ROW_VECTOR)
  // Four pixels at a time, each lane as the lone pixel's arithmetic forms it.
  if (mLayerCount != 0) {
    const __m128 layers = _mm_set1_ps(static_cast<float>(mLayerCount)), boost = _mm_set1_ps(mAlphaBoost);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    // The output is not read again here: written past the cache, it is not first read in.
    const bool streams = (reinterpret_cast<uintptr_t>(out) & 15) == 0;
    for (; x + 4 <= end; x += 4) {
      const int i = x - first;
      const __m128 weight = _mm_load_ps(sums.alpha + i);
      __m128 alpha = _mm_div_ps(weight, layers);
      if (mBoostAlpha) {
        // std::clamp: a value that is not a number stays.
        alpha = _mm_mul_ps(alpha, boost);
        alpha = _mm_blendv_ps(alpha, zero, _mm_cmplt_ps(alpha, zero));
        alpha = _mm_blendv_ps(alpha, one, _mm_cmplt_ps(one, alpha));
      }
      __m128 red = _mm_div_ps(_mm_load_ps(sums.red + i), weight);
      __m128 green = _mm_div_ps(_mm_load_ps(sums.green + i), weight);
      __m128 blue = _mm_div_ps(_mm_load_ps(sums.blue + i), weight);
      const __m128 clear = _mm_cmpeq_ps(weight, zero);
      alpha = _mm_andnot_ps(clear, alpha);
      red = _mm_andnot_ps(clear, red);
      green = _mm_andnot_ps(clear, green);
      blue = _mm_andnot_ps(clear, blue);
      _MM_TRANSPOSE4_PS(alpha, red, green, blue);
      if (streams) {
        _mm_stream_ps(&out[x].alpha, alpha);
        _mm_stream_ps(&out[x + 1].alpha, red);
        _mm_stream_ps(&out[x + 2].alpha, green);
        _mm_stream_ps(&out[x + 3].alpha, blue);
      } else {
        _mm_storeu_ps(&out[x].alpha, alpha);
        _mm_storeu_ps(&out[x + 1].alpha, red);
        _mm_storeu_ps(&out[x + 2].alpha, green);
        _mm_storeu_ps(&out[x + 3].alpha, blue);
      }
    }
    if (streams) _mm_sfence();
  }
#endif
  for (; x < end; ++x) out[x] = OutputPixel(sums, x - first);
}

Pix RizuvArirovevRenderer::OutputPixel(const Sums& sums, int i) const {
  if (sums.alpha[i] == 0 || mLayerCount == 0) return Pix::Transparent;
  Pix p;
#if defined(KRV_BUILD_FLOAT)
  p.red = sums.red[i] / sums.alpha[i];
  p.green = sums.green[i] / sums.alpha[i];
  p.blue = sums.blue[i] / sums.alpha[i];
  float alpha = sums.alpha[i] / static_cast<float>(mLayerCount);
  if (mBoostAlpha) alpha = std::clamp(alpha * mAlphaBoost, 0.0f, 1.0f);
  p.alpha = alpha;
#else
  using Channel = BuildTraits::Channel;
  // Colours divided rounding up.
  const LayerSum w = sums.alpha[i];
  auto colour = [w](LayerSum c) { return Channel(std::min<LayerSum>((c + w - 1) / w, kWhite)); };
#if defined(KRV_BUILD_8BIT)
  // The boost scales the alpha sum before the division truncates it: boosting the truncated
  // mean would multiply its lost fraction of a level by up to 50.
  LayerSum alphaSum = w * 255u;
  if (mBoostAlpha) alphaSum = (alphaSum * LayerSum(mIntegerBoost)) >> 8;
  const LayerSum alpha = alphaSum / (LayerSum(mLayerCount) * 65536u);
#else
  LayerSum alpha = w / (LayerSum(mLayerCount) * 256u);
  if (mBoostAlpha) alpha = (alpha * LayerSum(mIntegerBoost)) >> 8;
#endif
  p.red = colour(sums.red[i]);
  p.green = colour(sums.green[i]);
  p.blue = colour(sums.blue[i]);
  p.alpha = Channel(std::min(alpha, kWhite));
#endif
  return p;
}

}  // namespace RizuvArirovevFilterNS
