/*
 * Reads and writes the pictures the tests compare, keeping colour and alpha independent of each
 * other. Samples pass through as floats whatever type the file stores, and RampPicture makes input
 * whose levels survive an 8-bit file exactly. Failures come back as an empty image, an unset mRead
 * or false, so callers have to check them.
 */
#include "ImageFiles.h"

#include <OpenImageIO/imageio.h>

#include "tools/krvhost/ImageHeader.h"

namespace krvhost_test {

TestImage ReadTestImage(const std::string& path)
{
    TestImage image;
    krvhost::ImageHeader config;
    // Without this hint OpenImageIO multiplies colour by alpha on reading, and colour under zero
    // alpha would be lost.
    config.attribute("oiio:UnassociatedAlpha", 1);
    const krvhost::OpenedImage opened = krvhost::OpenImageFile(path, config);
    if (!opened.input) return image;
    const krvhost::ImageHeader& header = opened.header;
    image.mWidth = header.width;
    image.mHeight = header.height;
    image.mChannels = header.nchannels;
    image.mType = header.format;
    image.mPixels.resize(size_t(header.width) * size_t(header.height) * size_t(header.nchannels));
    if (!opened.input->read_image(0, 0, 0, header.nchannels, OIIO::TypeDesc::FLOAT, image.mPixels.data())) {
        // Drops the size and type already filled in, so a failed read looks the same as a file
        // that did not open.
        image = {};
    }
    return image;
}

ImagePlacement ReadImagePlacement(const std::string& path)
{
    ImagePlacement place;
    const krvhost::OpenedImage opened = krvhost::OpenImageFile(path);
    if (!opened.input) return place;
    const krvhost::ImageHeader& header = opened.header;
    place.mRead = true;
    place.mX = header.x;
    place.mY = header.y;
    place.mWidth = header.width;
    place.mHeight = header.height;
    place.mFullX = header.full_x;
    place.mFullY = header.full_y;
    place.mFullWidth = header.full_width;
    place.mFullHeight = header.full_height;
    place.mDescription = header.get_string_attribute("ImageDescription");
    return place;
}

bool WriteTestImage(const std::string& path, int width, int height, int channels, OIIO::TypeDesc type,
                    const std::vector<float>& samples)
{
    // `samples` must hold width * height * channels floats; nothing here checks its length.
    auto out = OIIO::ImageOutput::create(path);
    if (!out) return false;
    krvhost::ImageHeader header(width, height, channels, type);
    if (channels == 4) {
        header.alpha_channel = 3;
        header.attribute("oiio:UnassociatedAlpha", 1);
    }
    // Closing counts towards success too, since a file may be completed only then.
    return out->open(path, header) && out->write_image(OIIO::TypeDesc::FLOAT, samples.data()) && out->close();
}

std::vector<float> RampPicture(int width, int height, int seed)
{
    std::vector<float> samples(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* p = &samples[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // Each sample is a whole level over 255. With seed 3, pixel (10, 2) has red 70 + 39 =
            // 109, green 22 + 15 = 37, blue 15 and, as 10 % 3 is 1, alpha 74.
            p[0] = float((x * 7 + seed * 13) % 256) / 255.0f;
            p[1] = float((y * 11 + seed * 5) % 256) / 255.0f;
            p[2] = float((x + y + seed) % 256) / 255.0f;
            // Zero alpha (colour under it kept), partial alpha, opaque.
            p[3] = x % 3 == 0 ? 0.0f : x % 3 == 1 ? float((y * 37) % 256) / 255.0f : 1.0f;
        }
    }
    return samples;
}

} // namespace krvhost_test
