#pragma once

#include <cstdint>

#include "gl/GLExport.h"

class XIImage;

// How an image description maps onto GL pixel formats, the texture sizes that follow, and
// the image checks.
namespace OGL_KRV6_AE {

// Table C: a four-channel internal format for a format and a type.
KRV_GL_EXPORT unsigned GetInternalFormat(unsigned format, unsigned type);
// GL_RGBA8 for an invalid image; otherwise table A for its description, then table C.
KRV_GL_EXPORT unsigned GetInternalFormat(const XIImage* image);
// Table B: format and type of an internal format.
KRV_GL_EXPORT void GetColorSpaceFormat(unsigned internalFormat, unsigned& format, unsigned& type);
// Table A: format and type of a colour space, bit depth and white level.
KRV_GL_EXPORT void GetColorSpaceFormat(int colorSpace, int bitDepth, int whiteLevel, unsigned& format, unsigned& type);
// Table A for an image, and the scale of its white level against the type's full scale.
// An invalid image answers GL_RGBA, type 0 and scale 1.
KRV_GL_EXPORT void GetColorSpaceFormat(const XIImage* image, unsigned& format, unsigned& type, float& scale);
KRV_GL_EXPORT void GetFormatType(const XIImage* image, unsigned& format, unsigned& type);

// Bytes of a texture: height x ((width x bits) / 8), raised to a multiple of 64, computed in
// 64 bits and answered as at most 2147483647; 0 for a format missing from the table or a
// size below 1.
KRV_GL_EXPORT std::int32_t CalculateTextureSize(int width, int height, unsigned internalFormat);
KRV_GL_EXPORT std::int32_t CalculateTextureSize(int width, int height, unsigned format, unsigned type);
// 16 bytes a texel over the sides rounded to powers of two (at least 16), both the larger with
// square; the sides divided by a downsample factor above 1 first.
KRV_GL_EXPORT std::int64_t CalculateTextureSizeOnCard(const XIImage* image, int downsample, bool square);
// The internal format of colour attachment 0 of the bound framebuffer (current context).
KRV_GL_EXPORT unsigned GetCurrentInternalFormat();

// Not null, sides 1 to 16383, pixels present, a positive bit depth and row bytes of at least
// width x depth / 8.
KRV_GL_EXPORT bool IsValid(const XIImage* image);
// Both valid and described identically.
KRV_GL_EXPORT bool IsMatchingFormat(const XIImage* a, const XIImage* b);
// True for a valid image; otherwise throws Error with "<name> error." (at most 255
// characters, kept per thread until that thread's next failed check).
KRV_GL_EXPORT bool AssertValidImage(const XIImage* image, const char* name);
// A null image is accepted; any other is checked as AssertValidImage does.
KRV_GL_EXPORT bool AssertOptionalImage(const XIImage* image, const char* name);

// Four-character pixel-format codes (big-endian values of the characters).
constexpr long PixelFormatCode(const char (&c)[5]) {
  return (long(static_cast<unsigned char>(c[0])) << 24) | (long(static_cast<unsigned char>(c[1])) << 16) |
         (long(static_cast<unsigned char>(c[2])) << 8) | long(static_cast<unsigned char>(c[3]));
}

}  // namespace OGL_KRV6_AE
