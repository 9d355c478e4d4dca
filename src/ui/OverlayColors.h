// The named colours every composition-window widget draws with (alpha, red, green, blue), and
// the point markers the overlays and the tracker share. One definition serves all units.
#pragma once

#include "platform/pixels/PixelTypes.h"
#include "pixelops/blend/PixelTables.h"
#include "platform/math/Geometry.h"

inline constexpr Pix32 kOverlayColorNorm{{255, 230, 32, 0}};
inline constexpr Pix32 kOverlayColorSelect{{255, 64, 230, 0}};
inline constexpr Pix32 kOverlayColorSuperBlack{{255, 0, 0, 0}};
inline constexpr Pix32 kOverlayColorRed{{255, 230, 32, 32}};
inline constexpr Pix32 kOverlayColorGreen{{255, 32, 192, 32}};
inline constexpr Pix32 kOverlayColorBlue{{255, 32, 32, 230}};
inline constexpr Pix32 kOverlayColorYellow{{255, 230, 230, 32}};
inline constexpr Pix32 kOverlayColorMagenta{{255, 230, 32, 230}};
inline constexpr Pix32 kOverlayColorCyan{{255, 32, 230, 230}};
inline constexpr Pix32 kOverlayColorWhite{{255, 230, 230, 230}};
inline constexpr Pix32 kOverlayColorPalerBlue{{255, 96, 96, 230}};
inline constexpr Pix32 kTrackerTarget1{{255, 16, 64, 235}};
inline constexpr Pix32 kTrackerTarget1Alt{{255, 0, 64, 215}};
inline constexpr Pix32 kTrackerSearch1{{255, 160, 160, 235}};
inline constexpr Pix32 kTrackerSearch1Alt{{255, 140, 140, 215}};
inline constexpr Pix32 kTrackerTarget2{{255, 235, 32, 235}};
inline constexpr Pix32 kTrackerTarget2Alt{{255, 215, 64, 215}};
inline constexpr Pix32 kTrackerSearch2{{255, 235, 160, 235}};
inline constexpr Pix32 kTrackerSearch2Alt{{255, 215, 140, 215}};
inline constexpr Pix32 kTrackerTarget3{{255, 235, 32, 0}};
inline constexpr Pix32 kTrackerTarget3Alt{{255, 215, 64, 0}};
inline constexpr Pix32 kTrackerSearch3{{255, 235, 160, 160}};
inline constexpr Pix32 kTrackerSearch3Alt{{255, 215, 140, 140}};
inline constexpr Pix32 kTrackerTarget4{{255, 222, 202, 16}};
inline constexpr Pix32 kTrackerTarget4Alt{{255, 202, 182, 36}};
inline constexpr Pix32 kTrackerSearch4{{255, 222, 222, 180}};
inline constexpr Pix32 kTrackerSearch4Alt{{255, 202, 215, 140}};

// kZerozero and kUninitializedPoint (pixelops/blend/PixelTables.h) as the overlays' points,
// vertical first; both coordinates are equal, so the order does not change their values.
inline constexpr Vector2 kZerozeroVector{kZerozero.v, kZerozero.h};
inline constexpr Vector2 kUninitializedVector{kUninitializedPoint.v, kUninitializedPoint.h};
