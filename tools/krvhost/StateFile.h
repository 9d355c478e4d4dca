// The state file of --save-state and --load-state: a header line naming the filter identifier
// and a version, then the filter's flat sequence data as the module gave it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace krvhost {

std::string FormatStateFile(int32_t filterId, const std::vector<char>& flat);
// The flat data for filterId; false with the reason for another file or another filter.
bool ParseStateFile(std::string_view bytes, int32_t filterId, std::vector<char>* flat, std::string* error);

} // namespace krvhost
