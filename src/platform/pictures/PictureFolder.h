#pragma once

#include <optional>
#include <string>

// The 16-bit module's picture bundle, which all three builds read.
inline constexpr const char* kPictureBundleName = "KRV7_AE_16Bit_64.bundle";

// The resources folder of the picture bundle inside a folder: <folder>/<bundle>/Contents/Resources.
std::string PictureResourcesIn(const std::string& folder);

// The first of these that holds the picture name map: the folder named by KRV_RESOURCE_DIR
// (when absolute), the bundle beside the module this code runs in, the bundle in the suite's
// well-known bit-depth-support folder. Nothing when none does.
std::optional<std::string> FindPictureResources();
