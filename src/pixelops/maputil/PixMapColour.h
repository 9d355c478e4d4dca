#pragma once

#include "image/PixWorld.h"
#include "platform/math/Geometry.h"

// Colour operations over whole worlds, in place.

// Each pixel laid over the colour c ("over" with straight colour).
void CompositeOverSolidColor(const PixWorld& world, const Pix& c);
// Each pixel mixed toward c by amount (premultiplied); an amount within 0.001 of 0.5 counts
// as 0.
void MakeColoredMask(const PixWorld& world, const Pix& c, float amount);
// Each pixel mixed toward c by t (premultiplied), whatever t is: MakeColoredMask without its
// rule for 0.5.
void MixTowardColour(const PixWorld& world, const Pix& c, float t);
// A box outline two pixels thick around centre: in colour where the image differs from it by
// more than threshold (sum of the colour differences, 0 .. 765), else in the alternate colour.
// Its half height is size (size / 2 with half), its half width size / aspect.
void DrawContrasting2PixelBox(const PixWorld& world, ShortPoint centre, unsigned size, const Pix32& colour,
                              const Pix32& alternate, unsigned threshold, bool half, float aspect);
