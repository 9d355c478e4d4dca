// The picture the edge filters' command-line tests render: an opaque rectangle 12 pixels in
// from the sides whose alpha ramps over 8 pixels, coloured by position, on transparency, as
// red, green, blue and alpha samples.
#pragma once

#include <algorithm>
#include <vector>

namespace krvhost_test {

inline std::vector<float> SoftEdgedRectangle(int width, int height)
{
    std::vector<float> samples;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int inside = std::min({x - 12, y - 12, width - 13 - x, height - 13 - y});
            samples.push_back(0.2f + 0.6f * float(x) / float(width));
            samples.push_back(0.9f - 0.7f * float(y) / float(height));
            samples.push_back(0.5f);
            samples.push_back(std::clamp(float(inside + 1) / 9.0f, 0.0f, 1.0f));
        }
    }
    return samples;
}

} // namespace krvhost_test
