// One light over a flat plane: a two-sided diffuse term, a specular highlight looked up in a
// 16.16 power table, or, for an unlit plane, a fixed scale of the colour. Red, green and blue
// change in place; alpha is left alone. The creator fills the settings and supplies the
// mapping from a pixel position to a point of space.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"

class Host;

class FlatLight {
 public:
  static constexpr int kSpecularKnots = 101;  // power curve at 0, 0.01, ..., 1

#if defined(KRV_BUILD_8BIT)
  // Bytes in fixed point: the diffuse and specular scales, the coloured ambient in 16.16 and
  // the white ambient (and the unlit factor) in 8.8.
  uint32_t mDiffuseIntensity = 0;
  int32_t mSpecularIntensity = 0;
  int32_t mAmbient = 0;
  int32_t mAmbientMultiplier = 256;
  uint8_t mLightColour[3] = {255, 255, 255};
#else
  // 1 = full in the float build; the 16-bit build applies the same formulas to channels of
  // 0..32768, so a creator gives the specular amount on that scale.
  float mSpecularAmount = 0.0f;
  float mDiffuseAmount = 0.0f;
  float mAmbient = 1.0f;
  float mLightColour[3] = {1.0f, 1.0f, 1.0f};
#endif
  // 65536 x the power curve at the 101 knots; not owned. Knot 100 is read for cosines of 1
  // and above, and nothing past it.
  const int32_t* mSpecularTable = nullptr;
  bool mSpecularAdds = false;  // 8-bit, specular alone: blend with the ambient-scaled channel
  bool mDiffuseOn = false;
  bool mSpecularOn = false;
  bool mColouredLight = false;  // 8-bit: the light colour weights the specular term
  bool mUnlit = false;          // the plane is only scaled by the ambient
  Vector3 mLightPosition;
  Vector3 mEyePosition;           // the specular reference point
  const Vector3* mNormal = nullptr;  // unit normal of the plane; null lights nothing; not owned
  float mSampleOffset[2] = {0.0f, 0.0f};

  explicit FlatLight(Host* host) : mHost(host) {}
  virtual ~FlatLight() = default;
  FlatLight(const FlatLight&) = delete;
  FlatLight& operator=(const FlatLight&) = delete;

  // The point of space that a pixel position stands for.
  virtual Vector3 MapPosition(float first, float second) const = 0;

  // Shades the centre of a pixel area carried into space by the mapping.
  void Process(Pix& pixel, float first, float firstExtent, float second, float secondExtent) const;
  // Shades a pixel position carried into space by the mapping.
  void ProcessDraft(Pix& pixel, float first, float second) const;
  // Shades the plane point (x, y, 0).
  void ProcessComposite(Pix& pixel, float y, float x) const;

  // Whether any switch that changes a pixel is set.
  bool IsOn() const { return mDiffuseOn || mSpecularOn || mUnlit; }

  // The lit colour of a pixel at a point of space (the plane is lit, not unlit).
  void ProcessComponents(Pix& pixel, const Vector3& point) const;
  // The unlit plane: the colour scaled by the ambient (8-bit: the 8.8 multiplier).
  void ProcessUnlit(Pix& pixel) const;

  Host* GetHost() const { return mHost; }

 private:
  Host* mHost;
};

// Points images' lit composites at FlatLight; done when the module loads.
void InstallFlatLightServices();
