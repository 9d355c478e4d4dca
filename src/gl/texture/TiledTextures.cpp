// Sets up OpenGL textures of three kinds: a 3D noise cube, single 2D images sized to powers of
// two, and an array of slots holding such images. Applying a noise or image texture runs the base
// Apply and then Load, which binds the texture and sets its parameters. The noise bytes and
// texture name are static, so instances differ only in their texture matrix. For several images,
// SetImages must come first because it creates the slots; PreSelectTextures may then refill them
// and ApplyTexture binds one. The caller's image and index arrays are kept by pointer and must
// stay alive while in use.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <random>

#include "gl/draw/Formats.h"
#include "gl/runtime/ClientImage.h"
#include "gl/runtime/Errors.h"
#include "gl/state/MatrixStack.h"
#include "gl/texture/ImageTextures.h"

namespace OGL_KRV6_AE {

// Noise.

unsigned char NoiseTexture::sMap[kSide * kSide * kSide * 3];
bool NoiseTexture::sInitialized = false;
unsigned int NoiseTexture::sName = 0;

namespace {
// The toolkit's own generator (the kind Color::Random draws from): 31-bit values, leaving the
// C library's rand() sequence to the host.
using Generator = std::minstd_rand0;
// The generator yields 1 to 2147483646, so a scaled value stays above 0 and below 1.
constexpr double kTwoToMinus31 = 1.0 / 2147483648.0;
}  // namespace

NoiseTexture::NoiseTexture(unsigned seed) {
  Generator random(seed);
  // Named values fix the order of the draws, which constructor arguments would leave unspecified.
  // The first draw becomes z and the third x, so a seed repeats the same placement.
  const double r1 = double(random()), r2 = double(random()), r3 = double(random());
  mTranslation = p3f(float(r3 * kTwoToMinus31), float(r2 * kTwoToMinus31), float(r1 * kTwoToMinus31));
  const double r4 = double(random()), r5 = double(random()), r6 = double(random());
  mRotation = p3f(float(r6 * kTwoToMinus31 * 360), float(r5 * kTwoToMinus31 * 360), float(r4 * kTwoToMinus31 * 360));
}

NoiseTexture::~NoiseTexture() { NoiseTexture::Finalize(); }

// The name is shared, so finalizing or destroying one instance drops the texture for the others
// too. Zeroing it makes the next Load generate a new one.
void NoiseTexture::Finalize() {
  if (sName != 0) glDeleteTextures(1, &sName);
  sName = 0;
  Texture::Finalize();
}

void NoiseTexture::Apply() const {
  Texture::Apply();
  Load();
}

void NoiseTexture::Load() const {
  if (!sInitialized) {
    Generator random(0);
    // The fixed seed gives the same pattern in each run. Truncation keeps bytes within 0 to 254:
    // the largest draw scales to just under 255.
    for (unsigned char& byte : sMap) byte = static_cast<unsigned char>(double(random()) * kTwoToMinus31 * 255);
    sInitialized = true;
  }
  // A name the current context doesn't know as a texture is replaced, for instance after the
  // context has changed. The bytes stay in sMap, so the upload below can rebuild the texture.
  if (sName == 0 || glIsTexture(sName) == GL_FALSE) glGenTextures(1, &sName);
  if (sName == 0) return;
  glBindTexture(GL_TEXTURE_3D, sName);
  glTexImage3D(GL_TEXTURE_3D, 0, GLint(GetInternalFormat(GL_RGB, GL_UNSIGNED_BYTE)), kSide, kSide, kSide, 0, GL_RGB,
               GL_UNSIGNED_BYTE, sMap);
  // The offset and rotation live in the texture matrix, not in the texels. Model-view mode is
  // selected again afterwards so that later matrix calls don't alter the texture matrix.
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glTranslatef(mTranslation.x, mTranslation.y, mTranslation.z);
  OGL_KRV6_AE::Rotate(mRotation, XYZ);
  glMatrixMode(GL_MODELVIEW);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave the
  // texture incomplete.
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glEnable(GL_TEXTURE_3D);
}

// Tiled textures.

std::uint32_t TiledTexture::PowerOfTwo(std::uint32_t n) {
  // p and q are neighbouring powers of two, and the nearer one wins. For 100 they end at 128 and
  // 64, distances 28 and 36, giving 128; the tie at 96 gives 64. Below 16 the unsigned n - q wraps
  // to a huge number, so the result is 32.
  std::uint32_t p = 32, q = 16;
  while (n > p) {
    p *= 2;
    q = p / 2;
  }
  return std::uint32_t(p - n) < std::uint32_t(n - q) ? p : q;
}

void TiledTexture::Resize(int width, int height, unsigned format, unsigned) {
  SetType(GL_TEXTURE_2D, int(PowerOfTwo(std::uint32_t(width))), int(PowerOfTwo(std::uint32_t(height))), format,
          Texture::GetBestType(), true);
}

void TiledTexture::Apply() const {
  Texture::Apply();
  Load();
  // Must follow Load, which binds the texture and fills level 0 that the smaller levels are
  // computed from.
  if (mMipMapped) glGenerateMipmapEXT(mKey.target);
}

void TiledTexture::ApplyWrap() const {
  glTexParameteri(mKey.target, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(mKey.target, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void TiledTexture::ApplyMipMap() const {
  glTexParameteri(mKey.target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(mKey.target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void TiledTexture::ApplyInterpolation() const {
  if (mMipMapped)
    ApplyMipMap();
  else
    ApplyLinear();
}

// Only records the image and sets the texture size; the pixels are read at the first Load, so the
// image must live until then.
void TiledImageTexture::SetImage(const XIImage* image) {
  Finalize();
  mImage = image;
  mLoaded = false;
  if (!IsValid(image)) return;
  unsigned format = 0, type = 0;
  float scale = 1.0f;
  GetColorSpaceFormat(image, format, type, scale);
  Resize(int(image->GetWidth()), int(image->GetHeight()), format, type);
}

void TiledImageTexture::Load() const {
  if (mImage == nullptr) throw Error("Data Error");
  BindTexture();
  // Uploads once per SetImage, from the whole image to the texture's own size. The bindings and
  // parameters around it are set again on each call.
  if (!mLoaded) {
    const_cast<TiledImageTexture*>(this)->LoadTexture(
        mImage, Region(std::uint32_t(mImage->GetWidth()), std::uint32_t(mImage->GetHeight())),
        Region(std::uint32_t(GetWidth()), std::uint32_t(GetHeight())));
    mLoaded = true;
  }
  ClearTransform();
  ApplyInterpolation();
  ApplyWrap();
  ApplyModulate();
}

// Multi-image textures.

void MultiImageTexture::Finalize() {
  delete[] mSlots;
  mSlots = nullptr;
  mSlotCount = 0;
}

void MultiImageTexture::SetImages(const XIImage** images, int count, bool load, GLSL::Shader** processing) {
  Finalize();
  mImages = images;
  mImageCount = count;
  if (count <= 0 || images == nullptr) return;
  std::int64_t budget = MaxTextureMemoryAvailable();
  for (int i = 0; i < count; ++i) {
    if (images[i] == nullptr) continue;
    // Counts down the available memory and cuts the slots at the first image that doesn't fit.
    // With 100 units and images of 40, the third brings the budget to -20, so two slots remain.
    // Null images cost nothing but still take a slot.
    budget -= CalculateTextureSizeOnCard(images[i], 1, false);
    if (budget < 0) {
      count = i;
      break;
    }
  }
  if (count <= 0) return;
  mSlots = new TiledImageTexture[std::size_t(count)];
  mSlotCount = std::uint32_t(count);
  if (load) {
    for (int j = 0; j < count; ++j) {
      if (images[j] == nullptr) continue;
      mSlots[j].SetImage(images[j]);
      if (processing != nullptr && processing[j] != nullptr) mSlots[j].SetLoadProcessing(processing[j]);
      // Comes after SetImage, which has just sized the slot from the image itself; a size set
      // through Resize takes precedence.
      if (mWidth != 0 && mHeight != 0) mSlots[j].Resize(mWidth, mHeight, GL_RGBA, 0);
    }
  }
  mImagesSet = true;
}

void MultiImageTexture::PreSelectTextures(int* indices, int count) {
  mPreselection = indices;
  mPreselectionCount = count;
  // Slot i receives image indices[i]; entries beyond the slot count are ignored, and one without
  // an image leaves its slot unchanged.
  for (int i = 0; i < count && std::uint32_t(i) < mSlotCount; ++i) {
    const int index = indices[i];
    const XIImage* image = index >= 0 && index < mImageCount && mImages != nullptr ? mImages[index] : nullptr;
    if (image == nullptr) continue;
    mSlots[i].SetImage(image);
    if (mWidth != 0 && mHeight != 0) mSlots[i].Resize(mWidth, mHeight, GL_RGBA, 0);
  }
}

void MultiImageTexture::Resize(int width, int height) {
  mWidth = width;
  mHeight = height;
  for (std::uint32_t i = 0; i < mSlotCount; ++i)
    if (mImages != nullptr && std::int32_t(i) < mImageCount && mImages[i] != nullptr)
      mSlots[i].Resize(width, height, GL_RGBA, 0);
}

int MultiImageTexture::ApplyTexture(int index, bool preselected) {
  int slot = -1;
  if (preselected) {
    if (mPreselectionCount < 1 || mPreselection == nullptr) return -1;
    // The slot is the position in the preselection, not the image index: with 5, 9, 2 preselected,
    // image 9 is in slot 1. The first match wins for duplicates.
    for (int i = 0; i < mPreselectionCount; ++i)
      if (mPreselection[i] == index) {
        slot = i;
        break;
      }
    if (slot < 0) return -1;
  } else {
    if (index < 0 || mSlotCount == 0) return -1;
    // Indices wrap around the slots: with 3 slots, index 7 uses slot 1.
    slot = int(std::uint32_t(index) % mSlotCount);
  }
  if (mSlots == nullptr || std::uint32_t(slot) >= mSlotCount || !mSlots[slot].HasImage()) return -1;
  // Set before Apply, which reads the flag both to choose the filters and to decide whether to
  // build mipmaps.
  mSlots[slot].SetMipMapped(mMipMapped ? 1 : 0);
  mSlots[slot].Apply();
  return slot;
}

void MultiImageTexture::Reset() {
  for (std::uint32_t i = 0; i < mSlotCount; ++i) mSlots[i].Finalize();
}

}  // namespace OGL_KRV6_AE
