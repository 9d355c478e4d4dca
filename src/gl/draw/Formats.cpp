/*
 * Translates an image's colour space, bit depth and white level into an OpenGL transfer format and
 * type, and from there into an internal format and memory estimates. The image overloads read the
 * description and pass it to the numeric ones, which fall back on lookup tables and finally on
 * RGBA. IsValid runs the same translation to check that the pixel size agrees with the stated
 * depth, so a change to the mapping also changes which images are accepted. The extension checks
 * affect internal formats and sizes, not the transfer type.
 */
#include "gl/draw/Formats.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gl/draw/Hardware.h"
#include "gl/runtime/ClientImage.h"
#include "gl/runtime/Errors.h"
#include "gl/runtime/GLEntryPoints.h"

namespace OGL_KRV6_AE {

namespace {

// k is the bits per pixel at one byte per channel, so the quotient is the bytes per channel: 64
// bits over 32 gives 2. White level 1 marks floating-point data; for two-byte integers a white
// level above 16384 selects unsigned, otherwise signed. Any other quotient answers 0, no type.
unsigned TypeFromDepth(int bitDepth, int whiteLevel, int k) {
  switch (bitDepth / k) {
    case 1: return GL_UNSIGNED_BYTE;
    case 2: return whiteLevel == 1 ? GL_HALF_FLOAT_ARB : whiteLevel > 16384 ? GL_UNSIGNED_SHORT : GL_SHORT;
    case 4: return whiteLevel == 1 ? GL_FLOAT : GL_UNSIGNED_INT;
  }
  return 0;
}

// Table B; false for a value the table does not list.
bool TableB(unsigned internalFormat, unsigned& format, unsigned& type) {
  // The unsized alpha and luminance entries answer type 0, leaving the caller to derive it from
  // the bit depth. The outputs are untouched when nothing matches.
  switch (internalFormat) {
    case GL_DEPTH_COMPONENT: format = GL_DEPTH_COMPONENT, type = GL_FLOAT; return true;
    case GL_ALPHA: format = GL_ALPHA, type = 0; return true;
    case GL_LUMINANCE: format = GL_LUMINANCE, type = 0; return true;
    case GL_ALPHA8: format = GL_ALPHA, type = GL_UNSIGNED_BYTE; return true;
    case GL_ALPHA12:
    case GL_ALPHA16: format = GL_ALPHA, type = GL_UNSIGNED_SHORT; return true;
    case GL_LUMINANCE8: format = GL_LUMINANCE, type = GL_UNSIGNED_BYTE; return true;
    case GL_LUMINANCE12:
    case GL_LUMINANCE16: format = GL_LUMINANCE, type = GL_UNSIGNED_SHORT; return true;
    case GL_RGB8: format = GL_RGB, type = GL_UNSIGNED_BYTE; return true;
    case GL_RGB12:
    case GL_RGB16: format = GL_RGB, type = GL_UNSIGNED_SHORT; return true;
    case GL_RGBA8: format = GL_RGBA, type = GL_UNSIGNED_BYTE; return true;
    case GL_RGBA12:
    case GL_RGBA16: format = GL_RGBA, type = GL_UNSIGNED_SHORT; return true;
    case GL_DEPTH_COMPONENT16: format = GL_DEPTH_COMPONENT, type = GL_UNSIGNED_SHORT; return true;
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH_COMPONENT32: format = GL_DEPTH_COMPONENT, type = GL_UNSIGNED_INT; return true;
    case GL_RGBA32F_ARB: format = GL_RGBA, type = GL_FLOAT; return true;
    case GL_RGB32F_ARB: format = GL_RGB, type = GL_FLOAT; return true;
    case GL_ALPHA32F_ARB: format = GL_ALPHA, type = GL_FLOAT; return true;
    case GL_LUMINANCE32F_ARB: format = GL_LUMINANCE, type = GL_FLOAT; return true;
    case GL_RGBA16F_ARB: format = GL_RGBA, type = GL_HALF_FLOAT_ARB; return true;
    case GL_RGB16F_ARB: format = GL_RGB, type = GL_HALF_FLOAT_ARB; return true;
    case GL_ALPHA16F_ARB: format = GL_ALPHA, type = GL_HALF_FLOAT_ARB; return true;
    case GL_LUMINANCE16F_ARB: format = GL_LUMINANCE, type = GL_HALF_FLOAT_ARB; return true;
  }
  return false;
}

// Twelve-bit channels count as 16 bits and the unsized formats as 32. An unlisted format gives 0,
// which SizeOf turns into size 0.
int BitsOfInternalFormat(unsigned internalFormat) {
  switch (internalFormat) {
    case GL_ALPHA8:
    case GL_LUMINANCE8: return 8;
    case GL_ALPHA12:
    case GL_ALPHA16:
    case GL_LUMINANCE12:
    case GL_LUMINANCE16:
    case GL_DEPTH_COMPONENT16:
    case GL_ALPHA16F_ARB:
    case GL_LUMINANCE16F_ARB: return 16;
    case GL_RGB8:
    case GL_DEPTH_COMPONENT24: return 24;
    case GL_DEPTH_COMPONENT:
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_RGBA8:
    case GL_DEPTH_COMPONENT32:
    case GL_ALPHA32F_ARB:
    case GL_LUMINANCE32F_ARB: return 32;
    case GL_RGB12:
    case GL_RGB16:
    case GL_RGB16F_ARB: return 48;
    case GL_RGBA12:
    case GL_RGBA16:
    case GL_RGBA16F_ARB: return 64;
    case GL_RGB32F_ARB: return 96;
    case GL_RGBA32F_ARB: return 128;
  }
  return 0;
}

// Mirrors the choices of GetInternalFormat(format, type), fallthroughs included: 32 bits for
// RGBA8, 64 for the 16-bit formats, 128 for RGBA32F and 24 for RGB8 and depth. Change both
// together, or the estimates no longer match what is allocated.
int BitsOfFormatType(unsigned format, unsigned type) {
  if (format == GL_DEPTH_COMPONENT) return 24;
  switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
    case GL_UNSIGNED_INT_8_8_8_8:
    case GL_UNSIGNED_INT_8_8_8_8_REV: return 32;
    case GL_HALF_FLOAT_ARB:
      if (IsHalfFloatSupported()) return 64;
      [[fallthrough]];
    case GL_UNSIGNED_INT:
    case GL_FLOAT: return IsFloatSupported() ? 128 : 64;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: return 64;
  }
  return 24;
}

std::int32_t SizeOf(int width, int height, int bits) {
  if (bits == 0 || width <= 0 || height <= 0) return 0;
  const std::int64_t rowBytes = (static_cast<std::int64_t>(width) * bits) / 8;
  std::int64_t size = static_cast<std::int64_t>(height) * rowBytes;
  // Rounds up to a multiple of 64 bytes: 100 x 3 pixels of 32 bits take 1200 bytes and count as
  // 1216. Larger results are capped at the 32-bit maximum instead of wrapping.
  size = (size + 63) / 64 * 64;
  return static_cast<std::int32_t>(std::min<std::int64_t>(size, 2147483647));
}

std::int64_t PowerOfTwoSide(long n) {
  std::int64_t p = 32, q = 16;
  // Brackets n between q and p = 2q, then takes the closer one, the lower on a tie: 100 becomes
  // 128 and 96 becomes 64.
  while (n > p) {
    p *= 2;
    q = p / 2;
  }
  const auto above = static_cast<std::uint32_t>(p - n);
  const auto below = static_cast<std::uint32_t>(n - q);
  return above < below ? p : q;
}

// Lives as long as its thread, so the text outlasts the function that throws, even if the error
// holds only a pointer. The next failure on the same thread overwrites it.
thread_local char tErrorMessage[256];

}  // namespace

