// How far a mistyped name is from a known one, for the closest names an unknown one suggests.
#pragma once

#include <cstddef>
#include <string_view>

namespace krvhost {

// Levenshtein distance: insertions, deletions and substitutions, each counting one.
std::size_t EditDistance(std::string_view a, std::string_view b);

} // namespace krvhost
