// The cross-fade of the effect dissolves' Normal mode in rows on the job queue: the source
// with its alpha scaled, alone or laid straight over the reveal, in one pass and without the
// scratch image the composite behind would make. The pixels are those of CopyAndScaleAlpha
// followed by CompositePixMapsBehind at opacity 256.
#pragma once

class Host;
class PixWorld;

namespace effectdissolve {

// target = source with every alpha times percent / 100 (from 100 % on the source itself).
void FadeSource(Host* host, const PixWorld& source, const PixWorld& target, float percent);
// target = the faded source over reveal. All three of one size; otherwise nothing is written
// and false is answered.
bool FadeSourceOverReveal(Host* host, const PixWorld& source, const PixWorld& reveal, const PixWorld& target,
                          float percent);

}  // namespace effectdissolve
