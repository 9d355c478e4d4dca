#pragma once

#include <cstdint>

#include "gl/GLExport.h"
#include "gl/draw/Region.h"
#include "gl/state/RasterState.h"
#include "gl/state/State.h"
#include "gl/state/Vectors.h"
#include "gl/texture/RenderedTexture.h"

namespace OGL_KRV6_AE {

class EffectProgram;
class TiledBuffer;

// Anti-aliased and depth-of-field drawing by repetition. The caller loops while Next() answers
// true and draws its scene once per pass; between passes the drawing goes to an offscreen float
// target under a sub-pixel shifted projection, and each finished pass is added into the
// caller's framebuffer with weight 1 / passes. Depth of field either jitters the eye across the
// passes around a fixed focal plane, or blurs the last pass by each pixel's circle of
// confusion. Runs on the GL worker, one caller at a time.
class KRV_GL_EXPORT AntiAliasRender {
 public:
  // Levels 0 to 5 give 1, 4, 6, 8, 12 and 16 passes; any other level one.
  AntiAliasRender(int level, float focus, float aperture);
  ~AntiAliasRender();
  AntiAliasRender(const AntiAliasRender&) = delete;
  AntiAliasRender& operator=(const AntiAliasRender&) = delete;

  void Initialize(int level, float focus, float aperture, float smoothRadius, float nearPlane, float farPlane,
                  unsigned char jitterDepthOfField);
  void SetJitters(int level);
  // True: the caller draws one pass now. A frame of p passes takes p + 1 calls.
  bool Next();
  // The current matrix times the jitter translation of the pass being drawn.
  void ApplyAAJitter() const;
  // Projection = jitter translation x the saved projection; the saved model-view and mode back.
  void ApplyAAMatrices() const;
  void Orthogonal(TiledBuffer& buffer, double nearPlane, double farPlane);
  void Perspective(TiledBuffer& buffer, float left, float right, float bottom, float top, float nearPlane,
                   float farPlane);
  void AddRegion(const Region3d& region);
  Region3d GetRegion();
  void RestoreState();
  void Finalize();
  void Dump() const {}

  // Depth of field: the circle-of-confusion range of a depth span, and the blurs over the
  // render target current at the call.
  void CoCFromDepth(float aperture, float a, float b, float& smallest, float& largest) const;
  Region3d RenderDofBlur(RenderedTexture* source, float radius, const Region3d& box);
  void RenderDofSmooth(RenderedTexture* source, float radius, const Region& rect);
  void RenderDofSmooth(RenderedTexture* source, float radius, const p2f& axis, const Region& rect);
  Region3d RenderDofStripeBlur(RenderedTexture* source, float radius, float angle, const Region3d& box);
  void RenderDofStripeDepth(RenderedTexture* source, float aperture, const p2f& axis, const Region& rect);
  Region3d RenderDofCircleBlur(RenderedTexture* source, float radius, const Region3d& box);
  void RenderDofCircleDepth(RenderedTexture* source, float aperture, const Region& rect);
  Region3d RenderDofFixedBlur(RenderedTexture* source, const Region3d& box, const EffectProgram& program);

  // Observers for the caller and the tests.
  std::int32_t Passes() const { return mPasses; }
  std::int32_t PassIndex() const { return mPassIndex; }
  float PostBlurRadius() const { return mPostBlurRadius; }
  bool WholeViewport() const { return mWholeViewport; }
  const p2f* AAJitter() const { return mAAJitter; }
  const p2f* DofJitter() const { return mDofJitter; }
  float Near() const { return mNear; }
  float Far() const { return mFar; }
  float Focus() const { return mFocus; }
  // Sets the viewport size used by the depth-of-field operations (Next reads it from GL).
  void SetViewportSize(float width, float height) {
    mViewportWidth = width;
    mViewportHeight = height;
  }
  RenderedTexture& PassTexture() { return mPassTexture; }
  RenderedTexture& DistanceTexture() { return mDistanceTexture; }
  RenderedTexture& BlurTexture(int i) { return mBlurTexture[i != 0 ? 1 : 0]; }

 private:
  void ReadViewport();
  Region3d ViewportBox();
  // The box inside the viewport, invalid when it is empty or not finite.
  Region3d ClipToViewport(const Region3d& box);
  // The jitter points of a pass: table entry passes - 1 - pass.
  void MultiplyJitter(int pass) const;
  // Projection = jitter translation of the pass being drawn x projection; model-view current.
  void JitterProjection() const;
  p2f JitterOf(int pass) const;
  p2f DofJitterOf(int pass) const;
  void FinalizeTextures();
  void SizeTexture(RenderedTexture& texture);

  float mViewportWidth = 0;
  float mViewportHeight = 0;
  float mNear = 10;
  float mFar = 10000;
  float mAperture = 0;
  float mFocus = 0;
  float mSmoothRadius = 0;
  bool mJitterDepthOfField = false;
  std::int32_t mPassIndex = 0;
  float mPostBlurRadius = 0;
  std::int32_t mPasses = 1;
  const p2f* mAAJitter = nullptr;
  const p2f* mDofJitter = nullptr;
  RenderedTexture mPassTexture;
  RenderedTexture mSmoothTexture;
  RenderedTexture mDistanceTexture;
  RenderedTexture mBlurTexture[2];
  bool mWholeViewport = true;
  Region3d mDirtyRegion;
  State mSavedState{2};
  double mSavedProjection[16] = {};
  double mSavedModel[16] = {};
  std::int32_t mSavedMatrixMode = 0x1700;  // GL_MODELVIEW
  FrameBuffer mSavedFramebuffer{0};
};

}  // namespace OGL_KRV6_AE
