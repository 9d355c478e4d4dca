// --mask "closed|open x,y[:inX,inY:outX,outY] ...": a mask on the effect's layer, vertices in
// layer pixels, tangents relative to their vertex (a vertex without them has straight sides).
// The masks go onto the layer in the order given, numbered from 1: the number a path
// parameter takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testhost/LayerMasks.h"

namespace krvhost {

struct ParsedArgs;

inline constexpr std::size_t kMostMaskVertices = 4096;
inline constexpr std::size_t kMostMasks = 256;

// The shape of one --mask text, tangents made absolute as the host keeps them; false with the
// reason in error for a malformed text.
bool ParseMask(std::string_view text, testhost::MaskShape* shape, std::string* error);

// Adds every --mask of args to the effect's layer; Failure (usage) for a malformed one.
void AddMasks(const ParsedArgs& args, testhost::LayerMasks& masks);

// "closed, 4 vertices: 10,10 90,10 90,60 10,60" for a listing.
std::string DescribeMask(const testhost::MaskShape& shape);

} // namespace krvhost
