/*
 * Colours a softened drop shadow along a three-colour ramp and composites it with the source in
 * the destination. The constructor turns parameters into ramp geometry and mode flags, which the
 * row methods then only read. Render translates and softens the source; without noise it then
 * ramps and composites each row in one pass, otherwise it ramps the whole frame, adds noise in
 * place and composites in a second pass. Between steps the destination itself carries the shadow,
 * its alpha as coverage and its colour not multiplied by alpha.
 */
#include "filters/threed/supershadow/SuperShadowRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/distort/slownoise/SlowNoiseParams.h"
#include "filters/distort/slownoise/SlowNoiseRenderer.h"
#include "filters/threed/common/ShadowGeometry.h"
#include "filters/threed/common/ShadowParams.h"
#include "filters/threed/common/ShadowPixels.h"
#include "filters/threed/supershadow/SuperShadowParams.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "params/KeyFrame.h"
#include "shell/FilterShell.h"
#include "shell/host/AEHost.h"

using namespace supershadow;

namespace {

// With fadeOnWhite the colour's own alpha is replaced by one minus the mean of its channels: pure
// red gives 1 - 1/3, about 0.667.
SuperShadowRenderer::Colour ReadColour(BaseKeyFrame& keyFrame, uint32_t id, bool fadeOnWhite) {
  const Pix32 c = keyFrame.GetParamValue(id).Colour();
  SuperShadowRenderer::Colour colour{shadow::ColourFraction(c.alpha), shadow::ColourFraction(c.red),
                                     shadow::ColourFraction(c.green), shadow::ColourFraction(c.blue)};
  // White becomes transparent, black opaque.
  if (fadeOnWhite) colour.alpha = float(1.0 - (double(colour.red) + colour.green + colour.blue) / 3.0);
  return colour;
}

// The signed growth of an offset in output pixels.
int32_t SignedGrowth(float pixels) {
  const int32_t n = shadow::RoundHalfUp(pixels);
  // One extra pixel is added away from zero: an offset of 3.2 gives 4, -3.2 gives -4, and 0.3
  // rounds to 0 and stays there.
  return n > 0 ? n + 1 : (n < 0 ? n - 1 : 0);
}

float Mix(float a, float h, float b, float g) { return a * h + b * g; }

}  // namespace

SuperShadowRenderer::SuperShadowRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                         const PixWorld& dest, ChannelProcessMap* map, int sourceWidth,
                                         int sourceHeight)
    : ShadowRenderer(host, keyFrame, source, dest, map, sourceWidth, sourceHeight) {
  const bool fade = keyFrame.GetParamValue(kFadeOnWhiteID).Int() != 0;
  mColor1 = ReadColour(keyFrame, shadow::kColorID, fade);
  mColor2 = ReadColour(keyFrame, kColor2ID, fade);
  mColor3 = ReadColour(keyFrame, kColor3ID, fade);
  mPixelWidth = mInverseScaleX;
  mPixelHeight = mInverseScaleY;
  mGrowX = SignedGrowth(mUncappedOffsetX * mScaleX);
  mGrowY = SignedGrowth(mUncappedOffsetY * mScaleY);
  // Halving and doubling cancel, so this rounds the bloom to a whole number: 7.6 becomes 8.
  mMarginX = float(shadow::Truncate(mBloomX * 0.5f * 2.0f + 0.5f));
  mMarginY = float(shadow::Truncate(mBloomY * 0.5f * 2.0f + 0.5f));
  // Turns a point's fractions of the source into parameter units within the enlarged frame. The
  // margins and growths must be set before it runs, since the correction reads them.
  const auto point = [&](uint32_t id) {
    Vector2 p{keyFrame.GetParamValue(id).Float() * float(sourceWidth) * mPixelWidth,
              keyFrame.GetParamValue(id + 1).Float() * float(sourceHeight) * mPixelHeight};
    CorrectShadowPointForSourceExpansion(p.x, p.y);
    return p;
  };
  mPoint1 = point(kPoint1ID);
  mPoint2 = point(kPoint2ID);
  mPoint3 = point(kPoint3ID);
  mCompositeMode = keyFrame.GetParamValue(kCompositeID).Int();
  // Needs the three corrected points and mPixelWidth, all set above.
  PrepareRamp();
  // A mode outside the four items leaves both flags false, which is a plain shadow in front.
  mInvertMatte = mCompositeMode == kMatteInverseShadowFront || mCompositeMode == kMatteInverseShadowBack;
  mShadowBehind = mCompositeMode == kMatteShadowBack || mCompositeMode == kMatteInverseShadowBack;
  mNoiseAmount = keyFrame.GetParamValue(kSlowNoiseAmountID).Float();
  mNoiseBlur = keyFrame.GetParamValue(kSlowNoiseBlurID).Float();
  mNoiseFrequency = keyFrame.GetParamValue(kSlowNoiseFrequencyID).Float();
  mNoiseChannel = keyFrame.GetParamValue(kSlowNoiseChannelID).Int();
}

