#pragma once

#include "pixelops/blur/ConvolutionEngines.h"

// The services with the two image-apply steps of the convolution blurs filled, both through
// PixMapApply (the engine makers left as they are).
ConvolutionServices WithConvolutionApply(ConvolutionServices services);
