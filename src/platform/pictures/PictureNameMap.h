#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The property list "CocoaResourceImageNamesMap": a dictionary from resource numbers written
// in decimal ("%d", negative numbers with their sign) to picture file names.
inline constexpr const char* kPictureNameMapFile = "CocoaResourceImageNamesMap.plist";
inline constexpr uint64_t kMaxPictureNameMapBytes = uint64_t{1} << 20;

using PictureNameMap = std::map<std::string, std::string>;

// The pairs of the plist's top dictionary (plist, then dict). A key takes the string that
// follows it; a key followed by any other value, or a second entry of a key, is dropped. Null
// when the text is not a readable property list.
std::optional<PictureNameMap> ReadPictureNameMap(const char* text, size_t size);
std::optional<PictureNameMap> LoadPictureNameMap(const std::string& path);

// The file name for a resource number, when the map has one that names a file inside the
// resource folder (one path component, not "." or "..").
std::optional<std::string> PictureFileName(const PictureNameMap& map, int16_t resourceNumber);
