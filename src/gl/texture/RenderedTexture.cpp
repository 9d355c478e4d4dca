// Draws into a texture through a framebuffer object and makes the result, colour or depth, usable
// as a source texture. CreateTexture builds the missing GL objects; Select calls it, binds the
// framebuffer and resets state and projection, after which the caller draws. Apply and ApplyDepth
// then bind what was drawn, while Write, WriteFit and Blit draw into whatever target is current.
// Finalize gives the buffers back and is also the first step of a real Resize. The macro has to
// stand before the includes, because glext.h declares the extension functions only when it is
// defined.
#define GL_GLEXT_PROTOTYPES 1
#include "gl/texture/RenderedTexture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/Color.h"
#include "gl/draw/Clears.h"
#include "gl/draw/DefaultState.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Hardware.h"
#include "gl/draw/Primitives.h"
#include "gl/runtime/ClientImage.h"
#include "gl/runtime/Errors.h"
#include "gl/runtime/OpaqueBuffer.h"
#include "gl/state/RasterState.h"
#include "gl/state/Scopes.h"
#include "gl/state/State.h"
#include "gl/texture/ImageTextures.h"
#include "gl/texture/TextureBuffer.h"

namespace OGL_KRV6_AE {

// Sets a default size and format; the framebuffer and the depth storage are made later, by
// CreateTexture.
RenderedTexture::RenderedTexture() { Resize(2048, 1080, GL_RGBA, 0); }

RenderedTexture::RenderedTexture(RenderedTexture& other) : RenderedTexture() {
  mFramebuffer = other.mFramebuffer;
  mDepthTexture = other.mDepthTexture;
  mDepthRender = other.mDepthRender;
  // Cleared so that the two destructors do not both release the same framebuffer and depth
  // storage.
  other.mFramebuffer = 0;
  other.mDepthTexture = nullptr;
  other.mDepthRender = nullptr;
}

RenderedTexture::~RenderedTexture() { RenderedTexture::Finalize(); }

// Can be called repeatedly: the framebuffer and the depth storage are made when missing and kept
// otherwise. Leaves the framebuffer bound. Answers false without a framebuffer name or colour
// buffer, or when the framebuffer is incomplete; throws when offscreen rendering is unsupported or
// no depth storage can be had.
bool RenderedTexture::CreateTexture() {
  Texture::CreateTexture();
  if (!IsFrameBufferSupported()) throw OffscreenUnsupported();
  if (mFramebuffer == 0) glGenFramebuffersEXT(1, &mFramebuffer);
  if (mFramebuffer == 0) return false;
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFramebuffer);
  if (mBuffer == nullptr) return false;
  AttachTexture();
  (void)glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
  // A depth texture is preferred because ApplyDepth can bind it directly; the values of a render
  // buffer have to be read back first.
  if (IsDepthTextureSupported()) {
    if (mDepthTexture == nullptr) {
      TextureKey key;
      key.target = GL_TEXTURE_RECTANGLE_ARB;
      // The actual size, not the requested one: a pooled colour buffer can be larger, and EXT
      // framebuffers are complete only when their attachments have equal dimensions.
      key.width = ActualWidth();
      key.height = ActualHeight();
      key.internalFormat = GL_DEPTH_COMPONENT24;
      key.exact = true;
      mDepthTexture = TextureBuffer::Make(key);
      if (mDepthTexture == nullptr) throw OpenGLError(0, nullptr, 0);
      glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_RECTANGLE_ARB,
                                mDepthTexture->TextureName(), 0);
    }
  } else if (mDepthRender == nullptr) {
    RenderKey key;
    key.width = ActualWidth();
    key.height = ActualHeight();
    key.format = GL_DEPTH_COMPONENT;
    key.type = GL_FLOAT;
    mDepthRender = RenderBuffer::Make(key);
    if (mDepthRender == nullptr) throw OpenGLError(0, nullptr, 0);
    mDepthRender->Attach(GL_DEPTH_ATTACHMENT_EXT);
  }
  return glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
}

// Binds the framebuffer and leaves viewport, matrices and other state alone, unlike Select.
bool RenderedTexture::MakeCurrent() {
  if (mFramebuffer == 0 && !CreateTexture()) return false;
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFramebuffer);
  return true;
}

