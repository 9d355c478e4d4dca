// The position modes (regions) and their set-up are rendered by the region code of the
// chooser; until it is in, a position chooser keeps its map rows as they are (a new map
// stays 0) and mode 23 renders only through its spline lines.
#include "chooser/PixelChooser.h"

void PixelChooser::ConstructLocation() {}

void PixelChooser::MPRenderLineByLocation(uint32_t, MapCell*) {}
