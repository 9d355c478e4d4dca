// Glue strokes painted along the layer's masks for the filters that build on them: the
// stroke setup of the frame from the mask-path provider's positions, then the glue renderer
// into the destination, seen through the source. Only "KRV Vuzo Zez" keeps the strokes' own
// light and reflection; for every other filter the strokes cut the source out.
#pragma once

#include <cstdint>

class AEMaskPositionProvider;
class BaseKeyFrame;
class ChannelProcessMap;
class FilterShell;
class PixWorld;

namespace GlueGunFilterNS {

// `strokes` is the provider's stroke count (above 0). The chooser's map may be null;
// `clipHeight` clips the blobs by it. Answers the setup's nonzero code with nothing painted,
// else 0; the record's buffers are freed on every path.
int PaintMaskStrokes(FilterShell& shell, BaseKeyFrame& keyFrame, AEMaskPositionProvider& provider, int32_t strokes,
                     const PixWorld& source, const PixWorld& dest, ChannelProcessMap* chooserMap, bool clipHeight);

}  // namespace GlueGunFilterNS
