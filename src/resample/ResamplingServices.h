#pragma once

// Installs what the render drivers use of the resampling subsystem: the area resampler over
// a renderer's source and the fixed-rectangle sampler state of filter line jobs. The module
// installs them when it loads; test programs call this themselves.
void InstallResamplingServices();
