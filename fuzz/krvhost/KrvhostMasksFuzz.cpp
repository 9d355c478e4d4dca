// The text of krvhost's --mask: a shape that parses holds one to the most vertices, finite and
// inside the 16.16 range with its tangents, and a text that does not parse says why.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/krvhost/MaskGrammar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    testhost::MaskShape shape;
    std::string error;
    const auto check = [](bool condition) {
        if (!condition) __builtin_trap();
    };
    if (!krvhost::ParseMask(text, &shape, &error)) {
        check(!error.empty() && shape.mVertices.empty());
        return 0;
    }
    check(!shape.mVertices.empty() && shape.mVertices.size() <= krvhost::kMostMaskVertices);
    for (const PF_PathVertex& v : shape.mVertices) {
        for (double c : {v.x, v.y, v.tan_in_x, v.tan_in_y, v.tan_out_x, v.tan_out_y}) {
            check(std::isfinite(c) && std::fabs(c) <= 32767.0);
        }
    }
    check(!krvhost::DescribeMask(shape).empty());
    return 0;
}
