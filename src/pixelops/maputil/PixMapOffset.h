#pragma once

#include "image/PixWorld.h"
#include "platform/math/Geometry.h"

// Operations at an integer offset (horizontal, vertical): destination pixel (x, y) meets
// pixel (x - h, y - v) of the other world.

// dst alpha × the mask's alpha where the mask has that pixel, else alpha 0; colour untouched.
void MaskOffsetPixMap(const PixWorld& mask, const PixWorld& dst, LongPoint offset);
// dst = the shifted src where src has that pixel, else transparent black.
void CopyOffsetPixMap(const PixWorld& src, const PixWorld& dst, LongPoint offset);