SuperShadowRenderer::~SuperShadowRenderer() = default;

void SuperShadowRenderer::CorrectShadowPointForSourceExpansion(float& x, float& y) const {
  // Horizontally the source's origin in the enlarged frame; vertically the growth is added
  // when the shadow falls downward, as the growth counts downward.
  x += mMarginX + (mGrowX > 0 ? 0.0f : float(std::abs(mGrowX)) * mPixelWidth);
  y += mMarginY + (mGrowY > 0 ? float(std::abs(mGrowY)) * mPixelHeight : 0.0f);
}

// Lays the ramp on the line from point 1 to point 3 and projects point 2 onto it, so only the part
// of point 2 along that line counts.
void SuperShadowRenderer::PrepareRamp() {
  const float dx = mPoint3.x - mPoint1.x, dy = mPoint3.y - mPoint1.y;
  const float phi = std::atan2(dy, dx);
  mRampCos = std::cos(phi);
  mRampSin = std::sin(phi);
  mRampLength = dx * mRampCos + dy * mRampSin;
  float m = (mPoint2.x - mPoint1.x) * mRampCos + (mPoint2.y - mPoint1.y) * mRampSin;
  float s = mRampLength - m;
  // The middle stays at least one pixel from either end.
  const float p = mPixelWidth;
  // With a length of 400, a pixel width of 1 and point 2 projected at -10, m becomes 1 and s 399.
  if (p > m) {
    m = p;
    s = mRampLength - p;
  }
  // This check has the last word, so s ends no smaller than p, while m can reach zero or less on a
  // ramp no longer than p. RenderLine then takes the second half throughout, as its position is
  // never below 0; with points 1 and 3 equal, every pixel gets colour 3.
  if (p > s) {
    s = p;
    m = mRampLength - p;
  }
  mRampMiddle = m;
  mRampInverse1 = 1.0f / m;
  mRampInverse2 = 1.0f / s;
}

// At a time step of 1001, a current time of 2002 is the second step and gives 200.
float SuperShadowRenderer::NoiseTime(float currentTime, float timeStep) { return currentTime / timeStep * 100.0f; }

void SuperShadowRenderer::Render() {
  KRVRenderProcess process(mHost, this);
  TranslateSource();
  if (Soften() || StopRequested()) return;
  FilterShell* noiseFilter = NoiseFilter();
  if (noiseFilter == nullptr) {
    // Nothing between the ramp and the composite: both on each row while it is at hand.
    process.Process(kRampAndCompositePass, false, kStyleLines);
    return;
  }
  // The ramp must cover the whole frame before the noise runs over it, and the source is
  // composited afterwards so that the noise touches the shadow alone.
  if (process.Process(0, false, kStyleLines)) return;
  AddNoise(*noiseFilter);
  process.Process(1, false, kStyleLines);
}

FilterShell* SuperShadowRenderer::NoiseFilter() const {
  // Amount or blur must exceed about 0.005 to count; frequency alone does not bring in the noise
  // pass.
  const bool changes = mNoiseAmount / 50.0f > 0.0001f || mNoiseBlur / 50.0f > 0.0001f;
  if (!changes || mNoiseChannel == kSlowNoiseNone) return nullptr;
  // The noise is timed by the effect's own call.
  if (mHost == nullptr || !mHost->IsAEHost()) return nullptr;
  return static_cast<AEHost*>(mHost)->GetShell();
}

