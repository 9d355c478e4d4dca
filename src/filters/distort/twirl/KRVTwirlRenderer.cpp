#include "filters/distort/twirl/KRVTwirlRenderer.h"

#include <cmath>

#include "filters/distort/common/ChooserWeight.h"
#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "platform/math/MathConstants.h"

namespace {
constexpr uint32_t kAngleID = 0x8E005F;
constexpr uint32_t kRadiusID = 0x8E0060;
constexpr uint32_t kCenterID = 0x8E0061;
}  // namespace

KRVTwirlRenderer::KRVTwirlRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                                   ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  const float angle = keyFrame.GetParamValue(kAngleID).Float();
  const float radius = keyFrame.GetParamValue(kRadiusID).Float();
  ParamToPixelPoint(kCenterID, &mTwirlCenterX, &mTwirlCenterY, false);

  mNoEffect = false;
  mTwirlAngle = angle * kPi180;
  // The circle's radius from the sum of the layer's sides in full-resolution square pixels.
  const float sides = static_cast<float>(mDstWidth) * mInverseScaleX + static_cast<float>(mDstHeight) * mInverseScaleY;
  mTwirlRadius = static_cast<float>(static_cast<double>(radius) / 160.0 * static_cast<double>(sides));
  mTwirlHalfRadius = mTwirlRadius * 0.5f;
}

void KRVTwirlRenderer::Render() {
  mMix = GetKeyFrame().GetParamValue(kParamMixPercent).Float() / 100.0f;
  if (distort::UndistortShowsSource(mMix) || mNoEffect) {
    distort::CopySourceToDest(*this);
    return;
  }
  KRVRenderProcess process(GetHost(), this, false);
  process.Process();
}

void KRVTwirlRenderer::RenderLine(uint32_t line) {
  const int row = static_cast<int>(line);
  Pix* out = distort::DestRow(*this, row);
  if (out == nullptr) return;
  const int shared = distort::SharedColumns(*this, row);
  const distort::ChooserWeightRow weights(mMap, row);

  const float y = static_cast<float>(line);
  const float dy = (y - mTwirlCenterY) * mInverseScaleY;
  const float h = mTwirlHalfRadius;
  const double turnSlope = 3.0 / (static_cast<double>(h) * -5.0);
  float x = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, x += 1.0f) {
    const float dx = (x - mTwirlCenterX) * mInverseScaleX;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (mTwirlRadius <= d) {
      if (column < shared) out[column] = distort::SourcePixel(*this, column, row);
      continue;
    }
    float sx = x, sy = y;
    float t = mMix;
    const float w = mMap != nullptr ? weights.At(column) : 1.0f;
    if (w != 0.0f) {
      if (w != 1.0f) t = distort::RaiseFraction(t, w);
      const float theta = std::atan2(dy, dx);
      const float u = (d - h) / h;
      const float u3 = u * u * u;
      const double turn = static_cast<double>(u3) / 10.0 + turnSlope * static_cast<double>(d) + 1.1;
      const float turned = static_cast<float>(static_cast<double>(theta) - static_cast<double>(mTwirlAngle) * turn);
      const float c = std::cos(turned), s = std::sin(turned);
      sx = distort::BlendToward((d * c) * mScaleX + mTwirlCenterX, x, t);
      sy = distort::BlendToward((s * d) * mScaleY + mTwirlCenterY, y, t);
    }
    distort::SampleSource(*this, sx, sy, out[column]);
  }
}
