#pragma once

#include "image/PixelTraits.h"

// The pixel type of this build. Exactly one of KRV_BUILD_FLOAT, KRV_BUILD_8BIT and
// KRV_BUILD_16BIT is defined for depth-dependent code; depth-independent code must not
// include this header.
#if defined(KRV_BUILD_FLOAT) + defined(KRV_BUILD_8BIT) + defined(KRV_BUILD_16BIT) != 1
#error "exactly one pixel depth must be selected for depth-dependent code"
#endif

#if defined(KRV_BUILD_FLOAT)
using Pix = PixFloat;
#elif defined(KRV_BUILD_8BIT)
using Pix = Pix32;
#else
using Pix = Pix64;
#endif

using BuildTraits = PixelTraits<Pix>;
inline constexpr long kBuildWhiteLevel = BuildTraits::kWhiteLevel;
inline constexpr long kBuildBitsPerPixel = BuildTraits::kBitsPerPixel;