void SuperShadowRenderer::AddNoise(FilterShell& filter) {
  // A private key frame carries the settings to the slow noise, with the amount halved. Blur
  // follows the frame scale: 50 at a scale of 0.5 becomes 2.5.
  KeyFrame noise(mHost);
  noise.SetParamValue(kSlowNoiseChannelID, ParameterValue::FromInt(mNoiseChannel));
  noise.SetParamValue(kSlowNoiseAmountID, ParameterValue::FromFloat(0.5f * mNoiseAmount));
  noise.SetParamValue(kSlowNoiseFrequencyID, ParameterValue::FromFloat(mNoiseFrequency));
  noise.SetParamValue(kSlowNoiseBlurID, ParameterValue::FromFloat(float(double(mNoiseBlur * mFrameScale) * 0.1)));
  SlowNoiseParams params(filter, *mDestination);
  const PF_InData* in = filter.GetInData();
  const float now = in != nullptr ? float(in->current_time) : 0.0f;
  params.mNoiseTime = NoiseTime(now, float(filter.GetTimeStep(true)));
  SlowNoiseRenderer renderer(mHost, noise, *mDestination, *mDestination, params);
  renderer.Render();
}

void SuperShadowRenderer::RenderLine(uint32_t line) {
  if (int(line) >= mDstHeight) return;
  // Has to come before the loop, which reads the shadow's coverage from the row's alpha and then
  // overwrites it.
  WriteShadowAlpha(line);
  Pix* row = mDestination->Line(int(line)).pixels;
  const float y = float(line) * mPixelHeight;
  for (int i = 0; i < mDstWidth; ++i) {
    Pix& out = row[i];
    const float x = float(i) * mPixelWidth;
    const float d = shadow::ToFraction(out.alpha);
    const float a = mInvertMatte ? 1.0f - d : d;
    // The pixel's distance along the ramp, held to its ends, so areas beyond points 1 and 3 keep
    // the end colours.
    const float f = std::clamp((x - mPoint1.x) * mRampCos + (y - mPoint1.y) * mRampSin, 0.0f, mRampLength);
    Colour c;
    if (mRampMiddle > f) {
      // With the middle at 300, a pixel at 75 has g 0.25 and takes three quarters of colour 1 and
      // one quarter of colour 2.
      const float g = f * mRampInverse1, h = std::max(1.0f - g, 0.0f);
      c = {Mix(mColor1.alpha, h, mColor2.alpha, g), Mix(mColor1.red, h, mColor2.red, g),
           Mix(mColor1.green, h, mColor2.green, g), Mix(mColor1.blue, h, mColor2.blue, g)};
    } else {
      const float g = (f - mRampMiddle) * mRampInverse2, h = std::max(1.0f - g, 0.0f);
      c = {Mix(mColor2.alpha, h, mColor3.alpha, g), Mix(mColor2.red, h, mColor3.red, g),
           Mix(mColor2.green, h, mColor3.green, g), Mix(mColor2.blue, h, mColor3.blue, g)};
    }
    out.red = shadow::FromFraction(c.red);
    out.green = shadow::FromFraction(c.green);
    out.blue = shadow::FromFraction(c.blue);
    out.alpha = shadow::FromFraction(a * c.alpha);
  }
}

void SuperShadowRenderer::RenderLine(uint32_t line, uint32_t pass) {
  if (pass == kRampAndCompositePass) RenderLine(line);
  if (mShadowBehind) CompositeBehind(line);
  else CompositeInFront(line);
}

// Lays the shadow over the source. With source alpha 0.5 and shadow opacity 0.4, a is 0.7 and the
// weights are 0.4 for the shadow and 0.3 for the source; they add up to a, so dividing by it gives
// a colour not multiplied by alpha.
void SuperShadowRenderer::CompositeInFront(uint32_t line) {
  using shadow::FromFraction;
  using shadow::ToFraction;
  ForEachPixelOfRow(line, [this](const Pix& src, Pix& out) {
    const float as = ToFraction(src.alpha) * mSourceOpacity;
    // Alphas held to 0..1 as behind the layer.
    const float D = ShadowOpacity(shadow::HeldToUnit(ToFraction(out.alpha)));
    const float a = shadow::HeldToUnit(as + (1.0f - as) * D);
    const float w = as * (1.0f - D);
    const float v = Reciprocal(a);
    out.red = FromFraction((ToFraction(out.red) * D + ToFraction(src.red) * w) * v);
    out.green = FromFraction((ToFraction(out.green) * D + ToFraction(src.green) * w) * v);
    out.blue = FromFraction((ToFraction(out.blue) * D + ToFraction(src.blue) * w) * v);
    out.alpha = FromFraction(a);
  });
}
