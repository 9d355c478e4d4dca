/*
 * Keeps a texture's description in a key and borrows a pooled buffer for it when one is first
 * needed. CreateTexture fills mBuffer once for binding and selecting, and Finalize gives the
 * buffer back to the pool. BindTexture also records the result in mBinding, which Apply uses
 * later. Filter, wrap and matrix calls act on the active unit and on what is bound there, so the
 * texture has to be applied before them. TextureUnit switches to its unit first and then runs the
 * same calls.
 */
#include "gl/texture/Texture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/draw/Clears.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Hardware.h"
#include "gl/runtime/Errors.h"
#include "gl/state/State.h"
#include "gl/texture/TextureBuffer.h"

namespace OGL_KRV6_AE {

const Texture Texture::Disabled;
const TextureUnit TextureUnit::Default;

// The key starts at 0 x 0, a size TextureBuffer::Select refuses, so SetType has to come before the
// texture can be a render target.
Texture::Texture() {
  mKey.target = GL_TEXTURE_RECTANGLE_ARB;
  mKey.width = 0;
  mKey.height = 0;
  mKey.internalFormat = GL_RGBA32F_ARB;
  mKey.exact = false;
}

Texture::~Texture() { Texture::Finalize(); }

// Changes the description only. A buffer already held stays, because CreateTexture does nothing
// while mBuffer is set; the new size and format take effect after Finalize, and until then
// GetWidth and ActualWidth can differ.
void Texture::SetType(unsigned target, int width, int height, unsigned format, unsigned type, bool exact) {
  mWidth = width;
  mHeight = height;
  mFormat = format;
  mType = type;
  mKey.target = target;
  mKey.width = width;
  mKey.height = height;
  mKey.internalFormat = GetInternalFormat(format, type);
  mKey.exact = exact;
}

// The first test wins over float support, so a basic Quadro or a Mac ATI card never gets GL_FLOAT.
// Another card with both float types gets GL_FLOAT if it is a Quadro and GL_HALF_FLOAT_ARB if not.
unsigned Texture::GetBestType() {
  if (IsBasicQuadro() || IsMacATI()) return IsHalfFloatSupported() ? GL_HALF_FLOAT_ARB : GL_UNSIGNED_BYTE;
  if (IsFloatSupported() && IsQuadro()) return GL_FLOAT;
  if (IsHalfFloatSupported()) return GL_HALF_FLOAT_ARB;
  return IsFloatSupported() ? GL_FLOAT : GL_UNSIGNED_BYTE;
}

std::int32_t Texture::ActualWidth() const { return mBuffer != nullptr ? mBuffer->Width() : 0; }
std::int32_t Texture::ActualHeight() const { return mBuffer != nullptr ? mBuffer->Height() : 0; }
bool Texture::IsResident() const { return mBuffer != nullptr && mBuffer->IsResident(); }

void Texture::CreateTexture() const {
  // If the pool answers null, mBuffer stays null and the next call asks again.
  if (mBuffer == nullptr) mBuffer = TextureBuffer::Make(mKey);
}

void Texture::BindTexture() const {
  CreateTexture();
  if (mBuffer == nullptr) return;
  mBuffer->Bind();
  // Has to follow the bind, so that what is recorded has this texture bound.
  mBinding.Retrieve();
}

void Texture::AttachTexture() const {
  if (mBuffer == nullptr) throw OpenGLError(0, nullptr, 0);
  mBuffer->Attach(GL_COLOR_ATTACHMENT0_EXT);
}

bool Texture::Select() {
  CreateTexture();
  if (mBuffer == nullptr) return false;
  return mBuffer->Select();
}

void Texture::Apply() const { mBinding.Apply(); }

void Texture::Retrieve() { mBinding.Retrieve(); }

void Texture::Reset() {
  if (mBuffer != nullptr) mBuffer->Reset();
}

void Texture::Finalize() {
  // The member is cleared before the buffer goes back, so a second Finalize, such as the
  // destructor's, finds null and cannot recycle the same buffer twice.
  TextureBuffer* buffer = mBuffer;
  mBuffer = nullptr;
  mLoaded = false;
  if (buffer != nullptr) TextureBuffer::Recycle(buffer);
}

void Texture::ApplyModulate() const { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); }
void Texture::ApplyDecal() const { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL); }

