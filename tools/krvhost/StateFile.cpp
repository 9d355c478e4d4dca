/*
 * Packs a filter's flat sequence data behind a one-line text header, and unpacks it only when the
 * header is well formed and names the expected filter.
 */
#include "tools/krvhost/StateFile.h"

#include <charconv>

namespace krvhost {

namespace {

constexpr std::string_view kMagic = "KRVHOST-STATE 1 ";
// Flat sequence data larger than this is not something the suite writes.
constexpr std::size_t kLargestFlat = std::size_t(1) << 30;

} // namespace

std::string FormatStateFile(int32_t filterId, const std::vector<char>& flat)
{
    return std::string(kMagic) + std::to_string(filterId) + "\n" + std::string(flat.begin(), flat.end());
}

bool ParseStateFile(std::string_view bytes, int32_t filterId, std::vector<char>* flat, std::string* error)
{
    const std::size_t newline = bytes.find('\n');
    // The magic's 16 characters and at most ten digits put the newline at 26 or before, so the
    // limit of 32 rejects one found far into binary data.
    if (bytes.substr(0, kMagic.size()) != kMagic || newline == std::string_view::npos || newline > 32) {
        *error = "not a krvhost state file";
        return false;
    }
    // The magic matched and holds no newline, so newline is at least 16 and the subtraction cannot
    // wrap.
    const std::string_view number = bytes.substr(kMagic.size(), newline - kMagic.size());
    int32_t id = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), id);
    // The number must fill the field: "12x" stops early and is refused.
    if (ec != std::errc() || end != number.data() + number.size() || id <= 0) {
        *error = "a damaged state file header";
        return false;
    }
    if (id != filterId) {
        *error = "the state of another filter (" + std::to_string(id) + ")";
        return false;
    }
    const std::string_view data = bytes.substr(newline + 1);
    if (data.size() > kLargestFlat) {
        *error = "a state file too large";
        return false;
    }
    flat->assign(data.begin(), data.end());
    return true;
}

} // namespace krvhost
