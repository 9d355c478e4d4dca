/*
 * Puts client images into GL textures lazily: setting an image or an area records a borrowed
 * pointer and a size, and the pixels are uploaded by the next Load, which then marks the content
 * as loaded. Apply runs the base Texture::Apply first and Load after it. An image must therefore
 * stay alive at least until that load. The texture transform and the sampling are set again on
 * every Load, whether or not pixels were uploaded.
 */
#include "gl/texture/ImageTextures.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/Color.h"
#include "gl/draw/Clears.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Hardware.h"
#include "gl/runtime/ClientImage.h"
#include "gl/runtime/Errors.h"
#include "gl/state/State.h"
#include "gl/texture/TextureBuffer.h"

namespace OGL_KRV6_AE {

namespace {
// The region in the image's memory row order: mirrored within the height for a top-down image.
Region InRowOrder(const XIImage* image, const Region& r) {
  // In a top-down image 100 rows high, an area with y = 10 and height 30 starts at memory row 100
  // - 10 - 30 = 60.
  if (image->IsBottomUp()) return r;
  return Region(r.x, std::int32_t(image->GetHeight()) - r.y - std::int32_t(r.height), r.width, r.height);
}

void ApplySampling(const Texture& t) {
  t.ApplyLinear();
  t.ApplyClampToEdge();
  t.ApplyModulate();
}

bool SameRegion(const Region& a, const Region& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.valid == b.valid;
}

// A pooled buffer can be larger than the area loaded at its origin. Linear filtering near the
// area's far edges then mixes in the texels beyond it, which hold whatever the buffer held
// before: the column and the row past the area repeat its last column and row instead.
void RepeatFarEdges(TextureBuffer* buffer, std::uint32_t w, std::uint32_t h) {
  if (buffer == nullptr || w == 0 || h == 0) return;
  const bool wider = std::uint32_t(buffer->Width()) > w, higher = std::uint32_t(buffer->Height()) > h;
  if (!wider && !higher) return;
  // Selecting the buffer below changes the render target, so the caller's state is saved here and
  // put back at the end.
  State state(2);
  state.Retrieve();
  if (buffer->Select()) {
    const GLenum target = buffer->Key().target;
    // The copy reads from the current framebuffer and writes to the bound texture: Load has bound
    // it before calling. Column w - 1 goes to column w.
    if (wider) glCopyTexSubImage2D(target, 0, GLint(w), 0, GLint(w) - 1, 0, 1, GLsizei(h));
    // Done after the column, and one texel longer when there is one, so that the corner texel (w,
    // h) is filled too.
    if (higher) glCopyTexSubImage2D(target, 0, 0, GLint(h), 0, GLint(h) - 1, GLsizei(wider ? w + 1 : w), 1);
  }
  state.Apply();
}

// Whether the image is valid and holds the whole area.
bool Covers(const XIImage* image, const Region& r) {
  // The sums are made in 64 bits: an x close to the 32-bit limit plus a width would otherwise wrap
  // and pass the test.
  return IsValid(image) && r.x >= 0 && r.y >= 0 && std::int64_t(r.x) + r.width <= image->GetWidth() &&
         std::int64_t(r.y) + r.height <= image->GetHeight();
}

Region WholeImage(const XIImage* image) {
  return Region(std::uint32_t(image->GetWidth()), std::uint32_t(image->GetHeight()));
}
}  // namespace

// Sub-image textures.

void SubImageTexture::SetImage(const XIImage* image) {
  mImage = image;
  mLoaded = false;
  if (IsValid(image)) {
    float scale = 1.0f;
    GetColorSpaceFormat(image, mFormat, mType, scale);
    // Replaces the image's own type just queried; KeepImageType therefore has to be called after
    // SetImage, not before.
    mType = Texture::GetBestType();
    SetRegion(WholeImage(image));
  } else {
    SetRegion(Region());
  }
}

void SubImageTexture::SetRegion(const Region& region) {
  if (!IsValid(mImage)) {
    mRegion = Region();
    mLoaded = false;
    return;
  }
  if (!SameRegion(region, mRegion)) {
    mRegion = region;
    mLoaded = false;
  }
  // Runs even for an unchanged area, since SetImage may have brought a new format or type for the
  // same size.
  SetType(GL_TEXTURE_RECTANGLE_ARB, int(mRegion.width), int(mRegion.height), mFormat, mType, false);
}

void SubImageTexture::KeepImageType() {
  if (!IsValid(mImage)) return;
  unsigned format = 0, type = 0;
  float scale = 1.0f;
  GetColorSpaceFormat(mImage, format, type, scale);
  // An image already stored in its own type keeps its loaded content.
  if (type == mType) return;
  mType = type;
  mLoaded = false;
  SetType(GL_TEXTURE_RECTANGLE_ARB, int(mRegion.width), int(mRegion.height), mFormat, mType, false);
}

void SubImageTexture::KeepFloatImageType() {
  if (!IsValid(mImage)) return;
  unsigned format = 0, type = 0;
  float scale = 1.0f;
  GetColorSpaceFormat(mImage, format, type, scale);
  if (type == GL_FLOAT && IsFloatSupported()) KeepImageType();
}

void SubImageTexture::SetMask(const XIImage* mask) {
  // The mask is combined with the pixels during the load, so a new or removed mask needs the image
  // to be loaded again.
  mMask = mask;
  mLoaded = false;
}

void SubImageTexture::Apply() const {
  Texture::Apply();
  Load();
}

void SubImageTexture::Load() const {
  BindTexture();
  const Region at(mRegion.width, mRegion.height);
  // Once loaded, the image pointer is not read here any more, which is what lets DropImage clear
  // it while the texture stays in use.
  if (!mLoaded) {
    auto* self = const_cast<SubImageTexture*>(this);
    // An area reaching past the image is not read: the texture is then transparent.
    if (Covers(mImage, mRegion))
      self->LoadTexture(mImage, InRowOrder(mImage, mRegion), at);
    else
      self->ClearTexture(Color::Transparent);
    // A mask is read over the same area: one that does not cover it is not read past its rows.
    if (mMask != nullptr && Covers(mMask, mRegion)) self->MaskTexture(mMask, InRowOrder(mMask, mRegion), at);
    // Comes after the mask, so that the repeated texels carry the masked values.
    RepeatFarEdges(mBuffer, mRegion.width, mRegion.height);
    mLoaded = true;
  }
  SetTransform(float(mRegion.width), float(mRegion.height), 0, 0);
  ApplySampling(*this);
}

void ImageTexture::Apply() const {
  Texture::Apply();
  Load();
}

void ImageTexture::Load() const {
  SubImageTexture::Load();
  ApplyLinear();
  ApplyClampToEdge();
}

// Alpha textures.

void AlphaTexture::SetImage(const XIImage* image) {
  // Kept apart from the base class's mImage and mRegion, which the methods of this class neither
  // set nor read.
  mAlphaImage = image;
  mLoaded = false;
  SetRegion(IsValid(image) ? WholeImage(image) : Region());
}

void AlphaTexture::SetRegion(const Region& region) {
  SetType(GL_TEXTURE_RECTANGLE_ARB, int(region.width), int(region.height), GL_ALPHA, Texture::GetBestType(), false);
  if (!IsValid(mAlphaImage)) {
    mAlphaRegion = Region();
    mLoaded = false;
    return;
  }
  if (!SameRegion(region, mAlphaRegion)) {
    mAlphaRegion = region;
    mLoaded = false;
  }
}

void AlphaTexture::Apply() const {
  Texture::Apply();
  Load();
}

void AlphaTexture::Load() const {
  if (mAlphaImage == nullptr) throw OpenGLError(0, nullptr, 0);
  BindTexture();
  if (mBuffer == nullptr) throw OpenGLError(0, nullptr, 0);
  if (!mLoaded) {
    // The rows go up in memory order, without being turned: InRowOrder picks the right ones, and
    // the flip below corrects their direction.
    mBuffer->LoadImageNative(mAlphaImage, InRowOrder(mAlphaImage, mAlphaRegion),
                             Region(mAlphaRegion.width, mAlphaRegion.height));
    mLoaded = true;
  }
  SetTransform(float(mAlphaRegion.width), float(mAlphaRegion.height), 0, 0);
  // For a top-down image of 100 rows and the area y = 0, height 30, memory rows 70 to 99 are
  // loaded; row 99, the bottom of the picture, lands in the top texel row until the transform is
  // flipped. The image is asked on each Load, so it must outlive the use of this texture, not just
  // its upload.
  if (!mAlphaImage->IsBottomUp()) FlipTransform();
  ApplySampling(*this);
}

// Border textures.

void BorderTexture::SetImage(const XIImage* image) {
  Finalize();
  mImage = image;
  mLoaded = false;
  if (!IsValid(image)) return;
  unsigned format = 0, type = 0;
  float scale = 1.0f;
  GetColorSpaceFormat(image, format, type, scale);
  // Two texels more each way for the frame: a 100 x 50 image gets a 102 x 52 texture.
  SetType(GL_TEXTURE_RECTANGLE_ARB, int(image->GetWidth()) + 2, int(image->GetHeight()) + 2, format,
          Texture::GetBestType(), false);
}

void BorderTexture::Apply() const {
  Texture::Apply();
  Load();
}

void BorderTexture::Load() const {
  if (mImage == nullptr) throw OpenGLError(0, nullptr, 0);
  BindTexture();
  const float W = float(GetWidth()), H = float(GetHeight());
  if (!mLoaded) {
    auto* self = const_cast<BorderTexture*>(this);
    // Clears before loading, as the other order would wipe the image. The frame stays transparent,
    // so linear filtering fades the image's edges out.
    self->ClearTexture(Color::Transparent);
    const Region whole = WholeImage(mImage);
    // The whole image needs no InRowOrder: mirrored within its own height it starts at row 0
    // again.
    self->LoadTexture(mImage, whole, Region(1, 1, whole.width, whole.height));
    mLoaded = true;
  }
  SetTransform(W, H, 1, 1);
  ApplySampling(*this);
}

}  // namespace OGL_KRV6_AE
