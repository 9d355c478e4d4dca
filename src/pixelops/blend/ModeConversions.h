#pragma once

#include "pixelops/blend/PixelApplyMode.h"

// The blend-mode menus' own orders, translated into PixelApplyMode.

// The light menus: 0..22 mean the same as PixelApplyMode 0..22.
enum LightApplyMode : int {};
// The composite menus' 27 items, "Normal" .. "50 50 Mix".
enum CompositeApplyMode : int {};
// The layer-mode menu's 33 items, then 33 "Soft Dissolve" and 34 "Dancing Soft Dissolve".
enum KrvIceApplyMode : int {};

// 0..22 unchanged; anything else (negative values included) is Normal.
PixelApplyMode ConvertLightApplyMode(LightApplyMode mode);
// 21..26 become 29..34 (the boost modes and "50 50 Mix"); every other value is unchanged.
PixelApplyMode ConvertCompositeApplyMode(CompositeApplyMode mode);
// By the layer-mode table; 0 and values outside 1..34 are Normal.
PixelApplyMode ConvertKrvIceModeToPixelApplyMode(KrvIceApplyMode mode);
