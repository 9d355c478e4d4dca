// The keyframe-data text reader on its own: what rows a block takes, and hostile text.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tracker/TrackerDataText.h"

using namespace tracker_text;

namespace {

// Feeds text to ParseBlocks through a read callback and checks which rows each block keeps, and
// compares the formatting functions with literal text. The parser pulls characters through a
// ReadFn, so a test can serve a string or make up rows on demand without a file. Parse puts the
// standard header before a body, and Frames turns the kept points back into frame numbers for
// comparison.
const char* const kHeader =
    "Adobe After Effects 8.0 Keyframe Data\n\n\tUnits Per Second\t29.970030\n\tSource Width\t720\n"
    "\tSource Height\t486\n\tSource Pixel Aspect Ratio\t1.000000\n\tComp Pixel Aspect Ratio\t1.000000\n\n";
// Two lines, the title and the column names; the bodies passed to Parse begin with both.
const char* const kTitle = "Effects\tTest #1\tTracker Center KF #3\n\tFrame\tX pixels\tY pixels\n";

// The text is captured by value because callers pass temporaries. The position sits behind a
// shared pointer so that copies of the function continue from one place; 0 is returned once the
// text is used up.
ReadFn FromText(const std::string& text) {
  auto at = std::make_shared<size_t>(0);
  return [text, at](char* buffer, size_t count) {
    const size_t n = std::min(count, text.size() - *at);
    std::memcpy(buffer, text.data() + *at, n);
    *at += n;
    return n;
  };
}

ParsedBlocks Parse(const std::string& body, int blocks = 1, uint32_t cap = 60090, int32_t w = 720, int32_t h = 486) {
  return ParseBlocks(FromText(kHeader + body), blocks, cap, w, h);
}

std::vector<int> Frames(const std::vector<ImportedPoint>& rows, int32_t w = 720) {
  std::vector<int> xs;  // the tests write x = frame + 0.5 pixels
  // The half pixel keeps single-precision rounding from crossing a whole number: 2.5 / 720 * 720
  // truncates to 2. Truncation goes toward zero, so -1.5 gives -1.
  for (const ImportedPoint& p : rows) xs.push_back(int(p.x * float(w)));
  return xs;
}

TEST(TrackerDataText, HeaderAndRowsPrintInTheCLocaleForm) {
  Header h;
  h.hostLine = "Adobe After Effects 8.0 Keyframe Data";
  h.unitsPerSecond = UnitsPerSecond(30000, 1001);
  h.width = 720;
  h.height = 486;
  EXPECT_EQ(FormatHeader(h), kHeader);
  EXPECT_EQ(FormatBlockTitle("Test", 3), kTitle);
  EXPECT_EQ(FormatRow(12, 1.5f, -2.25f), "\t12\t1.500000\t-2.250000\n");
  EXPECT_EQ(FormatFooter(), "\nEnd of Keyframe Data\n");
  // The sign of the time step is ignored, and a zero step gives 30 instead of a division by zero.
  EXPECT_EQ(UnitsPerSecond(30000, -1001), UnitsPerSecond(30000, 1001));
  EXPECT_EQ(UnitsPerSecond(30000, 0), 30.0f);
}

// Each body is one block; `taken` lists the x pixels (frame numbers here) the block keeps.
TEST(TrackerDataText, ABlockTakesConsecutiveFramesFromZeroUpToItsFirstGap) {
  // Numbers are read as tokens, so a row may run over a line break, as in the blank-lines case. A
  // row that is passed over leaves the expected frame unchanged: after the oversized frame number,
  // frame 1 still follows frame 0, whereas after a nan in frame 1 the next row is frame 2 and
  // leaves a gap. The hex and overlong tokens end the block, so the valid frame 1 behind them is
  // not taken.
  struct Case {
    const char* name;
    std::string body;
    std::vector<int> taken;
  } cases[] = {
      {"consecutive", "\t0\t0.5\t1\n\t1\t1.5\t1\n\t2\t2.5\t1\n", {0, 1, 2}},
      {"a gap ends the track", "\t0\t0.5\t1\n\t1\t1.5\t1\n\t3\t3.5\t1\n\t4\t4.5\t1\n", {0, 1}},
      {"first row not frame 0", "\t1\t1.5\t1\n\t2\t2.5\t1\n", {}},
      {"frames read decimal, not octal", "\t0\t0.5\t1\n\t01\t1.5\t1\n\t02\t2.5\t1\n\t03\t3.5\t1\n\t04\t4.5\t1\n"
       "\t05\t5.5\t1\n\t06\t6.5\t1\n\t07\t7.5\t1\n\t08\t8.5\t1\n\t09\t9.5\t1\n\t010\t10.5\t1\n", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"nan is passed over like a gap", "\t0\t0.5\t1\n\t1\tnan\t1\n\t2\t2.5\t1\n", {0}},
      {"inf is passed over like a gap", "\t0\t0.5\t1\n\t1\t1.5\t-inf\n", {0}},
      {"far off positions are passed over", "\t0\t0.5\t1e30\n", {}},
      {"blank lines and spaces between numbers", "\n\n  0   0.5\n 1\n\t1\t1.5\t1\n", {0, 1}},
      {"a row cut in the middle", "\t0\t0.5\t1\n\t1\t1.5", {0}},
      {"hex is no number", "\t0\t0.5\t1\n\t0x1\t1.5\t1\n\t1\t1.5\t1\n", {0}},
      {"signs", "\t+0\t+0.5\t1\n\t1\t-1.5\t-1\n\t-2\t2.5\t1\n", {0, -1}},
      {"a frame beyond 64 bits", "\t0\t0.5\t1\n\t99999999999999999999\t1.5\t1\n\t1\t1.5\t1\n", {0, 1}},
      {"a token too long ends the block", "\t0\t0.5\t1\n\t1\t" + std::string(200, '1') + "\t1\n\t1\t1.5\t1\n", {0}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedBlocks parsed = Parse(kTitle + c.body);
    ASSERT_EQ(parsed.blocks.size(), 1u);
    EXPECT_EQ(Frames(parsed.blocks[0]), c.taken);
    // anyRow tells whether any row was kept, not whether the text contained one.
    EXPECT_EQ(parsed.anyRow, !c.taken.empty());
  }
}

TEST(TrackerDataText, BlocksFollowInOrderAndExtraBlocksAreIgnored) {
  const std::string file = kTitle + std::string("\t0\t0.5\t1\n\t1\t1.5\t1\n") + kTitle + "\t0\t10.5\t1\n" + kTitle +
                           "\t0\t20.5\t1\n\nEnd of Keyframe Data\n";
  const ParsedBlocks two = Parse(file, 2);
  ASSERT_EQ(two.blocks.size(), 2u);
  EXPECT_EQ(Frames(two.blocks[0]), (std::vector<int>{0, 1}));
  EXPECT_EQ(Frames(two.blocks[1]), (std::vector<int>{10}));
  // More trackers than blocks: the rest read nothing.
  const ParsedBlocks five = Parse(file, 5);
  // The result has one entry per requested block, found or not, so callers can index it by
  // tracker.
  ASSERT_EQ(five.blocks.size(), 5u);
  EXPECT_EQ(Frames(five.blocks[2]), (std::vector<int>{20}));
  EXPECT_TRUE(five.blocks[3].empty());
  EXPECT_TRUE(five.blocks[4].empty());
}

TEST(TrackerDataText, PixelsAreDividedBackInSinglePrecision) {
  const ParsedBlocks parsed = Parse(kTitle + std::string("\t0\t123.456001\t77.125\n"));
  ASSERT_EQ(parsed.blocks[0].size(), 1u);
  // Exact equality demands the same steps as the parser: round to float, then divide in float.
  // Multiplying by 1 / 720 instead could differ in the last bit.
  EXPECT_EQ(parsed.blocks[0][0].x, 123.456001f / 720.0f);
  EXPECT_EQ(parsed.blocks[0][0].y, 77.125f / 486.0f);
}

TEST(TrackerDataText, ALayerWithoutWidthOrHeightReadsNothing) {
  const std::string body = kTitle + std::string("\t0\t0.5\t1\n");
  // The body holds a valid row, so the zero size alone is what leaves the result empty.
  EXPECT_FALSE(Parse(body, 1, 60090, 0, 486).anyRow);
  EXPECT_FALSE(Parse(body, 1, 60090, 720, 0).anyRow);
}

TEST(TrackerDataText, LongLinesAreReadIn1023CharacterPieces) {
  // A 2000-character first line counts as two of the header's eight lines, so the title is
  // taken for the eighth, the column line for the title and the rows still follow.
  std::string header = kHeader;
  header.insert(0, std::string(2000 - 1, 'A'));  // the host line becomes 2000 + 37 characters
  // Drops the header's closing empty line to make up for the extra piece: two pieces, one empty
  // line and five fields still make eight.
  const std::string text = header.substr(0, header.rfind("\n\n") + 1) + kTitle + "\t0\t0.5\t1\n";
  const ParsedBlocks parsed = ParseBlocks(FromText(text), 1, 60090, 720, 486);
  EXPECT_EQ(Frames(parsed.blocks[0]), (std::vector<int>{0}));
}

// Ten million consecutive rows, made as they are read: the block keeps the cap's rows, and
// the reading ends.
TEST(TrackerDataText, TenMillionRowsKeepOnlyTheFramesBelowTheCap) {
  constexpr uint32_t kCap = 60090;
  constexpr int kRows = 10'000'000;
  const std::string start = std::string(kHeader) + kTitle;
  size_t startAt = 0;
  int next = 0;
  ReadFn read = [&](char* buffer, size_t count) {
    size_t n = std::min(count, start.size() - startAt);
    std::memcpy(buffer, start.data() + startAt, n);
    startAt += n;
    static constexpr char kRest[] = "\t1.000000\t2.000000\n";
    // Only whole rows are written, and the longest takes 27 characters: a tab, seven digits and
    // the 19 of kRest. Forty free bytes are therefore enough.
    while (next < kRows && count - n >= 40) {
      buffer[n++] = '\t';
      n = size_t(std::to_chars(buffer + n, buffer + count, next).ptr - buffer);
      std::memcpy(buffer + n, kRest, sizeof kRest - 1);
      n += sizeof kRest - 1;
      ++next;
    }
    return n;
  };
  const ParsedBlocks parsed = ParseBlocks(read, 2, kCap, 720, 486);
  // The whole text was consumed although the first block kept only frames 0 to 60089. The second
  // block stays empty because no second title follows.
  EXPECT_EQ(next, kRows);
  EXPECT_EQ(parsed.blocks[0].size(), kCap);
  EXPECT_TRUE(parsed.blocks[1].empty());
}

}  // namespace
