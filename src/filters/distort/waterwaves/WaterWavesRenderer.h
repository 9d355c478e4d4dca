#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace WaterWavesFilterNS {
// The colour of a slope of azimuth az (radians, as atan2 of -dy and dx gives it) between the
// two nearest colours of the ring Left, Bottom, Right, Top, Left.
PixFloat SlopeColour(const PixFloat ring[5], float az);
}  // namespace WaterWavesFilterNS

// A water surface of up to 100 travelling sine waves drawn from a seeded generator: each pixel
// is taken from the source pushed along the surface's slope, optionally lit by four slope
// colours and a spotlight, with an alpha from the slope, or shown as a slope texture.
//
// Everything comes from the key frame given to the constructor and from the host (the call's
// time), so a caller with a key frame of its own and no chooser map can build it as well.
// Construction allocates nothing; after it every member is read-only and RenderLine may run
// on several workers at once.
class WaterWavesRenderer : public BaseKRVDistortionRenderer {
 public:
  static constexpr int kMaxWaves = 100;

  WaterWavesRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                     ChannelProcessMap* chooserMap);

  // Copies the source when the undistort fraction is 1 or the settings change nothing, else
  // renders every row.
  void Render();
  void RenderLine(uint32_t line) override;
  // One output pixel at (xs, ys) full-resolution square units, (x, y) output pixels; source
  // is the pixel at the same row and column (read by the slope texture only).
  void WaterWavesImage(float xs, float ys, const Pix* source, Pix* dest, int row, int column, float x, float y) const;

  // The slope (dx, dy) of the surface at (xs, ys) full-resolution units, one sinf per wave.
  void Slope(float xs, float ys, float& dx, float& dy) const;
  // Rows take their slopes and lighting angles eight pixels at a time where the processor has
  // AVX2 (the sines and arctangents then differ from sinf, atanf and atan2f by a few units in
  // the last place); off, every pixel calls Slope and the plain arctangents.
  // The wide slopes fuse their multiplications and additions where the processor has FMA too,
  // unless fused is false.
  bool UsesWideSlope() const { return mWideSlope; }
  bool UsesFusedSlope() const { return mFusedSlope; }
  void SetWideSlope(bool on, bool fused = true);
  // The slopes at (xs[i], ys) for i below count (a multiple of 8 on the wide path).
  void RowSlopes(const float* xs, float ys, int count, float* dx, float* dy) const;

  bool mNoEffect = false;
  int32_t mWaveCount = 0;
  int32_t mSeed = 0;
  bool mAlphaFromWave = false;
  float mTime = 0.0f;  // seconds
  float mSpeed = 0.0f;
  float mAmplitude = 0.0f;
  float mDirection = 0.0f;  // radians
  float mDirectionSpread = 0.0f;
  float mWavelength = 0.0f;  // full-resolution pixels
  float mWavelengthSpread = 0.0f;
  float mSpotColor[3] = {};  // red, green, blue, 0..1
  float mSpotWidth = 0.0f;
  float mSpotFocus = 0.0f;  // the spotlight's exponent
  float mLightAzimuthAngle = 0.0f;  // radians about the frame centre
  float mLightPolarAngle = 0.0f;    // radians, 0 at the centre to pi at a corner
  PixFloat mReflectColors[5] = {};  // Left, Bottom, Right, Top, Left
  float mReflections = 0.0f;
  float mSpotIntensity = 0.0f;
  float mWaveLengths[kMaxWaves] = {};
  float mWaveAmplitudes[kMaxWaves] = {};
  float mWaveDirections[kMaxWaves] = {};
  float mWaveKx[kMaxWaves] = {};  // radians per full-resolution pixel
  float mWaveKy[kMaxWaves] = {};
  float mWaveOmega[kMaxWaves] = {};
  float mWavePhase[kMaxWaves] = {};  // at the current time
  float mFrameScale = 0.0f;
  float mInvSpotWidth = 0.0f;
  bool mLightingOn = false;
  float mLightAzimuth = 0.0f;  // turns
  float mLightPolar = 0.0f;    // turns, 0 to 0.5
  float mLightPolarRadians = 0.0f;
  int32_t mEdgeTreatment = 0;
  bool mLightOnly = false;
  int32_t mViewTexture = 0;

 private:
  // The generator's two passes over the waves and their normalisation.
  void MakeWaves();
  // The spotlight's direction in turns, folded into the upper half sphere.
  void FoldLightDirection();
  // The rest of WaterWavesImage once the slope and the chooser's weight (1 without a map) are known.
  void Shade(float dx, float dy, float tilt, float az, float xs, float ys, float weight, const Pix* source,
             Pix* dest, float x, float y) const;
  // The output pixel's colour from the slope texture.
  void SlopeTexture(float dx, float dy, const Pix* source, Pix* dest) const;
  // The lighting's angles of a run's slopes (count a multiple of 8 on the wide path): eight
  // at a time where the slopes are, else atanf and atan2f.
  void RunAngles(const float* dx, const float* dy, int count, float* tilt, float* az) const;
  // The sampled pixel lit by the slope colours and the spotlight from the surface's tilt and
  // the slope's azimuth; t is the pixel's undistort fraction (raised by its chooser weight).
  void Light(float tilt, float az, float t, Pix& pixel) const;

  // -A * kx and -A * ky of each wave: the slope's factors before the sine.
  float mSlopeX[kMaxWaves] = {};
  float mSlopeY[kMaxWaves] = {};
  float mSinLightPolar = 0.0f;  // sinf(mLightPolarRadians), the same for every pixel
  bool mWideSlope = false;
  bool mFusedSlope = false;
};
