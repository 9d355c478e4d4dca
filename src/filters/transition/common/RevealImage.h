// The picture a two-layer transition dissolves into: the checked-out "Layer to
// Reveal", or a transparent image of the source's bounds when no layer holds an
// image.
#pragma once

#include "image/PixWorld.h"
#include "shell/layers/ShellLayer.h"

namespace transitionreveal {

// The layer's image, or blank sized to the source and cleared; a blank that
// cannot be allocated throws the memory error (-108 when the system names
// none).
const PixWorld &RevealOrBlank(const ShellLayer &layer, const PixWorld &source,
                              PixWorld &blank);

} // namespace transitionreveal
