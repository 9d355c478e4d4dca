#include "gl/draw/AntiAliasBuffer.h"

#include <GL/gl.h>

#include "gl/draw/DefaultState.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Primitives.h"
#include "gl/runtime/ClientImage.h"
#include "gl/runtime/Shared.h"
#include "gl/state/BlendState.h"
#include "gl/state/RasterState.h"
#include "gl/state/Scopes.h"
#include "gl/state/State.h"
#include "gl/state/TextureBinding.h"
#include "gl/texture/RenderedTexture.h"

namespace OGL_KRV6_AE {

namespace {
constexpr int kTargetWidth = 2048;
constexpr int kTargetHeight = 1080;
}  // namespace

std::int32_t AntiAliasBuffer::ScalerForLevel(int level) {
  switch (level) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 6;
    case 5: return 8;
    default: return 1;
  }
}

AntiAliasBuffer::AntiAliasBuffer(XIImage* image, int level) : TiledBuffer(nullptr), mScaler(ScalerForLevel(level)) {
  // As the tiled buffer, targets are made on the worker only.
  if (!IsValid(image) || !Shared::IsThread()) return;
  mImage = image;
  unsigned format = 0, type = 0;
  float scale = 1.0f;
  GetColorSpaceFormat(image, format, type, scale);
  if (format == GL_LUMINANCE || format == GL_ALPHA) format = GL_RGBA;
  int tileWidth = kTargetWidth, tileHeight = kTargetHeight;
  if (mScaler >= 2) {
    tileWidth = kTargetWidth / mScaler;
    tileHeight = kTargetHeight / mScaler;
    mSupersample = new RenderedTexture();
    mSupersample->Resize(tileWidth * mScaler, tileHeight * mScaler, format, type);
  }
  mTarget = new RenderedTexture();
  mTarget->Resize(tileWidth, tileHeight, format, type);
  Rewind(tileWidth, tileHeight);
}

AntiAliasBuffer::~AntiAliasBuffer() {
  delete mSupersample;
  mSupersample = nullptr;
}

void AntiAliasBuffer::SetAntialiasLevel(int level) { mScaler = ScalerForLevel(level); }

bool AntiAliasBuffer::Select() {
  RenderedTexture* target = DrawingTarget();
  if (target == nullptr) return false;
  const bool answer = target->Select();
  SetDefault();
  Orthogonal(-10000.0, 10000.0);
  return answer;
}

bool AntiAliasBuffer::Deselect() {
  RenderedTexture* target = DrawingTarget();
  if (target == nullptr) return false;
  const bool answer = target->Deselect();
  mCurrent = Region();
  return answer;
}

void AntiAliasBuffer::Viewport() const {
  if (!mCurrent.valid) return;
  const int k = Supersampling() ? mScaler : 1;
  glViewport(0, 0, GLsizei(mCurrent.width) * k, GLsizei(mCurrent.height) * k);
  glScissor(0, 0, GLsizei(mCurrent.width) * k, GLsizei(mCurrent.height) * k);
}

void AntiAliasBuffer::Read(XIImage* image) {
  if (!IsValid(image)) return;
  if (Supersampling() && mTarget != nullptr)
    ReadSupersampled(image);
  else
    TiledBuffer::Read(image);
}

void AntiAliasBuffer::ReadSupersampled(XIImage* image) {
  const float w = float(mTarget->Width()), h = float(mTarget->Height());
  State state(2);
  state.Retrieve();
  const bool selected = mTarget->Select();
  {
    PushBlendFunc blend;
    PushColor color;
    DepthFunc depth = DepthFunc::Always;
    depth.Retrieve();
    Push<TextureBinding> binding;
    BlendFunc::Replace.Apply();
    DepthFunc::Always.Apply();
    mSupersample->Apply();
    mSupersample->ApplyNearest();
    // Every sample below lands on a texel centre, where the linear filter's weights are 1 and 0:
    // nearest sampling reads the same texel with a quarter of the fetches (and no 0 x inf from a
    // neighbour).
    const unsigned target = mSupersample->Key().target;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Output pixel p samples texel p * s + i in both directions: the mean of its s x s block.
    const float offset = float(mScaler - 1) / 2.0f;
    const float weight = 1.0f / float(mScaler * mScaler);
    // A tile cut at the image's edge reads back only its own corner of the target: the draws
    // stay inside it (the saved state brings the caller's scissor back).
    if (mCurrent.valid) {
      glScissor(0, 0, GLsizei(mCurrent.width), GLsizei(mCurrent.height));
      glEnable(GL_SCISSOR_TEST);
    }
    glMatrixMode(GL_TEXTURE);
    GLfloat own[16];
    glGetFloatv(GL_TEXTURE_MATRIX, own);
    for (int j = 0; j < mScaler; ++j) {
      for (int i = 0; i < mScaler; ++i) {
        SetCurrentColor(Color(weight, weight, weight, weight));
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glTranslatef(float(i) - offset, float(j) - offset, 0.0f);
        glMultMatrixf(own);
        glMatrixMode(GL_MODELVIEW);
        sPlane.Draw(0, 0, w, h, 0);
        BlendFunc::Add.Apply();
      }
    }
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(own);
    glMatrixMode(GL_MODELVIEW);
    TiledBuffer::Read(image);
    depth.Apply();
  }
  if (selected) mTarget->Deselect();
  state.Apply();
}

RenderedTexture* AntiAliasBuffer::AcquireRender() {
  if (!Supersampling()) return TiledBuffer::AcquireRender();
  RenderedTexture* previous = mSupersample;
  mSupersample = new RenderedTexture(*previous);
  mSupersample->Resize(*previous);
  mSupersample->Select();
  return previous;
}

void AntiAliasBuffer::Finalize() {
  delete mSupersample;
  mSupersample = nullptr;
  TiledBuffer::Finalize();
}

}  // namespace OGL_KRV6_AE
