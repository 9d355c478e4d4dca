#pragma once

#include <memory>

#include "pixelops/blur/ConvolutionEngines.h"

// The convolution engines the blurs render through: stepped passes over an area. A plain
// kernel with more levels than a stepped convolution takes renders through the same kernel
// quantised to that many levels, so a blur of any radius renders.
std::unique_ptr<ConvolutionEngine> MakeSteppedEngine(Host* host, const PixWorld& source,
                                                     const SteppedEngineSetup& setup);
// A pass over the whole source with no limit on the kernel's levels.
std::unique_ptr<ConvolutionEngine> MakeOneDEngine(Host* host, const PixWorld& source, const ConvolutionKernel& kernel,
                                                  bool vertical);

// The services with both engine makers and the image-apply steps filled.
ConvolutionServices WithConvolutionEngines(ConvolutionServices services);
// Fills the engine makers of GetConvolutionServices().
void InstallConvolutionEngines();
