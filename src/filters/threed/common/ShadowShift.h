// The source's alpha moved by a fraction of a pixel straight into a process map, as the
// polygon resampler's area sample gives it for that translation (TranslatePixMap's alpha):
// the resampler's own mapper places every destination pixel's footprint, whose alpha is the
// coverage-weighted sum over the source pixels under it, in the sampler's order, over its
// area. Only the alpha is formed, as the shadow takes no colour from the source: a quarter of
// the resampler's work and no scratch image.
#pragma once

class ChannelProcessMap;
class Host;
class PixWorld;

namespace shadow {

// Whether ShiftAlphaIntoMap gives the resampler's alpha on this host: in the float build away
// from draft quality. The integer builds translate through the resampler's pixel displacers
// and draft through its nearest pixel, which this does not follow.
bool ShiftAlphaFollowsResampler(Host* host);

// Cell (y, x) of `map` becomes the alpha at (x, y) of `source` moved dh to the right and dv
// down, 0 where nothing of the source lands; rows spread over the host's workers.
void ShiftAlphaIntoMap(const PixWorld& source, ChannelProcessMap& map, float dh, float dv, Host* host);

}  // namespace shadow
