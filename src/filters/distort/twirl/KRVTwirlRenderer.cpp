/*
 * Draws the twirl by inverse mapping: for each output pixel inside the circle it finds the turned
 * source point and samples there. The constructor turns the parameters into a centre in
 * destination pixels, an angle in radians and a radius in full-resolution units, which the rows
 * then read. RenderLine measures offsets in those same units, has mTurnKernel return cosines and
 * sines for a run of pixels, and scales the result back to destination pixels.
 */
#include "filters/distort/twirl/KRVTwirlRenderer.h"

#include <cmath>

#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/distort/twirl/TwirlTurn.h"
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
  // A radius of 30 on a 1920 x 1080 layer at full scale gives 30 / 160 x 3000 = 562.5.
  mTwirlRadius = static_cast<float>(static_cast<double>(radius) / 160.0 * static_cast<double>(sides));
  mTwirlHalfRadius = mTwirlRadius * 0.5f;
}

void KRVTwirlRenderer::Render() {
  distort::ReadUndistortFraction(*this);
  distort::CopyOrRenderRows(*this, mNoEffect);
}

void KRVTwirlRenderer::RenderLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;

  const float y = static_cast<float>(line);
  const twirl::TurnSettings turn{(y - mTwirlCenterY) * mInverseScaleY, mTwirlHalfRadius,
                                 3.0 / (static_cast<double>(mTwirlHalfRadius) * -5.0), mTwirlAngle};
  // The row in runs: the pixels inside the circle are gathered, turned together and sampled.
  constexpr int kRun = 256;
  int columns[kRun];
  float offsets[kRun], distances[kRun], cosines[kRun], sines[kRun];
  for (int first = 0; first < mDstWidth; first += kRun) {
    const int end = first + kRun < mDstWidth ? first + kRun : mDstWidth;
    int inside = 0;
    for (int column = first; column < end; ++column) {
      const float dx = (static_cast<float>(column) - mTwirlCenterX) * mInverseScaleX;
      const float d = std::sqrt(dx * dx + turn.dy * turn.dy);
      // The rim itself counts as outside. A radius of 0 leaves no pixel inside, so the infinite
      // slope it gives is not used.
      if (mTwirlRadius <= d) {
        row.CopySource(column);
        continue;
      }
      // Slot k of the arrays belongs to one pixel; columns[k] remembers where it goes, as copied
      // pixels leave gaps in the run.
      columns[inside] = column;
      offsets[inside] = dx;
      distances[inside++] = d;
    }
    mTurnKernel(turn, offsets, distances, inside, cosines, sines);
    for (int k = 0; k < inside; ++k) {
      const int column = columns[k];
      const float x = static_cast<float>(column), d = distances[k];
      float sx = x, sy = y;
      const float w = mMap != nullptr ? row.weights.At(column) : 1.0f;
      // At weight 0 the pixel keeps its own position and is sampled unturned.
      if (w != 0.0f) {
        const float t = distort::WeightedFraction(mMix, w);
        sx = distort::BlendToward((d * cosines[k]) * mScaleX + mTwirlCenterX, x, t);
        sy = distort::BlendToward((sines[k] * d) * mScaleY + mTwirlCenterY, y, t);
      }
      distort::SampleSource(*this, sx, sy, row.out[column]);
    }
  }
}
