#include "filters/distort/bendit/BendItPass.h"

#include <cmath>

#include "filters/distort/bendit/ArcAngle.h"
#include "filters/distort/common/AlphaFade.h"
#include "resample/area/AreaResample.h"

namespace BendItFilterNS {

namespace {
constexpr float kTwoThirds = 0.6666667f;
constexpr float kFadeWidth = 1.5f;  // layer units over which the strip's edges fade out
// Beyond this the resampler's box is no wider.
constexpr float kLargestBoxSide = 127.0f;
// Bends of 10 % or less take the angle in the asin form, which folds back beyond a quarter turn.
constexpr float kLargestAcosInvBend = 10.0f;

// Half a box side of `side` pixels, at least half a pixel.
inline float BoxHalf(float side) {
  if (!(side >= 1.0f)) return 0.5f;
  return (side < kLargestBoxSide ? side : kLargestBoxSide) * 0.5f;
}
}  // namespace

BendItPass::BendItPass(Host* host, const PixWorld& source, const PixWorld& dest, const BendItParams& params, int)
    : BaseGenericXYPass(&source, &dest, host), mParams(params) {
  if (mParams.mHighQuality) mResampler = std::make_unique<AreaResample>(host, *mSource, true);
}

BendItPass::~BendItPass() = default;

void BendItPass::RenderLine(uint32_t line, int32_t) {
  if (mParams.mBend >= 0.0f) Benderit(line);
  else BenderitNeg(line);
}

void BendItPass::Benderit(uint32_t line) { RenderRow<1>(line); }

void BendItPass::BenderitNeg(uint32_t line) { RenderRow<-1>(line); }

bool BendItPass::SampleNearest(float qx, float qy, Pix& out) const {
  // The position + 0.5 truncated toward zero must be a pixel: tested as a float first, so a
  // far or NaN position never converts; anything above -1 still takes column (row) 0.
  const float y = qy * mParams.mToSourceY + 0.5f;
  if (!(y > -1.0f && y < static_cast<float>(mSource->GetHeight()))) return false;
  const float x = qx * mParams.mToSourceX + 0.5f;
  if (!(x > -1.0f && x < static_cast<float>(mSource->GetWidth()))) return false;
  out = mSource->Line(static_cast<int>(y)).pixels[static_cast<int>(x)];
  return true;
}

void BendItPass::RenderPrestart(Pix& out, const Pix& here, float along, float across) const {
  const BendItParams& p = mParams;
  if (!(-p.mHalfWidth < across && across < p.mHalfWidth)) return;
  if (p.mPrestart == 1) {
    out = here;
  } else if (mResampler != nullptr && along > -kFadeWidth) {
    // "None" at best quality: a soft seam behind the start.
    out = here;
    distort::FadeAlpha(out, (along + kFadeWidth) * kTwoThirds);
  } else {
    return;
  }
  if (mResampler == nullptr) return;
  const float g = (p.mHalfWidth - std::fabs(across)) * kTwoThirds;
  if (g < 1.0f) distort::FadeAlpha(out, g);
}

template <int kSign>
void BendItPass::RenderRow(uint32_t line) {
  const BendItParams& p = mParams;
  const PixLine row = mDestination->Line(static_cast<int>(line));
  const PixLine here = mSource->Line(static_cast<int>(line));
  if (row.pixels == nullptr || here.pixels == nullptr) return;
  const bool legal = p.mDistortMode == 0;
  const bool prestartKeeps = p.mPrestart == 0 || p.mPrestart == 1;
  const bool useAcos = static_cast<float>(kSign) * p.mInvBend < kLargestAcosInvBend;
  const float y = static_cast<float>(line) * p.mToLayerY - p.mStartY;
  for (int32_t column = 0; column < row.width; ++column) {
    const float x = static_cast<float>(column) * p.mToLayerX - p.mStartX;
    const float along = p.mDirX * x + p.mDirY * y;
    const float across = p.mDirY * x - p.mDirX * y;
    if (along <= 0.0f && prestartKeeps) {
      RenderPrestart(row.pixels[column], here.pixels[column], along, across);
      continue;
    }
    // Polar position about the circle's centre, measured from the radius through the start.
    const float side = kSign > 0 ? p.mRadius + across : -(p.mRadius + across);
    const float rho = std::sqrt(side * side + along * along);
    // The signed distance from the circle, the way the strip's sides are laid out. Tested
    // before the angle is taken: most pixels off the strip need no arc function.
    const float offset = kSign > 0 ? rho - p.mRadius : -rho - p.mRadius;
    if (!(-p.mHalfWidth < offset && offset < p.mHalfWidth)) continue;
    // The angle from the start radius: acos(side / rho), or for small bends |asin(along / rho)|,
    // which folds back beyond a quarter turn; both taken as the angle of (side, |along|).
    const float theta = ArcAngle(std::fabs(along), useAcos ? side : std::fabs(side));
    float s = kSign > 0 ? p.mArcRadius * theta : -p.mArcRadius * theta;
    if (legal && !(-p.mLength < s && s < p.mLength)) continue;
    if (p.mPrestart == 2 && along < 0.0f) s = -s;
    const float qx = p.mDirY * offset + p.mDirX * s + p.mStartX;
    const float qy = -p.mDirX * offset + p.mDirY * s + p.mStartY;
    if (mResampler == nullptr) {
      SampleNearest(qx, qy, row.pixels[column]);
      continue;
    }
    // The source is squeezed along the arc by |R| / (|R| + d + 1) at this radius.
    const float k = p.mAbsRadius / (p.mAbsRadius + static_cast<float>(kSign) * offset + 1.0f);
    const float hx = BoxHalf(std::fabs(p.mDirX * k)), hy = BoxHalf(std::fabs(p.mDirY * k));
    Pix work;
    mResampler->ResamplePix(qx * p.mToSourceX + 0.5f, qy * p.mToSourceY + 0.5f, hx * p.mToSourceX,
                            hy * p.mToSourceY, work);
    const float e = std::fabs(offset) - p.mHalfWidth + kFadeWidth;
    float a = e <= 0.0f ? 1.0f : (kFadeWidth - e) * kTwoThirds;
    if (legal) {
      const float m = p.mLength - std::fabs(s);
      if (m < kFadeWidth) a = a * m * kTwoThirds;
    }
    if (a < 1.0f) distort::FadeAlpha(work, a);
    row.pixels[column] = work;
  }
}

}  // namespace BendItFilterNS
