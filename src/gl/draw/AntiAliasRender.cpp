// Draws a scene several times with sub-pixel shifts and averages the passes in the caller's
// framebuffer. Next drives a frame: the first call saves the caller's state, matrices and
// framebuffer, later calls add the finished pass, and the last may blur for depth of field and
// pops the state. SetJitters fixes the pass count and point tables beforehand. While a pass is
// drawn mPassIndex is one ahead of it, so the projection methods called then subtract 1. With one
// pass and no aperture, Next only counts and the scene goes straight to the caller's target.
#define GL_GLEXT_PROTOTYPES 1
#include "gl/draw/AntiAliasRender.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "gl/Color.h"
#include "gl/draw/Clears.h"
#include "gl/draw/DefaultState.h"
#include "gl/draw/DofMath.h"
#include "gl/draw/JitterTables.h"
#include "gl/draw/TiledBuffer.h"
#include "gl/state/BlendState.h"

namespace OGL_KRV6_AE {

namespace {

// Each count is also an index into kAAJitter, whose list there must hold that many points.
int PassesForLevel(int level) {
  switch (level) {
    case 0: return 1;
    case 1: return 4;
    case 2: return 6;
    case 3: return 8;
    case 4: return 12;
    case 5: return 16;
    default: return 1;
  }
}

// M = T x M for the current matrix, T a translation.
void PreTranslate(float x, float y, float z) {
  GLdouble current[16];
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glGetDoublev(mode == GL_PROJECTION ? GL_PROJECTION_MATRIX : GL_MODELVIEW_MATRIX, current);
  glLoadIdentity();
  glTranslatef(x, y, z);
  glMultMatrixd(current);
}

}  // namespace

// The jitter flag is still false here, so the aperture becomes a post-blur radius; jittered depth
// of field needs Initialize.
AntiAliasRender::AntiAliasRender(int level, float focus, float aperture) : mAperture(aperture), mFocus(focus) {
  SetJitters(level);
  FinalizeTextures();
}

AntiAliasRender::~AntiAliasRender() {
  FinalizeTextures();
  // Still pushed when the object goes away in the middle of a frame, before the last Next has
  // popped it.
  if (mSavedState.IsPushed()) mSavedState.Pop();
}

void AntiAliasRender::Initialize(int level, float focus, float aperture, float smoothRadius, float nearPlane,
                                 float farPlane, unsigned char jitterDepthOfField) {
  mFocus = focus;
  mAperture = aperture;
  mSmoothRadius = smoothRadius;
  mNear = nearPlane;
  mFar = farPlane;
  mJitterDepthOfField = jitterDepthOfField != 0;
  mPassIndex = 0;
  SetJitters(level);
  FinalizeTextures();
}

void AntiAliasRender::SetJitters(int level) {
  const int n = PassesForLevel(level);
  if (mJitterDepthOfField && mAperture != 0.0f && mFocus != 0.0f) {
    const float largest = std::max(MappedCircleOfConfusion(mFar, mFocus, mAperture),
                                   MappedCircleOfConfusion(mNear, mFocus, mAperture));
    // A negative aperture maps below 0, whose root is not a number: it counts as 0.
    float root = std::sqrt(largest);
    if (!std::isfinite(root) || root < 0.0f) root = 0.0f;
    // The larger of root and level count, cut to 1..7. Level 0 with a largest circle of 30 has
    // root 5.47, so 5 passes; level 3 asks for 8 and gets 7.
    mPasses = std::clamp(int(std::trunc(std::max(root, float(n)))), 1, 7);
    mAAJitter = kAAJitter[mPasses];
    mDofJitter = kDofJitter[mPasses];
    mPostBlurRadius = 0.0f;
  } else {
    mPasses = n;
    mAAJitter = kAAJitter[n];
    mDofJitter = kDofJitter[0];
    mPostBlurRadius = mAperture;
  }
  mPassIndex = 0;
}

void AntiAliasRender::ReadViewport() {
  // The size is kept once read; setting either side to 0 through SetViewportSize makes the next
  // call ask GL again.
  if (mViewportWidth != 0.0f && mViewportHeight != 0.0f) return;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  mViewportWidth = float(viewport[2]);
  mViewportHeight = float(viewport[3]);
}

Region3d AntiAliasRender::ViewportBox() {
  ReadViewport();
  return Region3d(p3f(0, 0, 0), p3f(mViewportWidth, mViewportHeight, 1));
}

Region3d AntiAliasRender::ClipToViewport(const Region3d& box) {
  if (!box.valid) return Region3d();
  const float values[6] = {box.minimum.x, box.minimum.y, box.minimum.z, box.maximum.x, box.maximum.y, box.maximum.z};
  // Comparisons with NaN are false, so such a box could slip through the tests below.
  for (const float v : values)
    if (std::isnan(v)) return Region3d();
  const Region3d clipped = box & ViewportBox();
  if (!clipped.valid || clipped.minimum.x >= clipped.maximum.x || clipped.minimum.y >= clipped.maximum.y)
    return Region3d();
  return clipped;
}

p2f AntiAliasRender::JitterOf(int pass) const {
  // The table is walked backwards: of 4 passes, pass 0 takes entry 3. Outside a frame the callers
  // pass -1, which gives entry 4 and so the centre point, no shift.
  const int entry = mPasses - 1 - pass;
  if (mAAJitter == nullptr || entry < 0 || entry >= mPasses) return p2f(0.5f, 0.5f);
  return mAAJitter[entry];
}

p2f AntiAliasRender::DofJitterOf(int pass) const {
  // Only the jittered depth of field has a list of one point per pass.
  const int entry = mPasses - 1 - pass;
  if (!mJitterDepthOfField || mDofJitter == nullptr || entry < 0 || entry >= mPasses) return p2f(0.5f, 0.5f);
  return mDofJitter[entry];
}

void AntiAliasRender::MultiplyJitter(int pass) const {
  if (mViewportWidth == 0.0f || mViewportHeight == 0.0f) return;
  const p2f j = JitterOf(pass);
  // Clip space is 2 wide, so 2 / width is one pixel: at width 1000 a point at 0.75 shifts by
  // 0.0005, a quarter pixel.
  glTranslatef(2.0f / mViewportWidth * (j.x - 0.5f), 2.0f / mViewportHeight * (j.y - 0.5f), 0.0f);
}

void AntiAliasRender::ApplyAAJitter() const { MultiplyJitter(mPassIndex - 1); }

void AntiAliasRender::JitterProjection() const {
  glMatrixMode(GL_PROJECTION);
  GLdouble current[16];
  glGetDoublev(GL_PROJECTION_MATRIX, current);
  glLoadIdentity();
  // Left of the projection, the shift is scaled by w and comes out of the divide as the same
  // offset at each depth.
  MultiplyJitter(mPassIndex - 1);
  glMultMatrixd(current);
  glMatrixMode(GL_MODELVIEW);
}

void AntiAliasRender::ApplyAAMatrices() const {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Next calls this before the index goes up, hence no - 1. Starting from the saved projection
  // keeps the shifts from adding up over the passes.
  MultiplyJitter(mPassIndex);
  glMultMatrixd(mSavedProjection);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(mSavedModel);
  glMatrixMode(GLenum(mSavedMatrixMode));
}

void AntiAliasRender::Orthogonal(TiledBuffer& buffer, double nearPlane, double farPlane) {
  mNear = float(nearPlane);
  mFar = float(farPlane);
  buffer.Orthogonal(nearPlane, farPlane);
  JitterProjection();
}

void AntiAliasRender::Perspective(TiledBuffer& buffer, float left, float right, float bottom, float top,
                                  float nearPlane, float farPlane) {
  mNear = nearPlane;
  mFar = farPlane;
  float ex = 0, ey = 0, sx = 0, sy = 0;
  if (mFocus != 0.0f && mAperture != 0.0f && mJitterDepthOfField) {
    const p2f d = DofJitterOf(mPassIndex - 1);
    const float k = float(buffer.Width()) * mAperture / (2.0f * nearPlane * mFocus);
    // The eye moves by ex and the frustum by near / focus of that, so points at the focal distance
    // stay put. Near 10, focus 100 and ex 5 give sx 0.5; a point 100 away also moves 5 * 10 / 100
    // = 0.5 on the near plane.
    ex = (d.x - 0.5f) * k;
    ey = (d.y - 0.5f) * k;
    sx = nearPlane / mFocus * ex;
    sy = nearPlane / mFocus * ey;
  }
  buffer.RS3dPerspective(left + sx, right + sx, bottom + sy, top + sy, nearPlane, farPlane);
  JitterProjection();
  PreTranslate(ex, ey, 0.0f);
}

void AntiAliasRender::AddRegion(const Region3d& region) {
  mWholeViewport = false;
  // The extra pixel on each side in x and y takes in the sub-pixel shifts.
  mDirtyRegion = mDirtyRegion | region.Grow(p3f(1, 1, 0));
}

Region3d AntiAliasRender::GetRegion() {
  const Region3d v = ViewportBox();
  return mWholeViewport ? v : ClipToViewport(mDirtyRegion);
}

void AntiAliasRender::RestoreState() {
  // The same test as in Next: otherwise no state was saved to go back to.
  if (mPasses > 1 || mAperture != 0.0f) mSavedState.Apply();
}

void AntiAliasRender::FinalizeTextures() {
  mPassTexture.Finalize();
  mSmoothTexture.Finalize();
  mDistanceTexture.Finalize();
  mBlurTexture[0].Finalize();
  mBlurTexture[1].Finalize();
}

void AntiAliasRender::Finalize() { FinalizeTextures(); }

void AntiAliasRender::SizeTexture(RenderedTexture& texture) {
  const int w = int(mViewportWidth), h = int(mViewportHeight);
  const bool resized = texture.Width() != w || texture.Height() != h;
  if (resized) texture.Resize(w, h, GL_RGBA, GL_FLOAT);
  // New or released storage starts cleared: the blurs read beyond what they wrote.
  if (resized || texture.FramebufferName() == 0) texture.Clear();
}

bool AntiAliasRender::Next() {
  ReadViewport();
  if (mPasses > 1 || mAperture != 0.0f) {
    // Unless the whole viewport counts, the first call gets what the preceding frame touched, so
    // its clears wipe that before the region is reset below; later calls get what this frame has
    // reported so far.
    const Region area = Region(GetRegion());
    if (mPassIndex == 0) {
      ClearAllBuffers(area, Color::Transparent, 1.0f);
      mSavedState.Retrieve();
      glGetDoublev(GL_PROJECTION_MATRIX, mSavedProjection);
      glGetDoublev(GL_MODELVIEW_MATRIX, mSavedModel);
      glGetIntegerv(GL_MATRIX_MODE, &mSavedMatrixMode);
      mSavedFramebuffer.Retrieve();
      SizeTexture(mPassTexture);
      if (mPostBlurRadius != 0.0f) {
        SizeTexture(mSmoothTexture);
        SizeTexture(mDistanceTexture);
        SizeTexture(mBlurTexture[0]);
        SizeTexture(mBlurTexture[1]);
      }
    } else if (mPasses > 1 || mPostBlurRadius == 0.0f) {
      // A pass has been drawn: add it. A single pass without post blur (jittered depth of
      // field) is added whole, as it would otherwise be lost.
      mSavedFramebuffer.Apply();
      SetDefault();
      glUseProgram(0);
      BlendFunc::Add.Apply();
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_ALWAYS);
      AlphaFunc::Default.Apply();
      mPassTexture.Blit(area, 1.0f / float(mPasses));
    }
    mSavedState.Apply();
    if (mPassIndex < mPasses) {
      mPassTexture.MakeCurrent();
      ApplyAAMatrices();
      ClearAllBuffers(area, Color::Transparent, 1.0f);
      if (mPassIndex == 0) mDirtyRegion = Region3d();
    } else {
      if (!mJitterDepthOfField && mPostBlurRadius != 0.0f) {
        const Region3d box = GetRegion();
        if (box.valid) {
          const Region3d written = RenderDofBlur(&mPassTexture, mPostBlurRadius, box);
          mWholeViewport = false;
          // The blur can write beyond the box; noting that here lets the next frame's first clear
          // cover it.
          mDirtyRegion = mDirtyRegion | written.Grow(p3f(1, 1, 0));
          mSavedState.Apply();
        }
      }
      mSavedState.Pop();
    }
  }
  ++mPassIndex;
  // With 4 passes, calls 1 to 4 leave the index at 1 to 4 and answer true; the fifth reaches 5,
  // and 0 readies the next frame.
  if (mPassIndex <= mPasses) return true;
  mPassIndex = 0;
  return false;
}

}  // namespace OGL_KRV6_AE
