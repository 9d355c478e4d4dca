#include "gl/texture/HalfFloatRead.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "gl/draw/Formats.h"
#include "gl/runtime/ClientImage.h"
#include "gl/state/GLQuery.h"
#include "gl/texture/PixelStorage.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace OGL_KRV6_AE {

namespace {

float WidenOne(std::uint16_t h) {
  const std::uint32_t sign = std::uint32_t(h & 0x8000u) << 16;
  std::uint32_t exponent = (h >> 10) & 0x1fu;
  std::uint32_t mantissa = h & 0x3ffu;
  std::uint32_t bits;
  if (exponent == 0x1f) {
    bits = sign | 0x7f800000u | (mantissa << 13);
  } else if (exponent != 0) {
    bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
  } else if (mantissa == 0) {
    bits = sign;
  } else {
    // A denormal: normalise the mantissa.
    exponent = 113;
    while ((mantissa & 0x400u) == 0) {
      mantissa <<= 1;
      --exponent;
    }
    bits = sign | (exponent << 23) | ((mantissa & 0x3ffu) << 13);
  }
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void WidenScalar(const std::uint16_t* from, float* to, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) to[i] = WidenOne(from[i]);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx,f16c"))) void WidenF16c(const std::uint16_t* from, float* to, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm256_storeu_ps(to + i, _mm256_cvtph_ps(h));
  }
  WidenScalar(from + i, to + i, n - i);
}

// n a multiple of 8, chunks from the last one down to the first.
__attribute__((target("avx,f16c"))) void WidenF16cBackwards(const std::uint16_t* from, float* to, std::size_t n) {
  for (std::size_t i = n; i >= 8;) {
    i -= 8;
    const __m256 f = _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    _mm256_storeu_ps(to + i, f);
  }
}

// Read from CPUID: not every compiler's __builtin_cpu_supports knows "f16c".
bool HasF16c() {
  static const bool has = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
    return (ecx & bit_F16C) != 0 && __builtin_cpu_supports("avx");
  }();
  return has;
}
#endif

// Whether glReadPixels would pass the colour through unchanged.
bool IdentityTransfer() {
  const GLenum scales[] = {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE};
  const GLenum biases[] = {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS};
  auto value = [](GLenum name) {
    GLfloat v = 0;
    glGetFloatv(name, &v);
    return v;
  };
  for (GLenum name : scales)
    if (value(name) != 1.0f) return false;
  for (GLenum name : biases)
    if (value(name) != 0.0f) return false;
  return glquery::GetInt(GL_MAP_COLOR) == 0;
}

// Pixels below which one thread widens the whole read.
constexpr std::size_t kPixelsPerThread = 256 * 1024;
constexpr unsigned kMaxThreads = 8;

}  // namespace

bool HasHalfFloatInstructions() {
#if defined(__x86_64__) || defined(__i386__)
  return HasF16c();
#else
  return false;
#endif
}

void ForRowBands(std::size_t rows, std::size_t pixels, const std::function<void(std::size_t, std::size_t)>& work) {
  const std::size_t byPixels = pixels / kPixelsPerThread;
  const unsigned threads = unsigned(std::clamp<std::size_t>(
      std::min<std::size_t>(byPixels, std::max(1u, std::thread::hardware_concurrency())), 1, kMaxThreads));
  if (threads <= 1 || rows < threads) {
    work(0, rows);
    return;
  }
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  const std::size_t band = (rows + threads - 1) / threads;
  for (unsigned t = 1; t < threads; ++t) {
    const std::size_t first = std::min(rows, t * band), last = std::min(rows, first + band);
    try {
      helpers.emplace_back(work, first, last);
    } catch (const std::system_error&) {
      work(first, last);  // no thread to be had: this one does the band
    }
  }
  work(0, std::min(rows, band));
  for (std::thread& helper : helpers) helper.join();
}

void WidenHalfFloatsInPlace(const std::uint16_t* from, float* to, std::size_t n) {
  // Backwards: the floats of element i cover the halves of elements 2i and 2i + 1, already
  // widened by then; each chunk is loaded whole before it is stored.
  std::size_t i = n;
#if defined(__x86_64__) || defined(__i386__)
  if (HasF16c()) {
    const std::size_t tail = n % 8;
    for (std::size_t k = tail; k-- > 0;) to[n - tail + k] = WidenOne(from[n - tail + k]);
    i = n - tail;
    WidenF16cBackwards(from, to, i);
    return;
  }
#endif
  while (i-- > 0) to[i] = WidenOne(from[i]);
}

void WidenHalfFloats(const std::uint16_t* from, float* to, std::size_t n) {
#if defined(__x86_64__) || defined(__i386__)
  if (HasF16c()) return WidenF16c(from, to, n);
#endif
  WidenScalar(from, to, n);
}

bool ReadHalfFloatPixels(const XIImage* image, const Region& region, std::int32_t x, std::int32_t y) {
  if (!IsValid(image) || image->GetBaseAddress() == nullptr || !region.valid) return true;
  if (!IdentityTransfer()) return false;
  const PixelRows rows(image, region.x, region.y);
  const std::size_t w = region.width, h = region.height, halves = w * 4;
  const std::size_t stride = std::size_t(rows.rowLength) * 4 * sizeof(float);
  if (rows.rowLength <= 0 || std::size_t(rows.rowLength) < std::size_t(region.x) + w) return false;

  // Each row's half floats land in the first half of the row's own float pixels (a half-float
  // pixel is half as wide, so the doubled row length keeps the rows in place) and are widened
  // there, from the row's end backwards: no staging memory.
  PixelPack saved(4, 0, 0, 0, 0);
  saved.Retrieve();
  PixelPack(4, rows.rowLength * 2, 0, region.x * 2, region.y).Apply();
  glReadPixels(x, y, GLsizei(w), GLsizei(h), GL_RGBA, GL_HALF_FLOAT_ARB, image->GetBaseAddress());
  saved.Apply();

  auto* base = static_cast<unsigned char*>(image->GetBaseAddress()) + std::size_t(region.y) * stride +
               std::size_t(region.x) * 4 * sizeof(float);
  auto widenRows = [&](std::size_t first, std::size_t last) {
    for (std::size_t r = first; r < last; ++r) {
      unsigned char* row = base + r * stride;
      WidenHalfFloatsInPlace(reinterpret_cast<const std::uint16_t*>(row), reinterpret_cast<float*>(row), halves);
    }
  };
  ForRowBands(h, w * h, widenRows);
  return true;
}

}  // namespace OGL_KRV6_AE
