#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Writing finished rows of large images past the cache: a destination that is only written
// then costs no read of its old contents, which is a third of a blend's memory traffic.
namespace RowStreaming {

// Destinations at least this large are streamed; smaller ones stay in the cache for the
// next pass.
inline constexpr size_t kStreamingBytes = size_t(8) << 20;

// Copies bytes from src to dst (not overlapping), streaming the 16-byte aligned middle.
inline void Store(void* dst, const void* src, size_t bytes, bool stream) {
#if defined(__SSE2__)
  if (stream) {
    auto* d = static_cast<uint8_t*>(dst);
    auto* s = static_cast<const uint8_t*>(src);
    const size_t head = std::min(bytes, size_t((16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15));
    std::memcpy(d, s, head);
    d += head;
    s += head;
    bytes -= head;
    for (; bytes >= 16; bytes -= 16, d += 16, s += 16)
      _mm_stream_si128(reinterpret_cast<__m128i*>(d), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    std::memcpy(d, s, bytes);
    return;
  }
#endif
  (void)stream;
  std::memcpy(dst, src, bytes);
}

// Orders the streamed stores before whatever the thread does next.
inline void Fence() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

}  // namespace RowStreaming