// The type alone decides for colour data, so a one-channel byte image also gets RGBA8. Without the
// float extensions, half float, float and 32-bit integers fall through to RGBA16. Packed 16-bit
// types and type 0 end at RGB8.
unsigned GetInternalFormat(unsigned format, unsigned type) {
  if (format == GL_DEPTH_COMPONENT) return GL_DEPTH_COMPONENT24;
  switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
    case GL_UNSIGNED_INT_8_8_8_8:
    case GL_UNSIGNED_INT_8_8_8_8_REV: return GL_RGBA8;
    case GL_HALF_FLOAT_ARB:
      if (IsHalfFloatSupported()) return GL_RGBA16F_ARB;
      [[fallthrough]];
    case GL_UNSIGNED_INT:
    case GL_FLOAT:
      if (IsFloatSupported()) return GL_RGBA32F_ARB;
      [[fallthrough]];
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: return GL_RGBA16;
  }
  return GL_RGB8;
}

void GetColorSpaceFormat(unsigned internalFormat, unsigned& format, unsigned& type) {
  // An unlisted internal format is treated as RGBA with no known type.
  if (!TableB(internalFormat, format, type)) format = GL_RGBA, type = 0;
}

// The colour space may be a small number, a four-character code or a GL internal format, tried in
// that order.
void GetColorSpaceFormat(int colorSpace, int bitDepth, int whiteLevel, unsigned& format, unsigned& type) {
  format = GL_RGBA;
  type = 0;
  const long code = colorSpace;
  switch (code) {
    case 1: format = GL_ALPHA, type = TypeFromDepth(bitDepth, whiteLevel, 8); return;
    case 2:
    case 4:
    case 8:
    case 33:
    case 34:
    case 36:
    // Type 0 has no pixel size, so IsValid refuses images with these indexed colour spaces.
    case 40: format = GL_COLOR_INDEX, type = 0; return;
    case 16:
    case PixelFormatCode("5551"): format = GL_RGB, type = GL_UNSIGNED_SHORT_5_5_5_1; return;
    case 24: format = GL_RGB, type = TypeFromDepth(bitDepth, whiteLevel, 24); return;
    case 32:
      // Only the depth is consulted here, not the white level. Depths other than 32 and 64 become
      // float, of which IsValid then accepts just 128, four channels of 32 bits.
      if (bitDepth == 32)
        format = GL_BGRA, type = GL_UNSIGNED_INT_8_8_8_8;
      else if (bitDepth == 64)
        format = GL_RGBA, type = GL_UNSIGNED_SHORT;
      else
        format = GL_RGBA, type = GL_FLOAT;
      return;
    case PixelFormatCode("24BG"): format = GL_BGR, type = TypeFromDepth(bitDepth, whiteLevel, 24); return;
    case PixelFormatCode("ABGR"):
    case PixelFormatCode("BGRA"): format = GL_BGRA, type = TypeFromDepth(bitDepth, whiteLevel, 32); return;
    case PixelFormatCode("RGBA"): format = GL_RGBA, type = TypeFromDepth(bitDepth, whiteLevel, 32); return;
    case PixelFormatCode("B565"): format = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5_REV; return;
    case PixelFormatCode("L555"): format = GL_RGB, type = GL_UNSIGNED_SHORT_1_5_5_5_REV; return;
    case PixelFormatCode("L565"): format = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5; return;
  }
  // Negative codes are kept out because the cast would turn them into large unsigned values.
  if (code >= 0 && TableB(static_cast<unsigned>(code), format, type)) {
    // The unsized formats take their type from the depth: 32 bits per pixel with white level 1
    // gives float.
    if (format == GL_ALPHA && code == GL_ALPHA) type = TypeFromDepth(bitDepth, whiteLevel, 8);
    if (format == GL_LUMINANCE && code == GL_LUMINANCE) type = TypeFromDepth(bitDepth, whiteLevel, 8);
    return;
  }
  format = GL_RGBA;
  type = TypeFromDepth(bitDepth, whiteLevel, 32);
}

