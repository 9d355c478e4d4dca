#pragma once

#include "image/PixWorld.h"

// Mixing a filter's result (dst) back toward its source: dst keeps the weight
// f = 1 - amount / 256, so amount 256 makes dst a copy of src and 0 changes nothing. The rows
// run in strips on the module's job queue.

// Mixes premultiplied, so a transparent side contributes no colour. Nothing changes when f
// lies outside 0 .. 1.
void MixPixMapsAlphaAware(const PixWorld& src, const PixWorld& dst, float amount);
// Mixes every channel straight; outside 0 .. 1 the alpha result is limited to 0 .. 1 and the
// colour is extrapolated.
void MixPixMapsNoComposite(const PixWorld& src, const PixWorld& dst, float amount);
void MixPixMapsNoComposite(const PixWorld& src, const PixWorld& dst, unsigned int amount);
