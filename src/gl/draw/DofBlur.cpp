// The depth-of-field blurs of AntiAliasRender: a distance pass turns each pixel's depth into a
// blur radius and weight, a gather pass sums the neighbours whose discs reach each pixel.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "gl/Color.h"
#include "gl/draw/AntiAliasRender.h"
#include "gl/draw/Clears.h"
#include "gl/draw/DefaultState.h"
#include "gl/draw/DofMath.h"
#include "gl/draw/DofPrograms.h"
#include "gl/state/BlendState.h"
#include "gl/state/Lights.h"
#include "gl/state/RasterState.h"
#include "gl/state/TextureBinding.h"

namespace OGL_KRV6_AE {

namespace {

// Colour, depth and every client attribute, popped on every way out.
class PushedAttributes {
 public:
  PushedAttributes() {
    // The colour bit also covers blending, the alpha test and the colour mask, the depth bit the
    // depth test, function and mask. Texture bindings, filters and the active unit are not saved,
    // so they outlive this object.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  }
  ~PushedAttributes() {
    glPopClientAttrib();
    glPopAttrib();
  }
  PushedAttributes(const PushedAttributes&) = delete;
  PushedAttributes& operator=(const PushedAttributes&) = delete;
};

void DepthAlways() {
  // GL writes no depth while the depth test is disabled, so the passes that output gl_FragDepth
  // enable the test and let every fragment through instead of switching it off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
}

// Binds the texture's colour (or depth) on the unit with nearest sampling: the gathers read
// whole texels at their pixel offsets.
void BindNearest(int unit, const RenderedTexture& texture, bool depth) {
  // 0x84C0 is GL_TEXTURE0. The unit stays active after the call, so the last unit bound is the one
  // later texture calls act on.
  ActivateTextureUnit(0x84C0 + unit);
  if (depth)
    texture.ApplyDepth();
  else
    texture.Apply();
  glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void DisableUnit(int unit) {
  ActivateTextureUnit(0x84C0 + unit);
  TextureBinding::Disable();
}

// The uniform records of one program, looked up again only when its table changes.
struct DofUniforms {
  // Identifies the program build the records belong to. Each user keeps one static instance per
  // program, shared by all renderers; pointing one instance at two programs in turn would repeat
  // every lookup.
  const EffectProgram::UniformTable* table = nullptr;
  GLSL::Uniform* colorSource = nullptr;
  GLSL::Uniform* depthSource = nullptr;
  GLSL::Uniform* dofNear = nullptr;
  GLSL::Uniform* dofFar = nullptr;
  GLSL::Uniform* dofFocus = nullptr;
  GLSL::Uniform* dofAperture = nullptr;
  GLSL::Uniform* radius = nullptr;
  GLSL::Uniform* axis = nullptr;

  void Refresh(const EffectProgram& program) {
    // A null table never counts as up to date, so the records are looked up again until the
    // program has one.
    if (table == program.Uniforms() && table != nullptr) return;
    table = program.Uniforms();
    colorSource = program.GetUniform("color_source");
    depthSource = program.GetUniform("depth_source");
    dofNear = program.GetUniform("dofNear");
    dofFar = program.GetUniform("dofFar");
    dofFocus = program.GetUniform("dofFocus");
    dofAperture = program.GetUniform("dofAperture");
    radius = program.GetUniform("radius");
    axis = program.GetUniform("axis");
  }

  // Binds the colour source on unit 0 and the distance texture on unit 1, applies the gather
  // program and sets its uniforms but the axis.
  void StartGather(const EffectProgram& p, const RenderedTexture& source, const RenderedTexture& distance,
                   float f, float reach) {
    // Unit 1 goes first so that unit 0 is the active one when the region is drawn.
    BindNearest(1, distance, false);
    BindNearest(0, source, false);
    // The program must be in use before its uniforms are set, since GL sends uniform values to the
    // current program.
    p.Apply();
    Refresh(p);
    p.SetUniform(colorSource, TextureUnit(0));
    p.SetUniform(depthSource, TextureUnit(1));
    p.SetUniform(dofFar, f);
    p.SetUniform(radius, reach);
  }

  // The uniforms of a distance pass; its depth source is unit 0.
  void SetDistance(const EffectProgram& p, float n, float f, float focus, float aperture) const {
    p.SetUniform(depthSource, TextureUnit(0));
    p.SetUniform(dofNear, n);
    p.SetUniform(dofFar, f);
    p.SetUniform(dofFocus, focus);
    p.SetUniform(dofAperture, aperture);
  }
};

bool Empty(const Region& r) { return !r.valid || r.width == 0 || r.height == 0; }

}  // namespace

// Bounds the blur over the window depths a to b by evaluating both ends, because the circle grows
// with distance from the focus on either side. With focus 10, aperture 80 and an end at eye
// distance 20, the raw value is 10 * 80 / 80 + 1 = 11, which maps to about 8.24.
void AntiAliasRender::CoCFromDepth(float aperture, float a, float b, float& smallest, float& largest) const {
  const float da = DofDistance(a, mNear, mFar), db = DofDistance(b, mNear, mFar);
  const float ca = MappedCircleOfConfusion(da, mFocus, aperture);
  const float cb = MappedCircleOfConfusion(db, mFocus, aperture);
  largest = std::max(ca, cb);
  // A focus strictly between the two distances means something in the box may be sharp, so neither
  // end gives the minimum and 0 is reported.
  smallest = da < mFocus && mFocus < db ? 0.0f : std::min(ca, cb);
}

void AntiAliasRender::RenderDofStripeDepth(RenderedTexture* source, float aperture, const p2f& axis,
                                           const Region& rect) {
  if (source == nullptr || Empty(rect)) return;
  static DofUniforms sUniforms;
  // The preceding stripe's gather leaves the distance texture bound on unit 1. That texture is now
  // the render target, and sampling a texture while drawing into it is undefined.
  DisableUnit(1);
  BindNearest(0, *source, true);
  sDOFStripeDistanceProgram.Apply();
  sUniforms.Refresh(sDOFStripeDistanceProgram);
  sUniforms.SetDistance(sDOFStripeDistanceProgram, mNear, mFar, mFocus, aperture);
  sDOFStripeDistanceProgram.SetUniform(sUniforms.axis, axis);
  EffectProgram::DrawRegion(rect, 0);
}

void AntiAliasRender::RenderDofCircleDepth(RenderedTexture* source, float aperture, const Region& rect) {
  if (source == nullptr || Empty(rect)) return;
  static DofUniforms sUniforms;
  PushedAttributes pushed;
  // The four outputs are data rather than a colour, so blending would corrupt the stored radius
  // and weight.
  glDisable(GL_BLEND);
  DepthAlways();
  BindNearest(0, *source, true);
  sDOFCircleDistanceProgram.Apply();
  sUniforms.Refresh(sDOFCircleDistanceProgram);
  sUniforms.SetDistance(sDOFCircleDistanceProgram, mNear, mFar, mFocus, aperture);
  EffectProgram::DrawRegion(rect.Grow(1, 1), 0);
}

// Draws one directional blur into the current target and answers the box it drew, which the next
// stripe takes as its input; an invalid box means nothing was drawn. It sets no blend or depth
// function itself and relies on the state RenderDofBlur prepares.
Region3d AntiAliasRender::RenderDofStripeBlur(RenderedTexture* source, float radius, float angle,
                                              const Region3d& box) {
  const Region3d inside = ClipToViewport(box);
  if (source == nullptr || !inside.valid) return Region3d();
  static DofUniforms sUniforms;
  PushedAttributes pushed;
  const p2f axis(std::cos(angle), std::sin(angle));
  float smallest = 0, largest = 0;
  CoCFromDepth(radius, inside.minimum.z, inside.maximum.z, smallest, largest);
  // The shaders use half the mapped circle as their radius, and a disc's soft edge ends half a
  // pixel beyond it, hence the extra pixel. A largest circle of 8.24 gives ceil(4.12) + 1 = 6.
  const float reach = std::ceil(largest / 2.0f) + 1.0f;
  // The mapping never exceeds 100, which caps the reach at 51, so only a NaN from degenerate
  // depths or planes ends here.
  if (!std::isfinite(reach)) return Region3d();
  const p3f grow(reach * axis.x, reach * axis.y, 0.0f);
  const Region3d b1 = ClipToViewport(inside.Grow(grow));
  const Region3d b2 = ClipToViewport(b1.Grow(grow));
  if (!b1.valid) return Region3d();

  FrameBuffer remembered(0);
  remembered.Retrieve();
  if (mDistanceTexture.MakeCurrent()) RenderDofStripeDepth(source, radius, axis, Region(b2).Grow(1, 1));
  remembered.Apply();

  sUniforms.StartGather(sDOFStripeProgram, *source, mDistanceTexture, mFar, reach);
  sDOFStripeProgram.SetUniform(sUniforms.axis, axis);
  EffectProgram::DrawRegion(Region(b1), 0);
  return b1;
}

// Blurs with a full disc in one gather. Unlike the stripe form it sets the depth and alpha
// functions itself and leaves them changed for the caller.
Region3d AntiAliasRender::RenderDofCircleBlur(RenderedTexture* source, float radius, const Region3d& box) {
  const Region3d inside = ClipToViewport(box);
  if (source == nullptr || !inside.valid) return Region3d();
  static DofUniforms sUniforms;
  float smallest = 0, largest = 0;
  CoCFromDepth(radius, inside.minimum.z, inside.maximum.z, smallest, largest);
  const float reach = std::ceil(largest / 2.0f + 1.0f);
  if (!std::isfinite(reach)) return Region3d();
  const p3f grow(reach, reach, 0.0f);
  // Blurred pixels can land one reach outside the clipped input, so that larger box is drawn. The
  // gather at its border looks a further reach out, so the distance pass covers the box grown once
  // more.
  const Region3d b1 = ClipToViewport(inside.Grow(grow));
  if (!b1.valid) return Region3d();

  FrameBuffer remembered(0);
  remembered.Retrieve();
  if (mDistanceTexture.MakeCurrent()) RenderDofCircleDepth(source, radius, Region(ClipToViewport(b1.Grow(grow))));
  remembered.Apply();

  DepthAlways();
  AlphaFunc::Always.Apply();
  ClearAllBuffers(Region(b1), Color::Transparent, 1.0f);
  sUniforms.StartGather(sDOFCircleProgram, *source, mDistanceTexture, mFar, reach);
  EffectProgram::DrawRegion(Region(b1), 0);
  return b1;
}

// One direction of the depth smoothing: colour is copied unchanged, and only the depth is averaged
// along the axis.
void AntiAliasRender::RenderDofSmooth(RenderedTexture* source, float radius, const p2f& axis, const Region& rect) {
  if (source == nullptr || Empty(rect)) return;
  static DofUniforms sUniforms;
  BindNearest(1, *source, true);
  BindNearest(0, *source, false);
  sDOFDepthSmoothProgram.Apply();
  sUniforms.Refresh(sDOFDepthSmoothProgram);
  const EffectProgram& p = sDOFDepthSmoothProgram;
  p.SetUniform(sUniforms.colorSource, TextureUnit(0));
  p.SetUniform(sUniforms.depthSource, TextureUnit(1));
  p.SetUniform(sUniforms.radius, radius);
  p.SetUniform(sUniforms.axis, axis);
  EffectProgram::DrawRegion(rect, 0);
}

namespace {
// The fixed state of the depth-of-field passes over a w x h viewport.
void DofPassState(float w, float h) {
  RasterProjection(w, h);
  AlphaFunc::Always.Apply();
  BlendFunc::Replace.Apply();
  CullFace::DisableCull();
  DepthAlways();
  ParamLights::DisableLights();
}
}  // namespace

// Smooths horizontally into the first blur texture, then vertically into whichever target was
// current on entry. The source must therefore not be that blur texture, and its previous content
// is lost.
void AntiAliasRender::RenderDofSmooth(RenderedTexture* source, float radius, const Region& rect) {
  if (source == nullptr || Empty(rect)) return;
  ReadViewport();
  DofPassState(mViewportWidth, mViewportHeight);
  FrameBuffer remembered(0);
  remembered.Retrieve();
  if (mBlurTexture[0].MakeCurrent()) RenderDofSmooth(source, radius, p2f(1, 0), rect);
  remembered.Apply();
  RenderDofSmooth(&mBlurTexture[0], radius, p2f(0, 1), rect);
}

Region3d AntiAliasRender::RenderDofBlur(RenderedTexture* source, float radius, const Region3d& box) {
  Region3d b = ClipToViewport(box);
  if (source == nullptr || !b.valid) return Region3d();
  DofPassState(mViewportWidth, mViewportHeight);
  FrameBuffer remembered(0);
  remembered.Retrieve();
  RenderedTexture* s = source;
  // Smoothing uses the first blur texture as scratch, so it has to finish before the first stripe
  // writes there. Its inner save and restore of the target comes back to the smooth texture for
  // the vertical pass.
  if (mSmoothRadius != 0.0f && mSmoothTexture.MakeCurrent()) {
    RenderDofSmooth(source, mSmoothRadius, Region(b));
    s = &mSmoothTexture;
  }
  // Three stripes at 45, 105 and 165 degrees, 60 degrees apart, combine into a roughly hexagonal
  // blur. Each takes a reduced radius, about 5.18 for a radius of 10, because their extents add
  // up. Each stripe reads the previous one's colour and depth, and the box is passed along as it
  // changes.
  const float r = radius / 1.9318519f;
  if (mBlurTexture[0].MakeCurrent()) b = RenderDofStripeBlur(s, r, 0.7853982f, b);
  if (b.valid && mBlurTexture[1].MakeCurrent()) b = RenderDofStripeBlur(&mBlurTexture[0], r, 1.8325958f, b);
  // The last stripe goes into the caller's own target rather than a scratch texture.
  remembered.Apply();
  if (b.valid) b = RenderDofStripeBlur(&mBlurTexture[1], r, 2.8797934f, b);
  if (b.valid) {
    // Leaves the scratch textures transparent over the final box. Texels whose depth is 1 get zero
    // weight in the distance pass, so such leftovers add nothing to a later blur.
    for (RenderedTexture& blur : mBlurTexture) {
      if (blur.MakeCurrent()) ClearAllBuffers(Region(b), Color::Transparent, 1.0f);
    }
  }
  // The clearing loop switched targets, so the caller's is restored a second time.
  remembered.Apply();
  glFinish();
  return b;
}

// Runs a program given by the caller over the clipped box without growing it. Blending, depth
// state and texture filters are left as they are, and the uniforms are looked up by name on every
// call, so the program must use these two names.
Region3d AntiAliasRender::RenderDofFixedBlur(RenderedTexture* source, const Region3d& box,
                                             const EffectProgram& program) {
  const Region3d inside = ClipToViewport(box);
  if (source == nullptr || !inside.valid) return Region3d();
  ActivateTextureUnit(0x84C1);
  source->ApplyDepth();
  ActivateTextureUnit(0x84C0);
  source->Apply();
  program.Apply();
  program.SetUniform("color_source", TextureUnit(0));
  program.SetUniform("depth_source", TextureUnit(1));
  EffectProgram::DrawRegion(Region(inside), 0);
  return inside;
}

}  // namespace OGL_KRV6_AE
