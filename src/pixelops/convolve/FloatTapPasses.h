#pragma once

#include <optional>

#include "image/PixWorld.h"

class Host;
class SteppedConvolution;

// The float build's stepped passes as direct weighted sums in single precision: every output
// is the kernel's taps times the pixels under them, with the taps that fall outside the
// image dropped from the sum and the divisor, as the stepped form gives it up to rounding.
// Columns run down the image in tiles whose rows stay in the processor's cache, so the
// vertical pass reads contiguous rows and never transposes.
namespace FloatTapPasses {

// One pass of the convolution over its area (rows when !vertical); true when stopped.
bool RenderPass(Host* host, const SteppedConvolution& convolution, const PixWorld& source,
                const PixWorld& destination, bool vertical);

// The horizontal pass, then the vertical one over its output, from source into destination
// with no intermediate image: each tile keeps the horizontal results of the rows its
// vertical taps reach. Empty when the pair cannot run so (the two forms differ, the
// horizontal area does not cover what the vertical pass reads, or source and destination
// share pixels); otherwise true when stopped.
std::optional<bool> RenderPair(Host* host, const SteppedConvolution& horizontal, const SteppedConvolution& vertical,
                               const PixWorld& source, const PixWorld& destination);

}  // namespace FloatTapPasses
