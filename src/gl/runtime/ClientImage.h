#pragma once

// The one place the toolkit reaches the suite's image interface, which client images
// implement; the interface is a header of plain declarations.
#include "image/XIImage.h"
