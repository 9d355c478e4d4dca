#pragma once

// Installs what the render drivers use of the resampling subsystem (the area resampler over a
// renderer's source, the fixed-rectangle sampler state of filter line jobs) and the polygon
// resize of the pixel-map utilities. The module installs them when it loads; test programs
// call this themselves.
void InstallResamplingServices();
