#pragma once

#include <cstdint>

#include "gl/GLExport.h"
#include "gl/draw/Region.h"
#include "gl/state/Vectors.h"
#include "gl/texture/RenderedTexture.h"
#include "gl/texture/Texture.h"

class XIImage;

// The texture kinds that hold a client image or generated content and load it lazily, on the
// first Apply after a change. Run on the GL worker.
namespace OGL_KRV6_AE {

// An area of an image (y counted from its bottom row), optionally masked by a second image's alpha.
class KRV_GL_EXPORT SubImageTexture : public RenderedTexture {
 public:
  SubImageTexture() = default;
  explicit SubImageTexture(const XIImage* image) { SetImage(image); }
  ~SubImageTexture() override = default;

  void Apply() const override;
  void Load() const override;

  void SetImage(const XIImage* image);
  void SetRegion(const Region& region);
  void SetMask(const XIImage* mask);
  // Stores the image in its own pixel type rather than the best type, so that the upload copies
  // the pixels as they are (a float image goes into a float texture without a conversion).
  void KeepImageType();
  // KeepImageType for a float image where the card renders floats; other images keep the best type.
  void KeepFloatImageType();
  const XIImage* Image() const { return mImage; }
  const Region& GetRegion() const { return mRegion; }
  // Forgets the image without marking the content stale: for an image loaded once and gone.
  void DropImage() { mImage = nullptr; }

 protected:
  const XIImage* mImage = nullptr;
  const XIImage* mMask = nullptr;
  Region mRegion;
};

// A sub-image texture of a whole image.
class KRV_GL_EXPORT ImageTexture : public SubImageTexture {
 public:
  ImageTexture() = default;
  explicit ImageTexture(const XIImage* image) : SubImageTexture(image) {}
  ~ImageTexture() override = default;

  void Apply() const override;
  void Load() const override;
};

// An image loaded natively (no conversion) for its alpha channel.
class KRV_GL_EXPORT AlphaTexture : public ImageTexture {
 public:
  AlphaTexture() = default;
  explicit AlphaTexture(const XIImage* image) { SetImage(image); }
  ~AlphaTexture() override = default;

  void Apply() const override;
  // Throws OpenGLError (code 0) without image or buffer.
  void Load() const override;

  void SetImage(const XIImage* image);
  void SetRegion(const Region& region);

 private:
  const XIImage* mAlphaImage = nullptr;
  Region mAlphaRegion;
};

// A whole image inside a one-pixel transparent frame.
class KRV_GL_EXPORT BorderTexture : public Texture {
 public:
  explicit BorderTexture(const XIImage* image) { SetImage(image); }
  ~BorderTexture() override = default;

  void Apply() const override;
  // Throws OpenGLError (code 0) without image.
  void Load() const override;
  void SetImage(const XIImage* image);

 private:
  const XIImage* mImage = nullptr;
};

}  // namespace OGL_KRV6_AE

namespace OGL_KRV6_AE {

// A shared 64 x 64 x 64 RGB noise texture with a random placement from a seed.
class KRV_GL_EXPORT NoiseTexture : public Texture {
 public:
  explicit NoiseTexture(unsigned seed);
  ~NoiseTexture() override;

  void Apply() const override;
  void Load() const override;
  // Deletes the shared name; any noise texture makes a new one on its next load.
  void Finalize() override;

  const p3f& Translation() const { return mTranslation; }
  const p3f& Rotation() const { return mRotation; }

  static constexpr int kSide = 64;
  static unsigned char sMap[kSide * kSide * kSide * 3];
  static bool sInitialized;
  static unsigned int sName;

 private:
  p3f mTranslation;
  p3f mRotation;
};

// A power-of-two GL_TEXTURE_2D render target that repeats and can carry mipmaps.
class KRV_GL_EXPORT TiledTexture : public RenderedTexture {
 public:
  TiledTexture() = default;
  ~TiledTexture() override = default;

  void Apply() const override;
  void SetMipMapped(unsigned char mipMapped) { mMipMapped = mipMapped != 0; }
  bool IsMipMapped() const { return mMipMapped; }
  // GL_TEXTURE_2D of the power-of-two sizes, the best type (the type argument is not used), exact.
  void Resize(int width, int height, unsigned format, unsigned type);
  void ApplyWrap() const;
  void ApplyMipMap() const;
  void ApplyInterpolation() const;

  // The power of two a side is given: p from 32 doubling while below n, q = p / 2; p when
  // p - n < n - q (unsigned), else q.
  static std::uint32_t PowerOfTwo(std::uint32_t n);

 private:
  bool mMipMapped = false;
};

// A tiled texture of a whole image, stretched (or fitted) to its power-of-two size.
class KRV_GL_EXPORT TiledImageTexture : public TiledTexture {
 public:
  TiledImageTexture() = default;
  explicit TiledImageTexture(const XIImage* image) { SetImage(image); }
  ~TiledImageTexture() override = default;

  // Throws Error "Data Error" without image.
  void Load() const override;
  void SetImage(const XIImage* image);
  bool HasImage() const { return mImage != nullptr; }

 private:
  const XIImage* mImage = nullptr;
};

// A set of tiled image textures for a list of images within a card-memory budget.
class KRV_GL_EXPORT MultiImageTexture {
 public:
  MultiImageTexture() = default;
  ~MultiImageTexture() { Finalize(); }
  MultiImageTexture(const MultiImageTexture&) = delete;
  MultiImageTexture& operator=(const MultiImageTexture&) = delete;

  void InitializeImages(const XIImage** images, int count) {
    mImages = images;
    mImageCount = count;
  }
  // Keeps the images before the first that exceeds the budget; with load, sets them in the slots.
  void SetImages(const XIImage** images, int count, bool load, GLSL::Shader** processing);
  void PreSelectTextures(int* indices, int count);
  void Resize(int width, int height);
  // Applies the slot of a preselected index or of index modulo the slot count; a negative
  // index or a missing slot applies nothing. Answers the slot applied, or -1.
  int ApplyTexture(int index, bool preselected);
  void SetMipMapped(unsigned char mipMapped) { mMipMapped = mipMapped != 0; }
  void Reset();
  void Finalize();
  unsigned GetTextureCount() const { return mSlotCount; }
  TiledImageTexture* Slot(unsigned i) const { return i < mSlotCount ? &mSlots[i] : nullptr; }
  static std::int64_t MaxTextureMemoryAvailable() { return 512000000; }

 private:
  TiledImageTexture* mSlots = nullptr;
  std::uint32_t mSlotCount = 0;
  const XIImage** mImages = nullptr;
  std::int32_t mImageCount = 0;
  int* mPreselection = nullptr;
  std::int32_t mPreselectionCount = 0;
  bool mMipMapped = false;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  bool mImagesSet = false;
};

}  // namespace OGL_KRV6_AE
