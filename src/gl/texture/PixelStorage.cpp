#include "gl/texture/PixelStorage.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/draw/Formats.h"
#include "gl/runtime/ClientImage.h"
#include "gl/state/GLQuery.h"

namespace OGL_KRV6_AE {

namespace {
struct ImageRows {
  std::int32_t rowLength = 0;
  std::int32_t imageHeight = 0;
};

// Row length in pixels and height of an image, both 0 unless the image is valid and has at
// least 8 bits a pixel.
ImageRows RowsOf(const XIImage* image) {
  if (!IsValid(image) || image->GetBitDepth() < 8) return {};
  return {static_cast<std::int32_t>(image->GetRowBytes() / (image->GetBitDepth() / 8)),
          static_cast<std::int32_t>(image->GetHeight())};
}

void SetStore(GLenum name, std::int32_t value) { glPixelStorei(name, value); }

// Alignment 4, or the largest one below it that divides the row bytes. GL rounds each row of
// rowLength pixels up to the alignment; with one that does not divide the row bytes (rows of
// 3, 6 or 9 bytes at alignment 4) it steps further than the image's rows, and reads and
// writes past its last one. Rounded up to one that does, a row is never longer than the row
// bytes.
std::int32_t AlignmentOf(const XIImage* image) {
  if (!IsValid(image)) return 4;
  const long rowBytes = image->GetRowBytes();
  if (rowBytes % 4 == 0) return 4;
  return rowBytes % 2 == 0 ? 2 : 1;
}
}  // namespace

PixelRows::PixelRows(const XIImage* image, std::int32_t skipPixels, std::int32_t skipRows)
    : alignment(AlignmentOf(image)), rowLength(RowsOf(image).rowLength), imageHeight(RowsOf(image).imageHeight),
      skipPixels(skipPixels), skipRows(skipRows) {}

void PixelRows::RetrieveFrom(const unsigned (&names)[5]) {
  std::int32_t* fields[5] = {&alignment, &rowLength, &imageHeight, &skipPixels, &skipRows};
  for (int i = 0; i < 5; ++i) *fields[i] = glquery::GetInt(names[i]);
}

void PixelRows::ApplyTo(const unsigned (&names)[5]) const {
  const std::int32_t fields[5] = {alignment, rowLength, imageHeight, skipPixels, skipRows};
  for (int i = 0; i < 5; ++i) SetStore(names[i], fields[i]);
}

void PixelStore::Retrieve() {
  alignment = glquery::GetInt(GL_UNPACK_ALIGNMENT);
  rowLength = glquery::GetInt(GL_UNPACK_ROW_LENGTH);
  skipPixels = glquery::GetInt(GL_UNPACK_SKIP_PIXELS);
  skipRows = glquery::GetInt(GL_UNPACK_SKIP_ROWS);
}

void PixelStore::Apply() const {
  SetStore(GL_UNPACK_ALIGNMENT, alignment);
  SetStore(GL_UNPACK_ROW_LENGTH, rowLength);
  SetStore(GL_UNPACK_SKIP_PIXELS, skipPixels);
  SetStore(GL_UNPACK_SKIP_ROWS, skipRows);
}

PixelTransfer::PixelTransfer(float rs, float rb, float gs, float gb, float bs, float bb, float as, float ab) {
  Retrieve();
  redBias = rs * redBias + rb;
  redScale = rs * redScale;
  greenBias = gs * greenBias + gb;
  greenScale = gs * greenScale;
  blueBias = bs * blueBias + bb;
  blueScale = bs * blueScale;
  alphaBias = as * alphaBias + ab;
  alphaScale = as * alphaScale;
}

void PixelTransfer::Retrieve() {
  glGetFloatv(GL_RED_SCALE, &redScale);
  glGetFloatv(GL_RED_BIAS, &redBias);
  glGetFloatv(GL_GREEN_SCALE, &greenScale);
  glGetFloatv(GL_GREEN_BIAS, &greenBias);
  glGetFloatv(GL_BLUE_SCALE, &blueScale);
  glGetFloatv(GL_BLUE_BIAS, &blueBias);
  glGetFloatv(GL_ALPHA_SCALE, &alphaScale);
  glGetFloatv(GL_ALPHA_BIAS, &alphaBias);
}

void PixelTransfer::Apply() const {
  glPixelTransferf(GL_RED_SCALE, redScale);
  glPixelTransferf(GL_RED_BIAS, redBias);
  glPixelTransferf(GL_GREEN_SCALE, greenScale);
  glPixelTransferf(GL_GREEN_BIAS, greenBias);
  glPixelTransferf(GL_BLUE_SCALE, blueScale);
  glPixelTransferf(GL_BLUE_BIAS, blueBias);
  glPixelTransferf(GL_ALPHA_SCALE, alphaScale);
  glPixelTransferf(GL_ALPHA_BIAS, alphaBias);
}

namespace {
struct Expected {
  long colorSpace;
  int bitDepth;
  int whiteLevel;
};

// The image description a format and type pair stands for; false outside the table.
bool ExpectedFor(unsigned format, unsigned type, Expected& out) {
  int column;
  switch (type) {
    case GL_FLOAT: column = 0; break;
    case GL_HALF_FLOAT_ARB: column = 1; break;
    case GL_UNSIGNED_SHORT: column = 2; break;
    default: return false;
  }
  long code;
  int floatDepth = 32;
  switch (format) {
    case GL_DEPTH_COMPONENT:
    case GL_ALPHA:
    case GL_LUMINANCE: code = static_cast<long>(format); break;
    case GL_RGBA: code = PixelFormatCode("RGBA"); floatDepth = 128; break;
    case GL_BGRA: code = PixelFormatCode("BGRA"); floatDepth = 128; break;
    default: return false;
  }
  static constexpr int kWhite[3] = {1, 1, 65535};
  out = {code, column == 0 ? floatDepth : floatDepth / 2, kWhite[column]};
  return true;
}
}  // namespace

bool NeedToConvert(const XIImage* image, unsigned format, unsigned type) {
  Expected expected{};
  if (!ExpectedFor(format, type, expected)) return false;
  if (image == nullptr) return false;
  if (image->GetColorSpace() == 32) return image->GetBitDepth() != 32;
  unsigned imageFormat = 0, imageType = 0;
  float scale = 1.0f;
  GetColorSpaceFormat(image, imageFormat, imageType, scale);
  unsigned expectedFormat = 0, expectedType = 0;
  GetColorSpaceFormat(static_cast<int>(expected.colorSpace), expected.bitDepth, expected.whiteLevel, expectedFormat,
                      expectedType);
  if (imageFormat == GL_LUMINANCE || imageFormat == GL_ALPHA || imageFormat == expectedFormat)
    return imageType != expectedType || !(scale == 1.0f);
  return true;
}

}  // namespace OGL_KRV6_AE
