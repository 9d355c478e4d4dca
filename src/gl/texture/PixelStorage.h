#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

#include "gl/GLExport.h"

class XIImage;

// Save-and-restore values for GL's pixel storage and pixel transfer state. One object with
// default values retrieves the current state, a second one built for an image is applied,
// and the first is applied again at the end.
namespace OGL_KRV6_AE {

// Alignment, row length, image height, skip pixels and skip rows of one direction of pixel
// storage; PixelPack and PixelUnpack name the GL values.
class KRV_GL_EXPORT PixelRows {
 public:
  PixelRows(std::int32_t alignment, std::int32_t rowLength, std::int32_t imageHeight, std::int32_t skipPixels,
            std::int32_t skipRows)
      : alignment(alignment), rowLength(rowLength), imageHeight(imageHeight), skipPixels(skipPixels),
        skipRows(skipRows) {}
  // Row length (in pixels) and height from a valid image of at least 8 bits a pixel, else 0
  // (GL's default); the alignment the largest of 4, 2 and 1 that divides the image's row
  // bytes (4 without a valid image), so that GL's rows never step past the image's.
  PixelRows(const XIImage* image, std::int32_t skipPixels, std::int32_t skipRows);

  std::int32_t alignment, rowLength, imageHeight, skipPixels, skipRows;

 protected:
  // The five values in field order.
  void RetrieveFrom(const unsigned (&names)[5]);
  void ApplyTo(const unsigned (&names)[5]) const;
};

// GL_PACK_ALIGNMENT, _ROW_LENGTH, _IMAGE_HEIGHT, _SKIP_PIXELS, _SKIP_ROWS.
class KRV_GL_EXPORT PixelPack : public PixelRows {
 public:
  using PixelRows::PixelRows;
  void Retrieve() { RetrieveFrom(kNames); }
  void Apply() const { ApplyTo(kNames); }

  static constexpr unsigned kNames[5] = {GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_IMAGE_HEIGHT,
                                         GL_PACK_SKIP_PIXELS, GL_PACK_SKIP_ROWS};
};

// The same for GL_UNPACK_*.
class KRV_GL_EXPORT PixelUnpack : public PixelRows {
 public:
  using PixelRows::PixelRows;
  void Retrieve() { RetrieveFrom(kNames); }
  void Apply() const { ApplyTo(kNames); }

  static constexpr unsigned kNames[5] = {GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_IMAGE_HEIGHT,
                                         GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS};
};

// GL_UNPACK_ALIGNMENT, _ROW_LENGTH, _SKIP_PIXELS, _SKIP_ROWS.
class KRV_GL_EXPORT PixelStore {
 public:
  PixelStore(std::int32_t alignment, std::int32_t rowLength, std::int32_t skipPixels, std::int32_t skipRows)
      : alignment(alignment), rowLength(rowLength), skipPixels(skipPixels), skipRows(skipRows) {}

  void Retrieve();
  void Apply() const;

  std::int32_t alignment, rowLength, skipPixels, skipRows;
};

// The scale and bias of the four channels, composed with the current ones at construction:
// scale = given x current, bias = given scale x current bias + given bias.
class KRV_GL_EXPORT PixelTransfer {
 public:
  PixelTransfer(float redScale, float redBias, float greenScale, float greenBias, float blueScale, float blueBias,
                float alphaScale, float alphaBias);

  void Retrieve();
  void Apply() const;

  float redScale, redBias, greenScale, greenBias, blueScale, blueBias, alphaScale, alphaBias;
};

// Whether moving the image with the GL format and type needs a conversion shader: its
// channel order, type or white level differ from what the pair means.
KRV_GL_EXPORT bool NeedToConvert(const XIImage* image, unsigned format, unsigned type);

}  // namespace OGL_KRV6_AE
