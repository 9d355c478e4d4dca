#pragma once

#include "pixelops/blend/BlendSeams.h"

// The image apply's boost modes 29..33 rendered by the RGB mixer: the request's source as
// background, its layer (also the destination) laid over it in the mode with the mode's
// share at the request's opacity and otherwise neutral settings.
void RenderBoostThroughRGBMix(const BoostBlendRequest& request);
