/* Shared definitions of the host-interface headers: exact-width types, C/C++ linkage and a
   compile-time assertion usable from both languages. */
#ifndef AESDK_CONFIG_H
#define AESDK_CONFIG_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define AESDK_EXTERN_C_BEGIN extern "C" {
#define AESDK_EXTERN_C_END }
#define AESDK_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define AESDK_EXTERN_C_BEGIN
#define AESDK_EXTERN_C_END
#define AESDK_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* Four-character codes, first character in the most significant byte. */
#define AESDK_FOURCC(a, b, c, d)                                                              \
    ((uint32_t)(((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) |              \
                ((uint32_t)(uint8_t)(c) << 8) | (uint32_t)(uint8_t)(d)))

/* The records are shared by host and module compiled on the same LP64 little-endian target. */
AESDK_STATIC_ASSERT(sizeof(void*) == 8, "64-bit target expected");
AESDK_STATIC_ASSERT(sizeof(long) == 8, "LP64 target expected");

#endif