namespace {
// Clamps instead of truncating where long is 64 bits wide: 2^32 + 32 would otherwise be taken for
// colour space 32.
int Narrow(long v) { return static_cast<int>(std::clamp<long>(v, -2147483647L - 1, 2147483647L)); }

void ImageFormat(const XIImage* image, unsigned& format, unsigned& type) {
  GetColorSpaceFormat(Narrow(image->GetColorSpace()), Narrow(image->GetBitDepth()), Narrow(image->GetWhiteLevel()),
                      format, type);
}

// Bytes per pixel of a transfer in the format and type; 0 for a pair the card cannot move.
std::int64_t TransferPixelBytes(unsigned format, unsigned type) {
  // A packed type holds the whole pixel in one value, so the number of channels in the format must
  // not multiply it.
  switch (type) {
    case GL_UNSIGNED_INT_8_8_8_8:
    case GL_UNSIGNED_INT_8_8_8_8_REV: return 4;
    case GL_UNSIGNED_SHORT_5_5_5_1:
    case GL_UNSIGNED_SHORT_1_5_5_5_REV:
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_5_6_5_REV: return 2;
  }
  std::int64_t size = 0;
  switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE: size = 1; break;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
    case GL_HALF_FLOAT_ARB: size = 2; break;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT: size = 4; break;
    default: return 0;
  }
  switch (format) {
    case GL_RGBA:
    case GL_BGRA: return 4 * size;
    case GL_RGB:
    case GL_BGR: return 3 * size;
    case GL_LUMINANCE_ALPHA: return 2 * size;
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_RED:
    case GL_DEPTH_COMPONENT: return size;
  }
  return 0;
}
}  // namespace

