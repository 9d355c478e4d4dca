// A state file whose sequence data is an older project's 1044-byte curve record, for the
// filters that read one.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace krvhost_test {

// 4 bytes, the 257 floats of a falling ramp from 0.9 to 0.1, 12 bytes, in either byte order.
inline std::string LegacyRecord(bool bigEndian)
{
    std::string bytes(1044, '\xAB');
    std::memset(bytes.data(), 0, 4);
    for (int i = 0; i <= 256; ++i) {
        uint32_t word = std::bit_cast<uint32_t>(float(0.9 - 0.8 * double(i) / 256.0));
        if (bigEndian) word = __builtin_bswap32(word);
        std::memcpy(bytes.data() + 4 + 4 * i, &word, 4);
    }
    return bytes;
}

// The state file of filter `id` holding the record.
inline std::string LegacyState(int id, bool bigEndian)
{
    return "KRVHOST-STATE 1 " + std::to_string(id) + "\n" + LegacyRecord(bigEndian);
}

} // namespace krvhost_test
