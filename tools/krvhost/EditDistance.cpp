/*
 * Computes the distance with a single row of the dynamic-programming table, so memory grows with
 * the length of b alone.
 */
#include "tools/krvhost/EditDistance.h"

#include <algorithm>
#include <vector>

namespace krvhost {

std::size_t EditDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The previous row's value at j - 1, which row[j - 1] no longer holds once overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace krvhost
