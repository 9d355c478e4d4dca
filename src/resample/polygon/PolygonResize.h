#pragma once

class Host;
class PixWorld;
struct ResizeQuad;

// The image resize of the pixel-map utilities rendered through the polygon resampler: the
// source box mapped flat onto the destination box, with the resize's transparency mode.
void PolygonResize(Host* host, const PixWorld& src, const PixWorld& dst, const ResizeQuad& quad);
