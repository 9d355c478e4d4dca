#pragma once

// The one place the toolkit reaches the suite's blend-mode values: the enumeration header,
// plain values without any pixel code.
#include "pixelops/blend/PixelApplyMode.h"
