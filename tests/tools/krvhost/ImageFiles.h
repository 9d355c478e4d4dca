// Image files for the tests, read and written with OpenImageIO directly.
#pragma once

#include <string>
#include <vector>

#include <OpenImageIO/typedesc.h>

namespace krvhost_test {

struct TestImage {
    int mWidth = 0;
    int mHeight = 0;
    int mChannels = 0;
    OIIO::TypeDesc mType;
    std::vector<float> mPixels; // as stored (unassociated where the format allows), 0...1
};

// Reads without premultiplying; empty on failure.
TestImage ReadTestImage(const std::string& path);
// Where a file's pixels sit: the stored window (origin and size), the display window, and the
// description entry; mRead is false when the file cannot be opened.
struct ImagePlacement {
    bool mRead = false;
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
    int mFullX = 0, mFullY = 0, mFullWidth = 0, mFullHeight = 0;
    std::string mDescription;
};
ImagePlacement ReadImagePlacement(const std::string& path);
// Writes samples (0...1) in type, alpha unassociated unless the format is OpenEXR.
bool WriteTestImage(const std::string& path, int width, int height, int channels, OIIO::TypeDesc type,
                    const std::vector<float>& samples);
// An RGBA picture with colour under zero alpha, partial alpha and ramps, 8-bit exact.
std::vector<float> RampPicture(int width, int height, int seed);

} // namespace krvhost_test
