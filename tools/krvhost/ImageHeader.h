// OpenImageIO's description of an image file (size, channels, sample type, attributes) under the
// name this program gives it, so readers and writers speak of an image's header.
#pragma once

#include <OpenImageIO/imageio.h>

#include <memory>
#include <string>

namespace krvhost {

using ImageHeader = OIIO::ImageSpec;

// An image file open for reading, with the header of its first subimage as opening read it.
struct OpenedImage {
    std::unique_ptr<OIIO::ImageInput> input;  // null where the file could not be opened
    ImageHeader header;
    std::string error;  // why it could not
};

// Opens the file at path for reading, with the reader hints in config.
inline OpenedImage OpenImageFile(const std::string& path, const ImageHeader& config = ImageHeader())
{
    OpenedImage opened;
    auto input = OIIO::ImageInput::create(path, false, &config);
    if (!input) {
        opened.error = OIIO::geterror();
    } else if (!input->open(path, opened.header, config)) {
        opened.error = input->geterror();
    } else {
        opened.input = std::move(input);
    }
    return opened;
}

} // namespace krvhost
