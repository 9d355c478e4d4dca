#include "ImageFiles.h"

#include <OpenImageIO/imageio.h>

namespace krvhost_test {

TestImage ReadTestImage(const std::string& path)
{
    TestImage image;
    OIIO::ImageSpec config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(path, &config);
    if (!in) return image;
    const OIIO::ImageSpec& imageSpec = in->spec();
    image.mWidth = imageSpec.width;
    image.mHeight = imageSpec.height;
    image.mChannels = imageSpec.nchannels;
    image.mType = imageSpec.format;
    image.mPixels.resize(size_t(imageSpec.width) * size_t(imageSpec.height) * size_t(imageSpec.nchannels));
    if (!in->read_image(0, 0, 0, imageSpec.nchannels, OIIO::TypeDesc::FLOAT, image.mPixels.data())) {
        image = {};
    }
    return image;
}

ImagePlacement ReadImagePlacement(const std::string& path)
{
    ImagePlacement place;
    auto in = OIIO::ImageInput::open(path);
    if (!in) return place;
    const OIIO::ImageSpec& imageSpec = in->spec();
    place.mRead = true;
    place.mX = imageSpec.x;
    place.mY = imageSpec.y;
    place.mWidth = imageSpec.width;
    place.mHeight = imageSpec.height;
    place.mFullX = imageSpec.full_x;
    place.mFullY = imageSpec.full_y;
    place.mFullWidth = imageSpec.full_width;
    place.mFullHeight = imageSpec.full_height;
    place.mDescription = imageSpec.get_string_attribute("ImageDescription");
    return place;
}

bool WriteTestImage(const std::string& path, int width, int height, int channels, OIIO::TypeDesc type,
                    const std::vector<float>& samples)
{
    auto out = OIIO::ImageOutput::create(path);
    if (!out) return false;
    OIIO::ImageSpec imageSpec(width, height, channels, type);
    if (channels == 4) {
        imageSpec.alpha_channel = 3;
        imageSpec.attribute("oiio:UnassociatedAlpha", 1);
    }
    return out->open(path, imageSpec) && out->write_image(OIIO::TypeDesc::FLOAT, samples.data()) && out->close();
}

std::vector<float> RampPicture(int width, int height, int seed)
{
    std::vector<float> samples(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* p = &samples[(size_t(y) * size_t(width) + size_t(x)) * 4];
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
