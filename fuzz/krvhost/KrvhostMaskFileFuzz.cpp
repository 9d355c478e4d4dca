// The text of a --mask @FILE: its mask lines are numbered in the file's order, hold no comment,
// and each parses as a --mask or names a column inside its line.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tools/krvhost/MaskGrammar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    const auto check = [](bool condition) {
        if (!condition) __builtin_trap();
    };
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::size_t previous = 0;
    for (const krvhost::MaskLine& line : krvhost::ReadMaskLines(in)) {
        check(line.number > previous && line.text.find('#') == std::string::npos && !line.text.empty());
        previous = line.number;
        testhost::MaskShape shape;
        std::string error;
        std::size_t column = 0;
        if (!krvhost::ParseMask(line.text, &shape, &error, &column)) {
            check(!error.empty() && column <= line.text.size());
        } else {
            check(column == 0 && !shape.mVertices.empty());
        }
    }
    return 0;
}
