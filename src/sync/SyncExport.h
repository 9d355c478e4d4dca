#pragma once
// The shared library exports its synchronisation classes and flag; each module compiles its
// own hidden copy of the lock classes, so nothing here is exported from a module.
#if defined(KRV_BUILDING_COMMON_LIB)
#define KRV_SYNC_EXPORT __attribute__((visibility("default")))
#else
#define KRV_SYNC_EXPORT
#endif
