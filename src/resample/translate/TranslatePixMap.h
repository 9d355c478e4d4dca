#pragma once

class Host;
class PixWorld;

// Moves the whole source by a fraction of a pixel into dest (dh to the right, dv down),
// resampled like any other polygon mapping; the rest of dest becomes transparent black.
void TranslatePixMap(const PixWorld& source, const PixWorld& dest, float dh, float dv, Host* host);
