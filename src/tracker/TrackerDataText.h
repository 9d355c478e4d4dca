// The keyframe-data text of tracker files: the header, one block per tracker and the footer,
// and the reader that takes them apart. Files come from other people, so the reader holds
// every number to rules: frames are decimal integers, numbers are read in the "C" locale,
// non-finite or far-off positions are skipped like gaps, frames at or beyond the record cap
// are skipped, and a block keeps at most the cap's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tracker_text {

struct Header {
  std::string hostLine;  // ends with "Keyframe Data"
  float unitsPerSecond = 30.0f;
  int32_t width = 0;
  int32_t height = 0;
  float pixelAspect = 1.0f;
};

std::string FormatHeader(const Header& header);
// The block title: the filter's name and the host index of the first tracker's centre.
std::string FormatBlockTitle(const char* filterName, long centreIndex);
std::string FormatFooter();
// One row per tracked frame.
std::string FormatRow(int32_t frame, float xPixels, float yPixels);

// Units per second: the time scale over the local time step's magnitude, 30 for a step of 0.
float UnitsPerSecond(uint32_t timeScale, long localTimeStep);

// A row taken from a block, normalised to the layer (pixels divided by the layer's size in
// single precision). Its frame is its index in the block.
struct ImportedPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// Fills the buffer with up to `count` bytes of the file and answers how many; 0 at the end.
using ReadFn = std::function<size_t(char* buffer, size_t count)>;

// Furthest a position may lie from the layer, in layer sizes, to be taken.
inline constexpr float kFarthestPosition = 10000.0f;

struct ParsedBlocks {
  // One entry per block read, in file order: the rows from frame 0 up to the first gap.
  std::vector<std::vector<ImportedPoint>> blocks;
  bool anyRow = false;
};

// Reads the header's eight lines, then `blocks` blocks (title, column line, rows). A row is
// taken when its frame is the previous taken frame plus one (from 0), below `frameCap`, and
// both its normalised coordinates are finite and within kFarthestPosition; other
// rows are passed over. A block's rows end where a number cannot be read. Lines are read as
// at most 1023 characters, as a 1024-byte line buffer would. A layer without width or height
// reads nothing.
ParsedBlocks ParseBlocks(const ReadFn& read, int blocks, uint32_t frameCap, int32_t width, int32_t height);

}  // namespace tracker_text