unsigned GetInternalFormat(const XIImage* image) {
  if (!IsValid(image)) return GL_RGBA8;
  unsigned format = 0, type = 0;
  ImageFormat(image, format, type);
  return GetInternalFormat(format, type);
}

// The scale is roughly what the image's white becomes once GL has normalised its integers: white
// 100 in bytes gives 100 / 255, about 0.39. Images using the full range, floating-point types and
// invalid images keep 1.
void GetColorSpaceFormat(const XIImage* image, unsigned& format, unsigned& type, float& scale) {
  format = GL_RGBA;
  type = 0;
  scale = 1.0f;
  if (!IsValid(image)) return;
  ImageFormat(image, format, type);
  const double white = static_cast<double>(image->GetWhiteLevel());
  switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_UNSIGNED_INT_8_8_8_8:
    case GL_UNSIGNED_INT_8_8_8_8_REV:
      if (white <= 254) scale = static_cast<float>(white / 255.0);
      break;
    case GL_SHORT:
      if (white <= 32766) scale = static_cast<float>(white / 32767.0);
      break;
    case GL_UNSIGNED_SHORT:
      if (white <= 65534) scale = static_cast<float>(white / 65535.0);
      break;
    case GL_UNSIGNED_INT:
      if (white <= 4294967294.0) scale = static_cast<float>(white * (1.0 / 4294967296.0));
      break;
  }
}

void GetFormatType(const XIImage* image, unsigned& format, unsigned& type) {
  float scale = 1.0f;
  GetColorSpaceFormat(image, format, type, scale);
}

std::int32_t CalculateTextureSize(int width, int height, unsigned internalFormat) {
  return SizeOf(width, height, BitsOfInternalFormat(internalFormat));
}

std::int32_t CalculateTextureSize(int width, int height, unsigned format, unsigned type) {
  return SizeOf(width, height, BitsOfFormatType(format, type));
}

