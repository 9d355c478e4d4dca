// Compiles what follows, up to the matching platform/cpu/Avx512End.h, for AVX-512F with the
// multiplications and additions left unfused, so sums round as the baseline build rounds them:
// the kernels there are chosen only after CpuHasAvx512(). Included in pairs, so it has no
// include guard.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#pragma GCC optimize("fp-contract=off")
// GCC's 512-bit intrinsics start from undefined placeholders it then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
