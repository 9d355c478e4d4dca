/*
 * Draws the slanted layer by working backwards from each destination pixel to a source position.
 * The constructor turns slant, floor and height into per-row factors and sampling box sizes,
 * Render chooses between a transparent fill and the row pass, and RenderLine computes the
 * positions, blends them toward the undistorted ones and samples. Render must come before any row,
 * because RenderLine reads the matte flag it stores.
 */
#include "filters/distort/slant/SlantRenderer.h"

#include <cmath>

#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "image/PixelConvert.h"
#include "params/BaseKeyFrame.h"

namespace {
// These repeat the identifiers in SlantFilterBase.h and must stay equal to them; the floor's Y is
// kFloorID + 1.
constexpr uint32_t kSlantID = 0x8E0029;
constexpr uint32_t kFloorYID = 0x8E002B;
constexpr uint32_t kHeightID = 0x8E002C;
constexpr uint32_t kMatteColorID = 0x8E002D;
// Beyond this the box would be wider than any resampler takes.
constexpr float kLargestBoxSide = 100.0f;
}  // namespace

SlantRenderer::SlantRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                             ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  const float s = keyFrame.GetParamValue(kSlantID).Float();
  const float f = keyFrame.GetParamValue(kFloorYID).Float();
  const float h = keyFrame.GetParamValue(kHeightID).Float();
  // The packed 8-bit colour in this build's channels (16 bits: 255 is 32768, else b x 257 / 2).
  mMatteColor = PixelConvert::Pixel<Pix>(keyFrame.GetParamValue(kMatteColorID).Colour());
  // Leaves before the divisions by h. Render tests the flag first, so the factors left at their
  // defaults are not used.
  if (h == 0.0f) {
    mDegenerate = true;
    return;
  }
  float a = 1.0f / std::fabs(h);
  if (a > kLargestBoxSide) a = kLargestBoxSide;
  mBoxHalfY = a * 0.5f;
  // The box is one column wide plus the sideways lean: s = 0.5 and h = 2 give a = 0.5 and b = 1.5,
  // hence half-sizes of 0.75 across and 0.25 down.
  const float b = std::fabs(s) * 2.0f * a + 1.0f;
  mBoxHalfX = b > kLargestBoxSide ? kLargestBoxSide * 0.5f : b * 0.5f;
  const float width = static_cast<float>(mDstWidth), height = static_cast<float>(mDstHeight);
  mFloorY = height * f;
  // Dividing by h ties the lean to source height: at 200 x 100 with s = 0.5 and h = 2 this is 0.5,
  // so 200 rows above the floor the offset is -100 columns, half the width.
  mSlantPerRow = (width * s) / (height * h);
  mInvHeight = 1.0f / h;
}

void SlantRenderer::Render(bool matte) {
  mMatte = matte;
  if (mDegenerate) {
    distort::FillDestTransparent(*this);
    return;
  }
  distort::ReadUndistortFraction(*this);
  // The matte of the undistorted layer still differs from the source, so only the slanted
  // layer has the copy shortcut.
  if (!matte) distort::CopyOrRenderRows(*this, false);
  else distort::RenderRows(*this);
}

void SlantRenderer::RenderLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;

  const float y = static_cast<float>(line);
  const float dy = y - mFloorY;
  const float slantedY = mFloorY + mInvHeight * dy;
  const float slantOffset = mSlantPerRow * dy;
  float x = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, x += 1.0f) {
    float t = mMix, boxT = mMix;
    if (mMap != nullptr) {
      const float w = row.weights.At(column);
      if (w == 0.0f) {
        // Weight 0 forces the fraction to 1 whatever mMix is, and weight 1 keeps mMix as it
        // stands.
        t = boxT = 1.0f;
      } else if (w != 1.0f) {
        t = distort::RaiseFraction(mMix, w);
        boxT = distort::RaiseFractionSingle(mMix, w);
      }
    }
    const float sx = distort::BlendToward(x + slantOffset, x, t);
    const float sy = distort::BlendToward(slantedY, y, t);
    Pix sample;
    distort::SampleSource(*this, sx, sy, distort::BlendBoxHalfSize(mBoxHalfX, boxT),
                          distort::BlendBoxHalfSize(mBoxHalfY, boxT), sample);
    if (mMatte) {
      Pix out = mMatteColor;
      // Coverage comes from the sample, replacing the matte colour's own alpha.
      out.alpha = sample.alpha;
      row.out[column] = out;
    } else {
      row.out[column] = sample;
    }
  }
}