// Assumes 16 bytes per pixel whatever the image's format, with each side moved to a nearby power
// of two. 1000 x 500 with downsample 2 becomes 512 x 256, or 2097152 bytes; with square set, 512 x
// 512 and twice that. Only null is checked, not validity.
std::int64_t CalculateTextureSizeOnCard(const XIImage* image, int downsample, bool square) {
  if (image == nullptr) return 0;
  long width = image->GetWidth(), height = image->GetHeight();
  if (downsample > 1) {
    width /= downsample;
    height /= downsample;
  }
  std::int64_t w = PowerOfTwoSide(std::clamp<long>(width, 0, 1L << 30));
  std::int64_t h = PowerOfTwoSide(std::clamp<long>(height, 0, 1L << 30));
  if (square) w = h = std::max(w, h);
  return 16 * w * h;
}

// Asks the colour attachment what it is, then has to bind that object to read its format. The
// texture or renderbuffer stays bound afterwards, so callers must rebind their own. Without such
// an attachment the answer is 0.
unsigned GetCurrentInternalFormat() {
  GLint objectType = 0, name = 0;
  glentry::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                               GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &objectType);
  glentry::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                               GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &name);
  GLint internalFormat = 0;
  if (objectType == GL_TEXTURE) {
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, static_cast<GLuint>(name));
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
  } else if (objectType == GL_RENDERBUFFER_EXT) {
    glentry::BindRenderbuffer(GL_RENDERBUFFER_EXT, static_cast<GLuint>(name));
    glentry::GetRenderbufferParameteriv(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_INTERNAL_FORMAT_EXT, &internalFormat);
  }
  return static_cast<unsigned>(internalFormat);
}

bool IsValid(const XIImage* image) {
  if (image == nullptr) return false;
  const long width = image->GetWidth(), height = image->GetHeight(), depth = image->GetBitDepth();
  if (width < 1 || width > 16383 || height < 1 || height > 16383) return false;
  if (image->GetBaseAddress() == nullptr) return false;
  if (depth <= 0) return false;
  const std::int64_t rowBytes = image->GetRowBytes();
  // The row may be padded but not short: 100 pixels of 32 bits need at least 400 bytes.
  if (static_cast<std::int64_t>(width) * depth / 8 > rowBytes) return false;
  // The card reads and writes rows in the pixel size of the format the description maps to,
  // and steps through them by the stated depth: the two must agree.
  unsigned format = 0, type = 0;
  ImageFormat(image, format, type);
  const std::int64_t pixel = TransferPixelBytes(format, type);
  // Colour space 32 at depth 96 maps to RGBA float, 16 bytes or 128 bits, and is refused because
  // the card would step past the stated pixels.
  return pixel > 0 && pixel * 8 == depth;
}

bool IsMatchingFormat(const XIImage* a, const XIImage* b) {
  // Compares everything that shapes the memory layout, row padding and direction included, but not
  // the pixel addresses.
  return IsValid(a) && IsValid(b) && a->GetWidth() == b->GetWidth() && a->GetHeight() == b->GetHeight() &&
         a->GetRowBytes() == b->GetRowBytes() && a->GetColorSpace() == b->GetColorSpace() &&
         a->GetBitDepth() == b->GetBitDepth() && a->GetWhiteLevel() == b->GetWhiteLevel() &&
         a->IsBottomUp() == b->IsBottomUp();
}

// Never answers false: an invalid image throws, so the result only lets the call stand in an
// expression.
bool AssertValidImage(const XIImage* image, const char* name) {
  if (IsValid(image)) return true;
  // At most 248 characters of the name, seven of suffix and the terminator fill the 256 bytes
  // exactly, so a long name cannot cut off the suffix.
  std::snprintf(tErrorMessage, sizeof tErrorMessage, "%.*s error.", int(sizeof tErrorMessage - 8),
                name != nullptr ? name : "");
  throw Error(tErrorMessage);
}

bool AssertOptionalImage(const XIImage* image, const char* name) {
  // Null means the image was not supplied and passes; an image that is supplied must be valid.
  if (image == nullptr) return true;
  return AssertValidImage(image, name);
}

}  // namespace OGL_KRV6_AE