// Overwrites the current GL state and does not restore it, so a caller that needs its state back
// must save it first, as ApplyDepth does. After a failed creation the partly made objects are
// released.
bool RenderedTexture::Select() {
  if (GetWidth() == 0 || GetHeight() == 0) return false;
  if (!CreateTexture()) {
    Finalize();
    return false;
  }
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFramebuffer);
  Reset();
  return true;
}

// Makes one unit equal one pixel, with the origin at the bottom left. Ends in modelview mode with
// an identity matrix, so callers can go on with model transforms.
void RenderedTexture::Orthogonal(double nearPlane, double farPlane) const {
  const int w = GetWidth(), h = GetHeight();
  if (w == 0 || h == 0) return;
  glViewport(0, 0, w, h);
  glScissor(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, w, 0.0, h, nearPlane, farPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void RenderedTexture::Reset() {
  SetDefault();
  Orthogonal(-10000.0, 10000.0);
}

void RenderedTexture::Perspective(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane) const {
  const int w = GetWidth(), h = GetHeight();
  if (w == 0 || h == 0) return;
  // With near 1 and far -1, glOrtho's z factor is -2 / (-1 - 1) = 1 and its offset 0, so the depth
  // from the frustum passes unchanged; the usual -1 and 1 would negate it.
  Orthogonal(1.0, -1.0);
  glMatrixMode(GL_PROJECTION);
  // GL applies these to a vertex in reverse order: frustum, y flip, shift by 1, scale to pixels.
  // At a width of 1920, x = -1 after the perspective division becomes 0, x = 0 becomes 960 and x =
  // 1 becomes 1920. The flip puts y = 1 at pixel row 0.
  glScalef(float(w) / 2, float(h) / 2, 1);
  glTranslatef(1, 1, 0);
  glScalef(1, -1, 1);
  glFrustum(left, right, bottom, top, nearPlane, farPlane);
  glMatrixMode(GL_MODELVIEW);
}

namespace {
// Filter and wrap belong to the texture object, so the right texture must be bound before this
// call. Rectangle textures accept neither mipmap filters nor repeating wrap modes. Modulate
// multiplies the texels by the current colour, which Blit relies on.
void ApplySampling(GLenum target) {
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
}  // namespace

void RenderedTexture::Apply() const {
  if (GetWidth() == 0 || GetHeight() == 0) return;
  Texture::Apply();
  BindTexture();
  SetTransform(float(GetWidth()), float(GetHeight()), 0, 0);
  ApplySampling(mKey.target);
}

// Has two ways: a depth texture is bound as it is, while a depth render buffer is read back into
// client memory and uploaded as an image, again on every call.
void RenderedTexture::ApplyDepth() const {
  if (GetWidth() == 0 || GetHeight() == 0) return;
  if (mDepthTexture != nullptr) {
    Texture::Apply();
    mDepthTexture->Bind();
    SetTransform(float(GetWidth()), float(GetHeight()), 0, 0);
  } else if (mDepthRender != nullptr) {
    OpaqueBuffer depths;
    {
      // Select resets state and changes the render target. The restore comes before the depth
      // image is applied, so that it does not undo that texture's binding.
      State state(2);
      state.Retrieve();
      const bool selected = const_cast<RenderedTexture*>(this)->Select();
      if (selected && depths.Resize(GetWidth(), GetHeight(), GL_LUMINANCE, 32, 1.0f)) {
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // GL counts the row length in pixels, and a 32-bit depth value takes 4 bytes: rows of 8192
        // bytes give 2048.
        glPixelStorei(GL_PACK_ROW_LENGTH, int(depths.GetRowBytes() / 4));
        glReadPixels(0, 0, GetWidth(), GetHeight(), GL_DEPTH_COMPONENT, GL_FLOAT, depths.GetBaseAddress());
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
      }
      state.Apply();
    }
    delete mDepthImage;
    // Held in a member, because the texture has to exist after this method returns, for the
    // caller's drawing.
    mDepthImage = new SubImageTexture(&depths);
    mDepthImage->Apply();
    mDepthImage->DropImage();  // loaded once, now; the depth values go with this scope
  }
  ApplySampling(mKey.target);
}

void RenderedTexture::Resize(int width, int height, unsigned format, unsigned) {
  // An unchanged size and format keeps the buffers and their content. The type argument is
  // ignored, so a different type alone changes nothing.
  if (width == mWidth && height == mHeight && format == mFormat) return;
  Finalize();
  if (width != 0 && height != 0)
    SetType(GL_TEXTURE_RECTANGLE_ARB, width, height, format, Texture::GetBestType(), false);
}

void RenderedTexture::Resize(const RenderedTexture& other) { Resize(other.mWidth, other.mHeight, other.mFormat, 0); }

void RenderedTexture::Resize(const XIImage* image) {
  if (!IsValid(image)) return;
  unsigned format = 0, type = 0;
  float scale = 1.0f;
  GetColorSpaceFormat(image, format, type, scale);
  Resize(int(image->GetWidth()), int(image->GetHeight()), format, type);
}

void RenderedTexture::Clear() {
  // The caller's framebuffer binding is saved and put back, so clearing can happen in the middle
  // of drawing elsewhere.
  FrameBuffer saved(0);
  saved.Retrieve();
  if (mFramebuffer != 0 || CreateTexture()) glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFramebuffer);
  // Depth 1 is the far end of the default range, so whatever is drawn next passes a less-than
  // test.
  ClearAllBuffers(Color::Transparent, 1.0f);
  saved.Apply();
}

void RenderedTexture::Read(const XIImage* image) {
  if (!IsValid(image)) return;
  Read(image, Region(std::uint32_t(image->GetWidth()), std::uint32_t(image->GetHeight())), false);
}

// Stretches the whole image over this texture's size. It does not select this texture: the caller
// must have made it the target. The inner block destroys the source texture before the outer
// binding scope ends.
void RenderedTexture::Write(const XIImage* image) {
  if (GetWidth() == 0 || GetHeight() == 0 || !IsValid(image)) return;
  Push<Texture> binding;
  {
    SubImageTexture source(image);
    source.Apply();
    sPlane.Draw(0, 0, float(GetWidth()), float(GetHeight()), 0);
  }
}

void RenderedTexture::WriteFit(const XIImage* image) {
  if (GetWidth() == 0 || GetHeight() == 0 || !IsValid(image)) return;
  // Copies without scaling: the overlap of both sizes, from the bottom-left corner. A 4096 x 2160
  // image on a 2048 x 1080 texture is cropped to 2048 x 1080; a smaller image leaves the rest of
  // the target untouched.
  const Region area = Region(std::uint32_t(image->GetWidth()), std::uint32_t(image->GetHeight())) &
                      Region(std::uint32_t(GetWidth()), std::uint32_t(GetHeight()));
  if (!area.valid) return;
  Push<Texture> binding;
  {
    SubImageTexture source(image);
    source.SetRegion(area);
    source.Apply();
    sPlane.Draw(float(area.x), float(area.y), float(area.x) + float(area.width), float(area.y) + float(area.height),
                0);
  }
}

void RenderedTexture::Blit(const Region& region, float weight) const {
  if (GetWidth() == 0 || GetHeight() == 0 || !region.valid) return;
  RasterProjection(float(GetWidth()), float(GetHeight()));
  Apply();
  ApplyLinear();
  // Apply has set the modulate mode, so each texel channel, alpha included, is multiplied by the
  // weight: 0.8 at weight 0.25 gives 0.2.
  PushColor color(Color(weight, weight, weight, weight));
  sPlane.Draw(0, 0, float(GetWidth()), float(GetHeight()), 0);
}

// The depth buffers go back to their pools, while the framebuffer name is deleted. Each member is
// cleared afterwards, so a second call, such as the destructor's after a failed Select, releases
// nothing twice.
void RenderedTexture::Finalize() {
  Texture::Finalize();
  if (mDepthTexture != nullptr) TextureBuffer::Recycle(mDepthTexture);
  if (mDepthRender != nullptr) RenderBuffer::Recycle(mDepthRender);
  mDepthTexture = nullptr;
  mDepthRender = nullptr;
  if (mFramebuffer != 0) glDeleteFramebuffersEXT(1, &mFramebuffer);
  mFramebuffer = 0;
  delete mDepthImage;
  mDepthImage = nullptr;
  // Just the pointer is dropped; nothing is deleted through it here.
  mReadProcessing = nullptr;
}

}  // namespace OGL_KRV6_AE
