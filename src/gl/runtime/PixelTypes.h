#pragma once

#include <cstdint>

#include "gl/GLExport.h"
#include "gl/runtime/OpaqueBuffer.h"

namespace OGL_KRV6_AE {

// Pixel types: channel order, component type and full-scale value. Each gives the colour
// space, bit depth (components x component bits) and white level a Buffer of it starts with.
namespace pixeltype {
constexpr unsigned long Code(char a, char b, char c, char d) {
  return (static_cast<unsigned long>(static_cast<unsigned char>(a)) << 24) |
         (static_cast<unsigned long>(static_cast<unsigned char>(b)) << 16) |
         (static_cast<unsigned long>(static_cast<unsigned char>(c)) << 8) |
         static_cast<unsigned long>(static_cast<unsigned char>(d));
}
template <class C, long S, int N, unsigned long Space>
struct Base {
  using Component = C;
  static constexpr long kFullScale = S;
  static constexpr int kComponents = N;
  static constexpr unsigned long kColorSpace = Space;
  static constexpr long kBitDepth = long(N * 8 * sizeof(C));
};
}  // namespace pixeltype

template <class C, long S>
struct RGBAPixelType : pixeltype::Base<C, S, 4, pixeltype::Code('R', 'G', 'B', 'A')> {};
template <class C, long S>
struct BGRAPixelType : pixeltype::Base<C, S, 4, pixeltype::Code('B', 'G', 'R', 'A')> {};
template <class C, long S>
struct ARGBPixelType : pixeltype::Base<C, S, 4, pixeltype::Code('A', 'R', 'G', 'B')> {};
template <class C, long S>
struct LumaPixelType : pixeltype::Base<C, S, 1, 0x1909 /* GL_LUMINANCE */> {};
template <class C, long S>
struct AlphaPixelType : pixeltype::Base<C, S, 1, 0x1906 /* GL_ALPHA */> {};
template <class C, long S>
struct DepthPixelType : pixeltype::Base<C, S, 1, 0x1902 /* GL_DEPTH_COMPONENT */> {};

// An OpaqueBuffer of a pixel type.
template <class PixelType>
class Buffer : public OpaqueBuffer {
 public:
  using Pixel = PixelType;

  Buffer() {
    SetFormat(PixelType::kColorSpace, PixelType::kBitDepth, PixelType::kFullScale);
    Resize(0, 0, nullptr, 0);
  }
  // A view of the image: its format and its pixels at its row bytes; nothing allocated.
  explicit Buffer(const XIImage* image) {
    if (image == nullptr) {
      SetFormat(PixelType::kColorSpace, PixelType::kBitDepth, PixelType::kFullScale);
      Resize(0, 0, nullptr, 0);
      return;
    }
    SetFormat(static_cast<unsigned long>(image->GetColorSpace()), image->GetBitDepth(), image->GetWhiteLevel());
    Resize(image->GetWidth(), image->GetHeight(), image->GetBaseAddress(), image->GetRowBytes());
  }

  // Row y from the bottom.
  typename PixelType::Component* Row(long y) const {
    return reinterpret_cast<typename PixelType::Component*>(static_cast<char*>(GetBaseAddress()) + y * GetRowBytes());
  }
};

using RGBAFloatBuffer = Buffer<RGBAPixelType<float, 1>>;
using LumaFloatBuffer = Buffer<LumaPixelType<float, 1>>;

// The largest 0.3 R + 0.59 G + 0.11 B of the pixels, at least 0; 0 for a null buffer.
KRV_GL_EXPORT float MaxLuma(const RGBAFloatBuffer* buffer);

// Whether a pixel's alpha is below full scale; false for a null buffer. Instances: 8-bit
// BGRA and ARGB, float alpha and float RGBA.
template <class BufferType>
bool HasAlpha(const BufferType* buffer);
template <>
KRV_GL_EXPORT bool HasAlpha(const Buffer<BGRAPixelType<unsigned char, 255>>* buffer);
template <>
KRV_GL_EXPORT bool HasAlpha(const Buffer<ARGBPixelType<unsigned char, 255>>* buffer);
template <>
KRV_GL_EXPORT bool HasAlpha(const Buffer<AlphaPixelType<float, 1>>* buffer);
template <>
KRV_GL_EXPORT bool HasAlpha(const RGBAFloatBuffer* buffer);

// Sets every component of every pixel to 1 and answers false. Instance: float BGRA.
template <class BufferType>
bool ConvertLumaToAlpha(BufferType* buffer);
template <>
KRV_GL_EXPORT bool ConvertLumaToAlpha(Buffer<BGRAPixelType<float, 1>>* buffer);

}  // namespace OGL_KRV6_AE
