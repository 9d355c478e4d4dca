// Compiles what follows, up to the matching platform/cpu/Avx2End.h, for AVX2 without FMA: the
// kernels there are chosen only after CpuHasAvx2(). Included in pairs, so it has no include guard.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
