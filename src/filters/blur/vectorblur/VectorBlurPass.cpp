/*
 * Turns each map value into a blur vector and samples the source along it. RenderBlock walks the
 * rows and chooses by vector type: slope types compare a value with its left and upper neighbours
 * in VectRIP, direction types read it as an angle in PlanDir. Where no usable vector results, the
 * source pixel is copied. Float builds send the centred direction type through a row routine that
 * samples in batches. The settings, map and weights are only read here, so they must be complete
 * before the pass runs.
 */
#include "filters/blur/vectorblur/VectorBlurPass.h"

#include <algorithm>
#include <cmath>

#include "image/ImageView.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "host/Host.h"

namespace VectorBlurFilterNS {

namespace {

// 255/256: the slope of neighbouring map values.
constexpr float kSlopeScale = 0.99609375f;
// VectRIP compares this with the factor applied to the slope, PlanDir with the scaled length in
// pixels.
constexpr float kMinLength = 1e-5f;
constexpr int32_t kRowsPerPoll = 16;

// Map values and chooser weights as fractions of full. A value that is not finite (a float
// layer holding NaN or an infinity) counts as 0: it would make the counts and the positions
// undefined conversions.
constexpr float kMapScale = BuildTraits::kIsInteger ? 1.0f / float(kBuildWhiteLevel) : 1.0f;
inline float MapValue(float v) { return std::isfinite(v) ? v * kMapScale : 0.0f; }
inline float Weight(MapCell w) {
  if constexpr (BuildTraits::kIsInteger) {
    // Integer weights are full at 1024, so 512 gives 0.5.
    return float(w) * (1.0f / 1024.0f);
  } else {
    // Passed on unchanged, so the checks in VectRIP and PlanDir have to catch a weight that is
    // NaN.
    return w;
  }
}

// A null first row marks an image that cannot be used; the step is negative for bottom-up storage.
struct TopDownRows {
  uint8_t* first = nullptr;
  std::ptrdiff_t step = 0;
};

// The first row from the top and the step to the next one.
TopDownRows TopDown(const XIImage* image) {
  const ImageView v = ViewOf(image);
  if (!v.Holds(kBuildBitsPerPixel)) return TopDownRows{};
  // With 100 rows the top one is Row(99), and 99 steps back reach Row(0).
  if (image->IsBottomUp()) return TopDownRows{v.Row(v.height - 1), -std::ptrdiff_t(v.rowBytes)};
  return TopDownRows{v.base, std::ptrdiff_t(v.rowBytes)};
}

}  // namespace

VectorBlurPass::VectorBlurPass(Host* host, const PixWorld* source, const PixWorld* dest,
                               const VectorBlurParams& params)
    : BaseGenericXYPass(source, dest, host), mParams(params), mAccessor(*source) {
  const TopDownRows rows = TopDown(source->GetImage());
  mTopRow = rows.first;
  mRowStep = rows.step;
  // An image the accessor cannot read (another depth) reads as empty here too.
  mWidth = mTopRow != nullptr ? mAccessor.Width() : 0;
  mHeight = mTopRow != nullptr ? mAccessor.Height() : 0;
}

VectorBlurPass::~VectorBlurPass() = default;

Pix VectorBlurPass::SourcePixel(int32_t x, int32_t y) const {
  // The unsigned casts turn negative coordinates into huge ones, so one comparison covers both
  // ends. With a width or height of 0, every position is transparent.
  if (uint32_t(x) >= uint32_t(mWidth) || uint32_t(y) >= uint32_t(mHeight)) return Pix::Transparent;
  return reinterpret_cast<const Pix*>(mTopRow + y * mRowStep)[x];
}

// ---- one pixel ----

Pix VectorBlurPass::VectRIP(int32_t x, int32_t y, float c, float left, float up, float w,
                            const Transform2Df& turn) const {
  // The slope gives the direction, and h the factor that stretches it to the blur length. With
  // left - c = 0.25, no vertical slope, mAbsLength 20 and no softening, dx is 0.249, h about 80.3
  // and the extent 20, so any slope gets the full length. A softening of 0.249 lowers h to about
  // 56.8 and the extent to 14.1.
  const VectorBlurParams& p = mParams;
  float dx = kSlopeScale * left - kSlopeScale * c;
  float dy = kSlopeScale * up - kSlopeScale * c;
  if (p.mVectorType == kNaturalWithOffset || p.mVectorType == kConstantWithOffset) {
    // The turn made once per block is enough unless the chooser shifts the angle for each pixel.
    const Transform2Df t = p.mAngularShiftOn ? Transform2Df().rotate(w * p.mAngularShift + p.mAngularOffset) : turn;
    // Copied first, because Apply writes its results into dx and dy.
    const float ux = dx, uy = dy;
    t.Apply(ux, uy, dx, dy);
  }
  // A flat map has no direction; leaving here also avoids a zero divisor when the softening is 0.
  if (dx == 0.0f && dy == 0.0f) return SourcePixel(x, y);
  const double t = p.mTextureSoftening;
  // Limited before narrowing: a slope of a few denormals would make more than a float holds.
  float h = float(std::min(double(p.mAbsLength) / std::sqrt(t * t + double(dx) * dx + double(dy) * dy), 1e30));
  if (p.mScaleLengthOn) h = h * (1.0f - (1.0f - w) * p.mScale);
  // Written so that NaN also keeps the source.
  if (!(h >= kMinLength)) return SourcePixel(x, y);
  const float extent = h * std::sqrt(dx * dx + dy * dy);
  // Checked before the conversion to an integer count; NaN fails the comparison too.
  if (!(extent < kMaxSampleExtent)) return SourcePixel(x, y);
  const float m = h * p.mLengthSign;
  // At least 2, and always more than the extent, so that steps stay under one pixel: an extent of
  // 20.3 gives 22 samples about 0.92 apart.
  const int32_t n = int32_t(std::floor(extent)) + 2;
  float vx = dx * m, vy = dy * m;
  if (p.mVectorType == kPerpendicular) {
    // A quarter turn: (dx, dy) becomes (dy, -dx), which runs along the map's contours instead of
    // across them.
    vx = dy * m;
    vy = -dx * m;
  }
  float startX = float(x), startY = float(y);
  // The two natural types start at the pixel and run one way; the others start half a vector back,
  // which centres the blur on it.
  if (p.mVectorType != kNatural && p.mVectorType != kNaturalWithOffset) {
    startX = float(x) - vx / 2.0f;
    startY = float(y) - vy / 2.0f;
  }
  const float s = p.Reciprocal(n);
  return SampleVectorPMClamp(n, s, startX, startY, vx * s, vy * s);
}

// Works out the samples for the direction types without reading a pixel, so that RenderCenterRow
// can plan a batch first. The length keeps its sign, and a negative one reverses the vector.
VectorBlurPass::DirSampling VectorBlurPass::PlanDir(int32_t x, int32_t y, float c, float w) const {
  const VectorBlurParams& p = mParams;
  DirSampling plan;
  // Set first, so that each early return below means "copy the source pixel".
  plan.keepSource = true;
  float length = p.mLength;
  int32_t n = p.mDefaultSampleCount;
  float s = p.mDefaultSampleWeight;
  if (p.mScaleLengthOn) {
    length = (1.0f - (1.0f - w) * p.mScale) * p.mLength;
    const float magnitude = std::fabs(length);
    if (!(magnitude >= kMinLength)) return plan;
    if (!(magnitude < kMaxSampleExtent)) return plan;
    // The default count fits only the unscaled length, so a scaled one needs its own: 12.3 pixels
    // give 14 samples.
    n = int32_t(magnitude) + 2;
    s = p.Reciprocal(n);
  }
  // The 255/256 factor keeps full white just short of a whole turn: with mTextureTurns at 2 pi, a
  // map value of 1 gives about 358.6 degrees, not the angle of black again.
  float theta = kSlopeScale * c * p.mTextureTurns + p.mAngularOffset;
  if (p.mAngularShiftOn) theta += w * p.mAngularShift;
  const float vx = length * std::cos(theta), vy = length * std::sin(theta);
  if (!std::isfinite(vx) || !std::isfinite(vy)) return plan;
  plan.keepSource = false;
  plan.n = n;
  plan.m = n;
  plan.s = s;
  plan.stepX = vx * s;
  plan.stepY = vy * s;
  if (p.mVectorType == kDirectionCenter) {
    plan.x = double(x) - double(vx) / 2.0;
    plan.y = double(y) - double(vy) / 2.0;
    return plan;
  }
  plan.x = x;
  plan.y = y;
  // The samples stop where the vector leaves the image.
  const int32_t width = mAccessor.Width(), height = mAccessor.Height();
  // With width 100, x 95, vx 20 and n 22, m is int(5 * 22 / 20 + 1) = 6. The products are 64-bit
  // so that a long vector on a wide image does not overflow.
  int32_t m = n;
  if (float(x) + vx > float(width)) {
    m = int32_t(float(int64_t(width - x) * n) * (1.0f / vx) + 1.0f);
  } else if (float(x) + vx < -1.0f) {
    // Adds 2 rather than 1, which allows one more sample between -1 and 0: x 5, vx -20 and n 22
    // give int(7.5) = 7.
    m = int32_t(float(-int64_t(n) * x) * (1.0f / vx) + 2.0f);
  }
  if (float(y) + vy > float(height)) {
    const float my = float(int64_t(height - y) * n) * (1.0f / vy) + 1.0f;
    // The smaller count wins, so the vector ends at whichever edge it meets first.
    m = int32_t(std::min(float(m), my));
  } else if (float(y) + vy < -1.0f) {
    const float my = float(-int64_t(n) * y) * (1.0f / vy) + 2.0f;
    m = int32_t(std::min(float(m), my));
  }
  plan.m = m;
  return plan;
}

Pix VectorBlurPass::VectRIPDir(int32_t x, int32_t y, float c, float w) const {
  const DirSampling d = PlanDir(x, y, c, w);
  if (d.keepSource) return SourcePixel(x, y);
  if (mParams.mVectorType == kDirectionCenter) return SampleVectorPMClamp(d.n, d.s, d.x, d.y, d.stepX, d.stepY);
  // Gets both the full count n and the trimmed count m.
  return SampleVectorPMFade(d.n, d.m, d.x, d.y, d.stepX, d.stepY);
}

#if defined(KRV_BUILD_FLOAT)
void VectorBlurPass::RenderCenterRow(int32_t y, const float* map, const MapCell* weights, Pix* out,
                                     int32_t width, RowPlanes& planes) const {
  const VectorBlurParams& p = mParams;
  // Without "Texture" and the chooser's modulation every pixel has the row's one vector: its
  // plan is the first pixel's moved along (the start's whole-pixel offset is exact in double).
  const bool oneVector = p.mTextureTurns == 0.0f && (weights == nullptr || (!p.mScaleLengthOn && !p.mAngularShiftOn));
  // Map value 0 and weight 1 stand for the whole row here: the map value is multiplied by zero
  // turns, and the weight is either absent, which means 1, or unused.
  const DirSampling rowPlan = oneVector ? PlanDir(0, y, 0.0f, 1.0f) : DirSampling{};
  int32_t x = 0;
  if (p.mHighQuality) {
    for (; x + kBatch <= width; x += kBatch) {
      DirSampling plans[kBatch];
      for (int32_t i = 0; i < kBatch; ++i) {
        if (oneVector) {
          plans[i] = rowPlan;
          // Only x moves, since the pixels of a row share y and the vector.
          plans[i].x += double(x + i);
        } else {
          plans[i] = PlanDir(x + i, y, MapValue(map[x + i]), weights != nullptr ? Weight(weights[x + i]) : 1.0f);
        }
      }
      // Each sampler returns whether it handled the batch; the second is tried only if the first
      // declines, and the pixels are done singly if both do.
      if (SampleCenterAlongRow(plans, planes, out + x) || SampleCenterBatch(plans, out + x)) continue;
      for (int32_t i = 0; i < kBatch; ++i) {
        const DirSampling& d = plans[i];
        out[x + i] = d.keepSource ? SourcePixel(x + i, y) : SampleVectorPMClamp(d.n, d.s, d.x, d.y, d.stepX, d.stepY);
      }
    }
  }
  // Takes the last pixels that do not fill a batch, or the whole row when high quality is off.
  for (; x < width; ++x) out[x] = VectRIPDir(x, y, MapValue(map[x]), weights != nullptr ? Weight(weights[x]) : 1.0f);
}
#endif

// ---- rows ----

void VectorBlurPass::RenderBlock(ShortRect& block, int32_t) {
  const VectorBlurParams& p = mParams;
  const ImageView d = ViewOf(mDestination->GetImage());
  const TopDownRows rows = TopDown(mDestination->GetImage());
  if (p.mMap == nullptr || rows.first == nullptr) return;
  const Float32Map& map = *p.mMap;
  // Limited to what destination and map both cover; pixels beyond that are left as they are. The
  // block's left and right are not used.
  const int32_t width = int32_t(std::min<long>(d.width, map.Columns()));
  const int32_t top = std::max<int32_t>(block.top, 0);
  const int32_t bottom = std::min<int32_t>({int32_t(block.bottom), int32_t(d.height), map.Rows()});
  const Transform2Df turn = Transform2Df().rotate(p.mAngularOffset);
  const bool slope = p.mVectorType == kNatural || p.mVectorType == kConstantLength ||
                     p.mVectorType == kPerpendicular || p.mVectorType == kNaturalWithOffset ||
                     p.mVectorType == kConstantWithOffset;
  const bool direction = p.mVectorType == kDirectionCenter || p.mVectorType == kDirectionFading;
  float w = 1.0f;
#if defined(KRV_BUILD_FLOAT)
  RowPlanes planes;
#endif
  for (int32_t y = top; y < bottom; ++y) {
    // Counts image rows, not rows of the block, so a block from 17 to 31 does not poll. On cancel
    // the remaining rows stay unwritten.
    if (mHost != nullptr && y % kRowsPerPoll == 0 && mHost->ProgressReport(0, 0, true)) return;
    const float* current = map.Row(y);
    // The top row serves as its own upper neighbour, and the first column as its own left one, so
    // the slope across that border is 0.
    const float* above = map.Row(y > 0 ? y - 1 : 0);
    const MapCell* weights = p.mChooserWeights != nullptr ? p.mChooserWeights->Row(y) : nullptr;
    Pix* out = reinterpret_cast<Pix*>(rows.first + y * rows.step);
#if defined(KRV_BUILD_FLOAT)
    if (p.mVectorType == kDirectionCenter) {
      RenderCenterRow(y, current, weights, out, width, planes);
      continue;
    }
#endif
    for (int32_t x = 0; x < width; ++x) {
      if (weights != nullptr) w = Weight(weights[x]);
      const float c = MapValue(current[x]);
      // A type outside 0 to 6 matches neither branch and leaves the destination pixel unchanged.
      if (slope) {
        out[x] = VectRIP(x, y, c, MapValue(current[x > 0 ? x - 1 : 0]), MapValue(above[x]), w, turn);
      } else if (direction) {
        out[x] = VectRIPDir(x, y, c, w);
      }
    }
  }
}

}  // namespace VectorBlurFilterNS
