/*
 * Turns the shadow settings of a layer's key frame into the inputs of a SimpleShadow. Render()
 * refreshes the shadow offset first, then works out softness, opacity and colour, and hands them
 * over with the stored origin, quality and gamma. ShiftShadow() is the override that moves points
 * by the shadow's distance and direction.
 */
#include "chooser/DropShadowRenderer.h"

#include <cmath>

#include "chooser/SimpleShadow.h"

// 0x0000FF80 gives alpha 128 / 255 = 0.502, red 1, green 0 and blue 0.
PixFloat UnpackShadowColour(uint32_t packed) {
  constexpr float kByte = 0.003921569f;
  PixFloat c;
  c.alpha = float(packed & 0xFF) * kByte;
  c.red = float((packed >> 8) & 0xFF) * kByte;
  c.green = float((packed >> 16) & 0xFF) * kByte;
  c.blue = float((packed >> 24) & 0xFF) * kByte;
  return c;
}

DropShadowRenderer::DropShadowRenderer(Host* host, BaseKeyFrame& keyFrame, const Matrix4& matrix,
                                       const PixWorld& destination, float sourceOpacity, const LongPoint* origin,
                                       float scale, BlurQuality quality, float gamma)
    : DVE(host, keyFrame, matrix, destination, false),
      mSourceOpacity(sourceOpacity),
      mOrigin(origin ? *origin : LongPoint{0, 0}),
      mScale(scale > 0.0f ? scale : AspectScale()),
      mQuality(quality),
      mGamma(gamma) {}

void DropShadowRenderer::ShiftShadow(Vector2* points, short count) {
  const double angle = double(Value(kShadowDirection)) * 3.14159265358979323846 / 180.0;
  const double distance = Value(kShadowDistance);
  const float dx = float(std::cos(angle) * distance * mScale);
  // Angle 90, distance 10 and scale 0.5 give dx 0 and dy 5, or 2.5 when rendering fields.
  const float dy = float(std::sin(angle) * distance * mScale) / (FieldRendering() ? 2.0f : 1.0f);
  for (short i = 0; i < count; ++i) {
    // The vertical coordinate is held in x and the horizontal one in y, so dx goes to y.
    points[i].y += dx;
    points[i].x += dy;
  }
}

void DropShadowRenderer::Render(const PixWorld& source, ProcessMapCompositor* compositor, ProcessMap* in) {
  SetShadowOffset();
  // Softness grows with the layer's horizontal scale: 40 at a scale of 100 gives 0.4 x mScale.
  const float softness = Value(kShadowSoftness) * Value(kScaleX) * 0.0001f * mScale;
  const float opacity = Value(kShadowOpacity) * Value(kOpacity) / 100.0f;
  const PixFloat colour = UnpackShadowColour(uint32_t(mKeyFrame.GetParamValue(kShadowColour).Int()));
  SimpleShadow shadow(mHost, source, mDest, colour, mShadowOffset, mWholeShadowOffset, opacity, softness, true,
                      &mOrigin, mQuality, mGamma);
  // The source opacity matters only on the path without a compositor.
  if (compositor) shadow.RenderToProcessMap(source, compositor, in);
  else shadow.RenderWithProcessMap(source, mSourceOpacity);
}
