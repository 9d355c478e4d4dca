/*
 * Instantiates the typed buffers and implements the pixel scans over them. MaxLuma, HasAlpha and
 * ConvertLumaToAlpha each hand a callback to ForEachPixel, which reaches the pixels through Row
 * and stops as soon as a callback answers true. The HasAlpha tests use that to end at the first
 * match, while the other two answer false to visit the whole image.
 */
#include "gl/runtime/PixelTypes.h"

#include <algorithm>

#include "gl/runtime/DebugWriters.h"

namespace OGL_KRV6_AE {

// The 24 buffer types of the toolkit, each with its (empty) debug writer.
#define KRV_GL_BUFFER(Family, C, S)                                                                        \
  template class KRV_GL_EXPORT Buffer<Family<C, S>>;                                                       \
  template <>                                                                                              \
  KRV_GL_EXPORT bool WriteChannelToFile<Family<C, S>>(const char*, const Buffer<Family<C, S>>&, Channel, long, \
                                                      long) {                                              \
    return false;                                                                                          \
  }
// Buffers of unsigned short with different full-scale values are distinct types although their
// memory layout is the same, so each needs its own instance.
#define KRV_GL_FOUR_CHANNEL_BUFFERS(Family)     \
  KRV_GL_BUFFER(Family, float, 1)               \
  KRV_GL_BUFFER(Family, unsigned short, 65535)  \
  KRV_GL_BUFFER(Family, unsigned short, 32768)  \
  KRV_GL_BUFFER(Family, unsigned short, 16384)  \
  KRV_GL_BUFFER(Family, unsigned char, 255)
#define KRV_GL_ONE_CHANNEL_BUFFERS(Family)      \
  KRV_GL_BUFFER(Family, float, 1)               \
  KRV_GL_BUFFER(Family, unsigned short, 65535)  \
  KRV_GL_BUFFER(Family, unsigned char, 255)

// Three families with five instances and three with three make the 24 types.
KRV_GL_FOUR_CHANNEL_BUFFERS(RGBAPixelType)
KRV_GL_FOUR_CHANNEL_BUFFERS(BGRAPixelType)
KRV_GL_FOUR_CHANNEL_BUFFERS(ARGBPixelType)
KRV_GL_ONE_CHANNEL_BUFFERS(LumaPixelType)
KRV_GL_ONE_CHANNEL_BUFFERS(AlphaPixelType)
KRV_GL_ONE_CHANNEL_BUFFERS(DepthPixelType)

#undef KRV_GL_ONE_CHANNEL_BUFFERS
#undef KRV_GL_FOUR_CHANNEL_BUFFERS
#undef KRV_GL_BUFFER

namespace {
// Calls f with each pixel's first component, row by row.
template <class BufferType, class F>
bool ForEachPixel(const BufferType* buffer, F f) {
  // A null buffer or one without pixels counts as no match, so MaxLuma stays at 0 and HasAlpha
  // answers false.
  if (buffer == nullptr || buffer->GetBaseAddress() == nullptr) return false;
  constexpr int n = BufferType::Pixel::kComponents;
  for (long y = 0; y < buffer->GetHeight(); ++y) {
    // Row steps by the row bytes, so padding at the end of a row is never visited. Within the row
    // the offset counts components, not bytes: pixel 2 of a four-channel buffer starts at
    // component 8.
    auto* row = buffer->Row(y);
    for (long x = 0; x < buffer->GetWidth(); ++x)
      if (f(row + x * n)) return true;
  }
  return false;
}
}  // namespace

float MaxLuma(const RGBAFloatBuffer* buffer) {
  float best = 0.0f;
  ForEachPixel(buffer, [&](const float* p) {
    // A pixel of red 1, green 0.5 and blue 0 gives 0.3 + 0.295 = 0.595. A negative sum never
    // replaces the starting 0.
    best = std::max(best, 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]);
    return false;
  });
  return best;
}

template <>
KRV_GL_EXPORT bool HasAlpha(const Buffer<BGRAPixelType<unsigned char, 255>>* buffer) {
  // Alpha is the fourth byte in this order, so a single 254 there ends the scan with true.
  return ForEachPixel(buffer, [](const unsigned char* p) { return p[3] != 255; });
}
template <>
KRV_GL_EXPORT bool HasAlpha(const Buffer<ARGBPixelType<unsigned char, 255>>* buffer) {
  // Alpha comes first in this order.
  return ForEachPixel(buffer, [](const unsigned char* p) { return p[0] != 255; });
}
template <>
KRV_GL_EXPORT bool HasAlpha(const Buffer<AlphaPixelType<float, 1>>* buffer) {
  // Float pixels can hold values above 1, and those count as opaque.
  return ForEachPixel(buffer, [](const float* p) { return p[0] < 1.0f; });
}
template <>
KRV_GL_EXPORT bool HasAlpha(const RGBAFloatBuffer* buffer) {
  return ForEachPixel(buffer, [](const float* p) { return p[3] < 1.0f; });
}

template <>
KRV_GL_EXPORT bool ConvertLumaToAlpha(Buffer<BGRAPixelType<float, 1>>* buffer) {
  ForEachPixel(static_cast<const Buffer<BGRAPixelType<float, 1>>*>(buffer), [](const float* p) {
    // Row gives writable pixels even from a const buffer, so the cast only undoes the const of the
    // callback's parameter.
    float* q = const_cast<float*>(p);
    q[0] = q[1] = q[2] = q[3] = 1.0f;
    return false;
  });
  return false;
}

}  // namespace OGL_KRV6_AE
