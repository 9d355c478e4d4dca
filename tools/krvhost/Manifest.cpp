/*
 * Turns manifest text into rows and rows back into text. ReadManifest loads the whole file under a
 * size cap and hands it to ParseManifest, which fills mRows in file order; Find then searches
 * those rows. FormatManifestRow writes the same five fields in the order ParseManifest reads them,
 * so a change to one must be matched in the other. Failures come back as false with a reason in
 * error, and a failed parse leaves no rows behind.
 */
#include "tools/krvhost/Manifest.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace krvhost {

namespace {

// Upper bound for both the identifier and the twin column; the twin may also be 0, the identifier
// may not.
constexpr int32_t kLargestId = 100000;
constexpr std::size_t kLargestFile = 1 << 20;

// from_chars takes no leading blank or plus sign and stops at the first character that does not
// fit, so the test against end is what refuses "12x" or "12 ".
bool ParseInt(std::string_view text, int32_t* value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end;
}

// Keeps empty fields, so "7\t\t0" gives three parts with an empty middle one and the caller's
// field count stays exact. The views point into line and must not outlive its text.
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

} // namespace

// A linear scan. The pointer leads into mRows, so it holds only until the rows are changed or
// parsed again.
const ManifestRow* Manifest::Find(int32_t id) const
{
    for (const ManifestRow& row : mRows) {
        if (row.mId == id) {
            return &row;
        }
    }
    return nullptr;
}

// Writes "-" when neither flag is set, the word ParseManifest reads as no flags. Tabs or newlines
// inside a name or category are not escaped and would break the line apart when read back.
std::string FormatManifestRow(const ManifestRow& row)
{
    const char* flags = row.mStandardTable
                            ? (row.mDynamicQuery ? "standard-table,dynamic-query" : "standard-table")
                            : (row.mDynamicQuery ? "dynamic-query" : "-");
    return std::to_string(row.mId) + '\t' + row.mCategory + '\t' + std::to_string(row.mTwin) +
           '\t' + flags + '\t' + row.mName;
}

bool ParseManifest(std::string_view text, Manifest* manifest, std::string* error)
{
    manifest->mRows.clear();
    std::set<int32_t> seen;
    int lineNumber = 0;
    bool header = false;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++lineNumber;
        // Made afresh for each line so the message carries the current number; it also drops the
        // rows gathered so far, so a caller never sees half a manifest.
        const auto fail = [&](const std::string& why) {
            *error = "line " + std::to_string(lineNumber) + ": " + why;
            manifest->mRows.clear();
            return false;
        };
        // The header begins with # itself, so it has to be checked before the comment test below,
        // which would otherwise skip it.
        if (lineNumber == 1) {
            if (line != kManifestHeader) {
                return fail("not a filter manifest (no \"" + std::string(kManifestHeader) + "\")");
            }
            header = true;
            continue;
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::vector<std::string_view> fields = SplitTabs(line);
        if (fields.size() != 5) {
            return fail("expected 5 tab-separated fields, found " + std::to_string(fields.size()));
        }
        ManifestRow row;
        if (!ParseInt(fields[0], &row.mId) || row.mId <= 0 || row.mId > kLargestId) {
            return fail("bad identifier");
        }
        // insert reports false for an identifier already in the set, which keeps Find unambiguous.
        if (!seen.insert(row.mId).second) {
            return fail("identifier " + std::to_string(row.mId) + " listed twice");
        }
        if (!ParseInt(fields[2], &row.mTwin) || row.mTwin < 0 || row.mTwin > kLargestId) {
            return fail("bad obsolete twin");
        }
        row.mCategory = fields[1];
        std::string_view flags = fields[3];
        if (flags != "-") {
            std::stringstream list{std::string(flags)};
            std::string flag;
            while (std::getline(list, flag, ',')) {
                if (flag == "standard-table") {
                    row.mStandardTable = true;
                } else if (flag == "dynamic-query") {
                    row.mDynamicQuery = true;
                } else {
                    return fail("unknown flag \"" + flag + "\"");
                }
            }
        }
        row.mName = fields[4];
        if (row.mName.empty() || row.mCategory.empty()) {
            return fail("empty name or category");
        }
        manifest->mRows.push_back(std::move(row));
    }
    // Reached with no rows for empty text, or for a header followed only by blank lines and
    // comments.
    if (!header || manifest->mRows.empty()) {
        *error = "no filters listed";
        manifest->mRows.clear();
        return false;
    }
    return true;
}

bool ReadManifest(const std::string& path, Manifest* manifest, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot read the filter manifest " + path;
        return false;
    }
    // One byte more than the limit is asked for: a file of exactly 1048576 bytes passes, while a
    // longer one fills the extra byte and is refused without reading the rest.
    std::string text(kLargestFile + 1, '\0');
    file.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(file.gcount()));
    if (text.size() > kLargestFile) {
        *error = "the filter manifest " + path + " is too large";
        return false;
    }
    std::string why;
    if (!ParseManifest(text, manifest, &why)) {
        *error = "damaged filter manifest " + path + ": " + why;
        return false;
    }
    return true;
}

} // namespace krvhost
