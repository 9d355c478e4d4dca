// The cells of a contact sheet: a cells file has one cell per line, "label | Name=value;
// Name=value" in the --set grammar ("Name@T=value" for a key frame), '#' starting a comment
// line, and a line "--whole-result", "--time T" or "--shot A-B" renders every cell with that
// option (the shot gives the time before T, where a history is drawn), and lines "--layer
// NAME=FILE" bind layer parameters for every cell; --vary
// "Name=v1,v2" makes one cell per value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace krvhost {

struct Cell {
    std::string mLabel;
    std::vector<std::string> mSets; // "Name=value" texts, "Name@T=value" for a key frame
};

inline constexpr std::size_t kMostCells = 64;

// The sheet options a cells file may give all its cells, on lines of their own.
inline constexpr const char* kCellsFileSwitch = "--whole-result";
// The options given with their value on the line, "--time 1s"; "--layer NAME=FILE" may come
// on several lines, one a layer parameter.
inline constexpr std::string_view kCellsFileValueOptions[] = {"--time ", "--shot ", "--layer "};
inline constexpr std::string_view kCellsFileRepeatedOption = "--layer";

// With switches null a switch line is refused.
bool ParseCells(std::string_view text, std::vector<Cell>* cells, std::string* error,
                std::vector<std::string>* switches = nullptr);
bool VaryCells(std::string_view text, std::vector<Cell>* cells, std::string* error);

} // namespace krvhost
