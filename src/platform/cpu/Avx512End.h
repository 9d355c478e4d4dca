// Ends the region platform/cpu/Avx512Begin.h opened. Included in pairs, so it has no include guard.
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif
