/*
 * Fills bands of destination rows in one of three modes, chosen by RenderBlock. Each mode computes
 * a full row of radii first and then writes that row's pixels; blurring and matting adjust the
 * radii through BlurRadii, while the preview takes them straight from the gradient. The parameters
 * are only read and the row buffers are local to a call.
 */
#include "filters/edges/razidiriruze/GradientBlurPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/common/ChooserWeight.h"
#include "filters/edges/razidiriruze/GradientBlurIds.h"
#include "filters/edges/razidiriruze/GradientBlurRadius.h"
#include "filters/image/common/VariableBlurPreview.h"
#include "filters/image/common/VariableBlurRow.h"
#include "host/Host.h"
#include "image/PixWorld.h"

namespace GradientBlurFilterNS {

namespace {

// The largest radius, raised so that dividing by it stays finite.
float DivisibleMaximum(const GradientBlurParams& p) { return p.mMaxRadius < kShortestSpan ? kShortestSpan : p.mMaxRadius; }

// A key or matte flag alone has no effect on the blur: the pass must also be marked as the one
// that writes it. The key wins if both are set.
VariableBlurMatte MatteOf(const GradientBlurParams& p) {
  if (!p.mApplyMatte) return VariableBlurMatte::kNone;
  return p.mKey ? VariableBlurMatte::kKey : VariableBlurMatte::kMatte;
}

}  // namespace

// A mode other than these three leaves the block unwritten.
void GradientBlurPass::RenderBlock(ShortRect& block, int32_t group) {
  if (mMode == kBlur) RenderSNQBlur(block, group);
  if (mMode == kMatting) RenderMatting(block, group);
  if (mMode == kPreview) RenderPreview(block, group);
}

// Tests the absolute row number, so a band covering rows 17 to 31 never asks. Without a host
// nothing can stop the pass.
bool GradientBlurPass::Stopped(int y) const {
  return mHost != nullptr && y % 16 == 0 && mHost->ProgressReport(0, 0, true);
}

void GradientBlurPass::BlurRadii(int y, int width, float* radii) const {
  const GradientBlurParams& p = *mParams;
  GradientRadius(p).Row(y, width, radii);
  const float most = DivisibleMaximum(p);
  const familychooser::ChooserWeightRow weights(p.mMultiplyBlur ? p.mChooserMap : nullptr, y);
  for (int x = 0; x < width; ++x) {
    float r = radii[x];
    // The inversion must precede the multiplication. With a maximum of 20, a radius of 5 and a
    // weight of 0.5 the result is 15 and then 7.5, and a weight of 0 gives no blur; the other way
    // round, weight 0 would give the full 20.
    if (p.mInverse) r = most - r;
    if (p.mMultiplyBlur) r *= weights.At(x);
    radii[x] = std::isfinite(r) ? r : 0.0f;
  }
}

void GradientBlurPass::RenderSNQBlur(ShortRect& block, int32_t) {
  const GradientBlurParams& p = *mParams;
  const int width = int(mDestination->GetWidth());
  const float most = DivisibleMaximum(p);
  VariableBlurRowSettings settings;
  settings.blur = p.mBlur;
  // Radii stay in full-resolution pixels; these factors bring them to the pass's scale. A maximum
  // of 20 at pass scale 1 and horizontal scale 0.5 gives a limit of 10.
  settings.scaleX = p.mPassScale * p.mScaleX;
  settings.scaleY = p.mPassScale * p.mScaleY;
  settings.limitX = most * settings.scaleX;
  settings.limitY = most * settings.scaleY;
  settings.inverseMax = 1.0f / most;
  settings.blurAlpha = p.mBlurAlpha;
  settings.matte = MatteOf(p);
  // A negative width would turn into a huge size without the clamp.
  std::vector<float> radii(size_t(std::max(width, 0)));
  for (int y = block.top; y < block.bottom; ++y) {
    // Rows from here to the end of the band keep what they held.
    if (Stopped(y)) return;
    BlurRadii(y, width, radii.data());
    VariableBlurRow(settings, y, width, radii.data(), mSource->Line(y).pixels, mDestination->Line(y).pixels);
  }
}

void GradientBlurPass::RenderMatting(ShortRect& block, int32_t) {
  const GradientBlurParams& p = *mParams;
  const int width = int(mDestination->GetWidth());
  const float inverseMax = 1.0f / DivisibleMaximum(p);
  // Falls back to the matte without testing mMatte or mApplyMatte, so this mode is only for passes
  // that want one of the two.
  const VariableBlurMatte matte = p.mKey ? VariableBlurMatte::kKey : VariableBlurMatte::kMatte;
  std::vector<float> radii(size_t(std::max(width, 0)));
  for (int y = block.top; y < block.bottom; ++y) {
    if (Stopped(y)) return;
    BlurRadii(y, width, radii.data());
    const Pix* source = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    for (int x = 0; x < width; ++x) {
      Pix pixel = source[x];
      // The radius as a share of the largest: 5 of 20 gives 0.25.
      ApplyVariableBlurMatte(pixel, inverseMax * radii[x], matte);
      out[x] = pixel;
    }
  }
}

void GradientBlurPass::RenderPreview(ShortRect& block, int32_t) {
  const GradientBlurParams& p = *mParams;
  const int width = int(mDestination->GetWidth());
  const float inverseMax = 1.0f / DivisibleMaximum(p);
  const GradientRadius field(p);
  std::vector<float> radii(size_t(std::max(width, 0)));
  for (int y = block.top; y < block.bottom; ++y) {
    if (Stopped(y)) return;
    // Bypasses BlurRadii, so neither the inversion nor the multiplied weights show in the preview;
    // weights that replace the geometry still do.
    field.Row(y, width, radii.data());
    const Pix* source = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    for (int x = 0; x < width; ++x) {
      const float v = inverseMax * radii[x];
      if (p.mPreviewMode == kPreviewViewGradient) out[x] = VariableBlurPreviewGrey(v);
      if (p.mPreviewMode == kPreviewMaskGradient) out[x] = VariableBlurPreviewTowardRed(source[x], v);
    }
  }
}

}  // namespace GradientBlurFilterNS
