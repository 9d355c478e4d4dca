// The two previews of the filters that blur by a radius field: the field as an opaque grey
// ("View Gradient") and the source tinted toward red by it ("Mask Gradient"). w is the
// field's value 0 .. 1 at the pixel.
#pragma once

#include "image/BuildPixel.h"

// Opaque grey w; the integer builds' levels rounded.
Pix VariableBlurPreviewGrey(float w);
// Every channel, alpha included, moved toward opaque red by w / 2; the integer builds in 1024ths.
Pix VariableBlurPreviewTowardRed(const Pix& source, float w);
