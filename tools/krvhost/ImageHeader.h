// OpenImageIO's description of an image file (size, channels, sample type, attributes) under the
// name this program gives it, so readers and writers speak of an image's header.
#pragma once

#include <OpenImageIO/imageio.h>

namespace krvhost {

using ImageHeader = OIIO::ImageSpec;

// The header of the open file's current subimage.
inline const ImageHeader& HeaderOf(const OIIO::ImageInput& input) { return input.spec(); }

} // namespace krvhost
