// "KRV Super Shadow"'s line renderer: the drop shadow coloured by a ramp of three colours
// through three points, optionally faded where light, grained by the slow noise, inverted
// into a matte and laid behind or in front of the source.
#pragma once

#include <cstdint>

#include "filters/threed/common/ShadowRenderer.h"
#include "platform/math/Geometry.h"

class FilterShell;

class SuperShadowRenderer : public shadow::ShadowRenderer {
 public:
  // "Composite" items; values outside them act as the first.
  enum CompositeMode : int32_t {
    kMatteShadowFront = 0,
    kMatteShadowBack = 1,
    kMatteInverseShadowFront = 2,
    kMatteInverseShadowBack = 3,
  };

  SuperShadowRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                      ChannelProcessMap* map, int sourceWidth, int sourceHeight);
  ~SuperShadowRenderer() override;

  // The pass that colours a row by the ramp and composites it at once, when no noise comes
  // between the two.
  static constexpr uint32_t kRampAndCompositePass = 2;

  // Translate, soften, ramp, noise, composite.
  void Render();
  // A row of the destination coloured by the ramp.
  void RenderLine(uint32_t line) override;
  // A row of the source composited with the shadow, the row coloured by the ramp first in
  // kRampAndCompositePass; other passes composite only.
  void RenderLine(uint32_t line, uint32_t pass) override;

  // A shadow point moved by the source's place in the enlarged output.
  void CorrectShadowPointForSourceExpansion(float& x, float& y) const;

  // The time the slow noise is phased by: current time / time step x 100.
  static float NoiseTime(float currentTime, float timeStep);

  // Fractions of white, alpha included.
  struct Colour {
    float alpha, red, green, blue;
  };
  Colour mColor1{}, mColor2{}, mColor3{};
  float mPixelWidth = 1.0f;   // one output pixel in parameter units
  float mPixelHeight = 1.0f;
  int32_t mGrowX = 0;         // the offset in output pixels, one further from 0; down positive
  int32_t mGrowY = 0;
  float mMarginX = 0.0f;      // the bloom margins, parameter units
  float mMarginY = 0.0f;
  Vector2 mPoint1{}, mPoint2{}, mPoint3{};
  float mRampCos = 1.0f, mRampSin = 0.0f;
  float mRampLength = 0.0f, mRampMiddle = 0.0f;
  float mRampInverse1 = 0.0f, mRampInverse2 = 0.0f;
  int32_t mCompositeMode = kMatteShadowBack;
  bool mInvertMatte = false;
  bool mShadowBehind = true;

 private:
  void PrepareRamp();
  // The effect whose call times the noise when the noise pass runs, else null.
  FilterShell* NoiseFilter() const;
  void AddNoise(FilterShell& filter);
  void CompositeInFront(uint32_t line);

  float mNoiseAmount = 0.0f, mNoiseBlur = 0.0f, mNoiseFrequency = 0.0f;
  int32_t mNoiseChannel = 0;
};
