// The filter manifest a host reads beside the modules: one line per filter identifier,
// tab-separated: identifier, category, obsolete twin (0: none), flags, display name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace krvhost {

inline constexpr const char* kManifestFileName = "KRV7_filters.txt";
inline constexpr const char* kManifestHeader = "# KRV7 filters 1";

struct ManifestRow {
    int32_t mId = 0;
    std::string mCategory;
    int32_t mTwin = 0;
    bool mStandardTable = false;
    bool mDynamicQuery = false;
    std::string mName;
};

struct Manifest {
    std::vector<ManifestRow> mRows;
    const ManifestRow* Find(int32_t id) const;
};

// The line of one row, without its newline.
std::string FormatManifestRow(const ManifestRow& row);
// Checks every line: the header, five fields, identifiers in range and unique, names set.
bool ParseManifest(std::string_view text, Manifest* manifest, std::string* error);
bool ReadManifest(const std::string& path, Manifest* manifest, std::string* error);

} // namespace krvhost
