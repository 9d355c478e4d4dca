// --mask "closed|open x,y[:inX,inY:outX,outY] ...": a mask on the effect's layer, vertices in
// layer pixels, tangents relative to their vertex (a vertex without them has straight sides);
// --mask @FILE reads the same grammar from a file, one mask a line.
// The masks go onto the layer in the order given, numbered from 1: the number a path
// parameter takes.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "testhost/LayerMasks.h"

namespace krvhost {

struct ParsedArgs;

inline constexpr std::size_t kMostMaskVertices = 4096;
inline constexpr std::size_t kMostMasks = 256;

// The shape of one --mask text, tangents made absolute as the host keeps them; false with the
// reason in error for a malformed text, and the 1-based column of a bad vertex in `column`
// when given.
bool ParseMask(std::string_view text, testhost::MaskShape* shape, std::string* error, std::size_t* column = nullptr);

// One mask line of a mask file: its 1-based line number and its text, the comment cut off.
struct MaskLine {
    std::size_t number = 0;
    std::string text;
};
// The mask lines of a mask file (--mask @FILE): one mask a line, `#` to the end of the line a
// comment, blank lines skipped.
std::vector<MaskLine> ReadMaskLines(std::istream& in);

// Adds every --mask of args to the effect's layer, a --mask @FILE adding the masks of the file
// in their order; Failure (usage) for a malformed one, naming the file's line and the column,
// (input) for a file that cannot be read.
void AddMasks(const ParsedArgs& args, testhost::LayerMasks& masks);

// "closed, 4 vertices: 10,10 90,10 90,60 10,60" for a listing.
std::string DescribeMask(const testhost::MaskShape& shape);

} // namespace krvhost
