#pragma once
// What the running processor offers beyond the build's baseline (x86-64-v2). Kernels compiled
// for wider instruction sets with target attributes ask here before they are chosen.

inline bool CpuHasAvx2() {
  static const bool sHas = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return sHas;
}

inline bool CpuHasAvx2Fma() {
  static const bool sHas = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
  }();
  return sHas;
}

inline bool CpuHasAvx512() {
  static const bool sHas = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
  }();
  return sHas;
}
