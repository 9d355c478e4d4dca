// The bump-lit refraction shader: from three height samples of a pixel it builds the surface
// normal, reads the source shifted along the slope (folded back into the image by mirroring),
// and lights what it read with the surface light or the host's lights, optionally cutting the
// surface out below a level. One pass builds one; it owns nothing it points to.
//
// The shaders change nothing in the shader itself; each lit pixel steps the noise of the light
// it was given, so a job that renders rows in parallel with others shades through its own copy
// of the light (and of the shader, pointed at that copy with UseLight).
#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "lighting/BlobRIPFold.h"
#include "platform/math/Geometry.h"

class AELights;
class AreaResample;
class KRVLight;

class BlobRIP {
 public:
  BlobRIP(const PixWorld* source, const PixWorld* dest, KRVLight* light, AreaResample* resample, bool areaSample,
          float refraction, bool cutOut, float cutOutLevel, float scaleX, float scaleY, const AELights* hostLights);
  // A transition's two images, sampled at the same place.
  BlobRIP(const PixWorld* source, const PixWorld* dest, const PixWorld* source2, KRVLight* light,
          AreaResample* resample, AreaResample* resample2, bool areaSample, float refraction, bool cutOut,
          float cutOutLevel, float scaleX, float scaleY, const AELights* hostLights);

  // The current shader. h1 is the previous pixel of the row, h2 the pixel above; kH signs the
  // heights, kS scales the slope, m mixes the lighting out (1: unlit), kD scales the offset.
  void BlobRIPRender(const float* h0, const float* h1, const float* h2, int32_t x, int32_t y, const Pix* sourcePixel,
                     Pix* out, float zN, float kH, float kS, float m, float kD, bool scaleCutOut) const;
  // BlobRIPRender over the pixels [first, end) of row y, with the same results: h0 = row[x],
  // h1 = row[x − 1] (row[0] at x = 0), h2 = above[x], the pixel source[x], written to out[x].
  // A stretch of the row has its normals, and the places of the pixels that need no fold, formed
  // four at a time; the rest is inlined, and the pixels are written past the caches.
  void BlobRIPRenderRow(const float* row, const float* above, int32_t y, int32_t first, int32_t end,
                        const Pix* source, Pix* out, float zN, float kH, float kS, float m, float kD,
                        bool scaleCutOut) const;
  // BlobRIPRenderRow with the neighbours given per pixel: h1 = side[x], h2 = other[x] (the
  // pixel to the right and the one below, say), with the same results as BlobRIPRender.
  void BlobRIPRenderRowSides(const float* row, const float* side, const float* other, int32_t y, int32_t first,
                             int32_t end, const Pix* source, Pix* out, float zN, float kH, float kS, float m, float kD,
                             bool scaleCutOut) const;
  // BlobRIPRenderRow with each pixel's own normal depth, depths[x] for pixel x.
  void BlobRIPRenderRowDepths(const float* row, const float* above, const float* depths, int32_t y, int32_t first,
                              int32_t end, const Pix* source, Pix* out, float kH, float kS, float m, float kD,
                              bool scaleCutOut) const;
  // Older projects' look: slopes by fx and fy, a model-A light that always shines, the normal's
  // slope negated for lighting when invert is set.
  void BlobRIPRenderCompatibility(const float* h0, const float* h1, const float* h2, int32_t x, int32_t y,
                                  const Pix* sourcePixel, Pix* out, float zN, float kH, float kS, float m, float kD,
                                  bool invert, float fx, float fy, bool scaleCutOut) const;
  void BlobRIPRenderDuruzududoCompatibility(const float* h0, const float* h1, const float* h2, int32_t x, int32_t y,
                                            const Pix* sourcePixel, Pix* out, float zN, float kH, float kS, float m,
                                            float kD, bool square, float fx, float fy) const;
  // A wipe: h0 is the progress at the pixel; both images refracted alike and mixed by it. A
  // progress below kLeastTransitionHeight (or not a number) copies the outgoing pixel, one of 1
  // or more the incoming pixel; neither steps the light's noise.
  static constexpr float kLeastTransitionHeight = 1.0f / 32768.0f;
  void BlobRIPTransitionRender(const float* h0, const float* h1, const float* h2, int32_t x, int32_t y,
                               const Pix* outgoing, const Pix* incoming, Pix* out, float zN) const;

  void UseLight(KRVLight* light) { mLight = light; }
  KRVLight* Light() const { return mLight; }

 private:
  // Where a pixel reads after the fold, with the sampling box's margins; PlaceOf answers false
  // when the destination is too small to fold into. Sample reads one image there (by area or the
  // nearest pixel, which outside the image gives `outside`).
  using Place = blobrip::SamplePlace;
  bool PlaceOf(int32_t x, int32_t y, float dx, float dy, bool raiseSmallSpans, Place* place) const;
  Pix Sample(const PixWorld* image, int width, int height, const AreaResample* resample, const Place& place,
             Pix outside) const;
  float CutOutLevel(float kS, bool scale) const;
  // The row shaders' work; a null depths takes zN for every pixel, a null side the previous
  // pixel of the row as h1.
  void RenderRow(const float* row, const float* above, const float* depths, int32_t y, int32_t first, int32_t end,
                 const Pix* source, Pix* out, float zN, float kH, float kS, float m, float kD, bool scaleCutOut,
                 const float* side = nullptr) const;
  // The current shader's steps from the signed heights and the pixel's unit normal on, lit by light.
  void ShadeCurrent(float g0, float g1, float g2, const Vector3& n, int32_t x, int32_t y, const Pix& sourcePixel,
                    Pix& out, float level, float m, float kD, KRVLight& light) const;
  // The steps after the fold, from the place the pixel reads.
  void ShadePlaced(float g0, float g1, float g2, const Vector3& n, int32_t x, int32_t y, const Place& place, Pix& out,
                   float level, float m, KRVLight& light) const;

  const PixWorld* mSource;
  const PixWorld* mDest;
  const PixWorld* mSource2;
  AreaResample* mResample;
  AreaResample* mResample2;
  KRVLight* mLight;
  float mRefraction;
  float mScaleX, mScaleY;
  float mInvScaleX, mInvScaleY;
  bool mAreaSample;
  bool mCutOut;
  float mCutOutLevel;
  const AELights* mHostLights;
  // The images' sizes, read once: the shaders ask for them at every pixel.
  int mDestWidth, mDestHeight;
  int mSourceWidth, mSourceHeight;
  int mSource2Width, mSource2Height;
};