void Texture::ApplyLinear() const {
  glTexParameteri(mKey.target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(mKey.target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void Texture::ApplyNearest() const { ApplyLinear(); }

void Texture::ApplyClampToEdge() const {
  glTexParameteri(mKey.target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(mKey.target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture::ApplyClamp() const {
  glTexParameteri(mKey.target, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(mKey.target, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

namespace {
// Runs the work on the texture matrix and returns to the matrix mode that was current.
template <class Work>
void OnTextureMatrix(Work work) {
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_TEXTURE);
  work();
  glMatrixMode(static_cast<GLenum>(mode));
}
}  // namespace

void Texture::SetTransform(float sx, float sy, float tx, float ty) const {
  // A coordinate is scaled first and moved second: with sx = 2 and tx = 10, s = 3 becomes 16. The
  // z scale of 0 flattens the third coordinate.
  OnTextureMatrix([&] {
    glLoadIdentity();
    glTranslatef(tx, ty, 0.0f);
    glScalef(sx, sy, 0.0f);
  });
}

void Texture::FlipTransform() const {
  // Multiplies onto the current matrix, so the flip acts on a coordinate before any earlier
  // transform. It turns t into 1 - t, for example 0.25 into 0.75, which fits coordinates from 0 to
  // 1.
  OnTextureMatrix([] {
    glTranslatef(0.0f, 1.0f, 0.0f);
    glScalef(1.0f, -1.0f, 1.0f);
  });
}

void Texture::ClearTransform() const {
  OnTextureMatrix([] { glLoadIdentity(); });
}

void Texture::ClearTexture(const Color& color) {
  if (mBuffer == nullptr) return;
  // Selecting changes the target and Deselect does not change it back, so the state is saved
  // before Select and applied again whether or not Select succeeds.
  State state(2);
  state.Retrieve();
  if (mBuffer->Select()) {
    ClearColorBuffer(color);
    mBuffer->Deselect();
  }
  state.Apply();
}

bool Texture::WriteToFile(const char* path, Channel channel) {
  State state(2);
  state.Retrieve();
  const bool selected = Select();
  const bool written = WriteBufferToFile(path, GetWidth(), GetHeight(), channel);
  if (selected) Deselect();
  state.Apply();
  return written;
}

void Texture::Disable() {
  const GLenum targets[] = {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_RECTANGLE_ARB,
                            GL_TEXTURE_CUBE_MAP};
  for (GLenum target : targets) {
    glDisable(target);
    glBindTexture(target, 0);
  }
}

void TextureUnit::Retrieve() {
  GLint active = GL_TEXTURE0;
  // GL answers with the enum, GL_TEXTURE0 + index, which is the form the member holds. With unit 2
  // active it is 0x84C2, and the int conversion gives 2.
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  unit = active;
}

void TextureUnit::Apply() const {
  ActivateTextureUnit(unit);
  if (texture != nullptr) texture->Apply();
}

// The unit stays active afterwards. Virtual operations still reach the derived class through the
// member pointer.
void TextureUnit::OnTexture(void (Texture::*operation)() const) const {
  ActivateTextureUnit(unit);
  if (texture != nullptr) (texture->*operation)();
}

void TextureUnit::ApplyClamp() const { OnTexture(&Texture::ApplyClamp); }
void TextureUnit::ApplyLinear() const { OnTexture(&Texture::ApplyLinear); }
void TextureUnit::ApplyClampToEdge() const { OnTexture(&Texture::ApplyClampToEdge); }
void TextureUnit::ApplyNearest() const { OnTexture(&Texture::ApplyNearest); }

int TextureUnit::MaxUnits() { return TextureUnitCount(); }

}  // namespace OGL_KRV6_AE
