/*
 * Writes keyframe data as tab-separated text and reads it back into rows of normalised positions.
 * The Format functions each return one piece of the text, with numbers printed independently of
 * the locale. In the other direction ParseBlocks wraps the caller's read function in a Cursor,
 * skips the header and title lines, and pulls a frame and two numbers per row. A token that is no
 * number ends the block, and the cursor then stands where the next block's title is expected, so
 * the order of these reads matters.
 */
#include "tracker/TrackerDataText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace tracker_text {

namespace {

// Locale-free "%f": six decimals, a decimal point.
void AppendFixed(std::string& text, double value) {
  // Large enough for the longest double in this format: a sign, 309 digits, the point and six
  // decimals make 317 characters, so the conversion cannot run out of room.
  char digits[400];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
  text.append(digits, r.ptr);
}

void AppendInt(std::string& text, long value) {
  char digits[24];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, r.ptr);
}

// Characters from a read function, through a buffer, with room to give back a token's tail.
class Cursor {
 public:
  explicit Cursor(const ReadFn& read) : mRead(read) {}

  // Given-back characters come before the buffer. The cast to unsigned char keeps bytes from 0x80
  // up apart from the -1 that marks the end.
  int Peek() {
    if (!mBack.empty()) return static_cast<unsigned char>(mBack.back());
    if (mAt == mEnd && !Fill()) return -1;
    return static_cast<unsigned char>(mBuffer[mAt]);
  }
  int Get() {
    const int c = Peek();
    if (c < 0) return c;
    if (!mBack.empty()) {
      mBack.pop_back();
    } else {
      ++mAt;
    }
    return c;
  }
  // Pushed in reverse because Peek and Get take from the back of mBack: for "ab", b goes in first
  // and a is read first.
  void GiveBack(const char* begin, const char* end) {
    while (end != begin) mBack.push_back(*--end);
  }

  // One line as a 1024-byte line buffer reads it: up to the line feed or 1023 characters.
  bool SkipLine() {
    if (Peek() < 0) return false;
    for (int n = 0; n < 1023; ++n) {
      const int c = Get();
      if (c < 0 || c == '\n') break;
    }
    return true;
  }
  // Line feeds count as space, so the numbers of a row may be spread over several lines.
  void SkipSpace() {
    for (int c = Peek(); c == ' ' || (c >= '\t' && c <= '\r'); c = Peek()) Get();
  }

 private:
  bool Fill() {
    mAt = 0;
    mEnd = mRead ? mRead(mBuffer.get(), kBufferBytes) : 0;
    if (mEnd > kBufferBytes) mEnd = 0;  // a reader that claims more than it was given
    return mEnd > 0;
  }

  // Held by reference, so the read function has to outlive the cursor.
  const ReadFn& mRead;
  static constexpr size_t kBufferBytes = size_t(1) << 16;
  std::unique_ptr<char[]> mBuffer = std::make_unique<char[]>(kBufferBytes);
  size_t mAt = 0;
  size_t mEnd = 0;
  std::string mBack;
};

// Longer tokens are no number a row can hold; reading them ends the block.
constexpr size_t kLongestToken = 64;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
// Letters are included so that exponents and words such as "nan" arrive as one token, and
// from_chars decides how much of it is a number.
bool IsNumberChar(int c) {
  return IsDigit(c) || c == '.' || c == '+' || c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A decimal frame number: an optional sign and digits. False when none are there. Frames
// beyond 64 bits read as -1, which no block takes.
bool ReadFrame(Cursor& in, int64_t& frame) {
  in.SkipSpace();
  bool negative = false;
  if (in.Peek() == '+' || in.Peek() == '-') negative = in.Get() == '-';
  if (!IsDigit(in.Peek())) return false;
  std::string digits;
  while (IsDigit(in.Peek())) {
    const char c = char(in.Get());
    // Further digits are consumed but not stored, so a huge run of digits cannot grow the string;
    // at 65 stored digits the check below fails.
    if (digits.size() <= kLongestToken) digits.push_back(c);
  }
  if (digits.size() > kLongestToken) return false;
  uint64_t value = 0;
  const std::from_chars_result r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  frame = r.ec == std::errc() && value <= uint64_t(INT64_MAX) ? (negative ? -int64_t(value) : int64_t(value)) : -1;
  return true;
}

// A number in the "C" locale; the characters after its end are given back for the next read.
bool ReadNumber(Cursor& in, float& value) {
  in.SkipSpace();
  std::string token;
  while (IsNumberChar(in.Peek()) && token.size() <= kLongestToken) token.push_back(char(in.Get()));
  if (token.empty() || token.size() > kLongestToken) return false;
  const char* begin = token.data();
  const char* end = token.data() + token.size();
  // from_chars accepts no leading plus sign, so one is stepped over here; the test below then
  // refuses "+" alone and "+-5".
  const char* start = *begin == '+' ? begin + 1 : begin;
  if (start == end || (*start == '-' && start != begin)) {
    in.GiveBack(begin, end);
    return false;
  }
  const std::from_chars_result r = std::from_chars(start, end, value, std::chars_format::general);
  if (r.ptr == start) {
    in.GiveBack(begin, end);
    return false;
  }
  if (r.ec == std::errc::result_out_of_range) value = HUGE_VALF;  // passed over as far off
  // For "12.5abc" the value is 12.5 and "abc" goes back, so the next number read fails on it and
  // the block ends there.
  in.GiveBack(r.ptr, end);
  return true;
}

bool Acceptable(float pixels, int32_t size, float& normalised) {
  normalised = pixels / float(size);
  return std::isfinite(normalised) && std::fabs(normalised) <= kFarthestPosition;
}

}  // namespace

// The text comes to eight lines when hostLine is a single line, the count ParseBlocks skips;
// adding a line here means changing that loop too.
std::string FormatHeader(const Header& header) {
  std::string text = header.hostLine + "\n\n\tUnits Per Second\t";
  AppendFixed(text, header.unitsPerSecond);
  text += "\n\tSource Width\t";
  AppendInt(text, header.width);
  text += "\n\tSource Height\t";
  AppendInt(text, header.height);
  text += "\n\tSource Pixel Aspect Ratio\t";
  AppendFixed(text, header.pixelAspect);
  text += "\n\tComp Pixel Aspect Ratio\t";
  AppendFixed(text, header.pixelAspect);
  text += "\n\n";
  return text;
}

std::string FormatBlockTitle(const char* filterName, long centreIndex) {
  std::string text = "Effects\t";
  text += filterName != nullptr ? filterName : "";
  text += " #1\tTracker Center KF #";
  AppendInt(text, centreIndex);
  text += "\n\tFrame\tX pixels\tY pixels\n";
  return text;
}

std::string FormatFooter() { return "\nEnd of Keyframe Data\n"; }

std::string FormatRow(int32_t frame, float xPixels, float yPixels) {
  std::string text = "\t";
  AppendInt(text, frame);
  text += '\t';
  AppendFixed(text, xPixels);
  text += '\t';
  AppendFixed(text, yPixels);
  text += '\n';
  return text;
}

float UnitsPerSecond(uint32_t timeScale, long localTimeStep) {
  if (localTimeStep == 0) return 30.0f;
  return float(timeScale) / float(std::labs(localTimeStep));
}

ParsedBlocks ParseBlocks(const ReadFn& read, int blocks, uint32_t frameCap, int32_t width, int32_t height) {
  ParsedBlocks parsed;
  if (width <= 0 || height <= 0) return parsed;
  Cursor in(read);
  for (int line = 0; line < 8; ++line) in.SkipLine();
  for (int block = 0; block < blocks; ++block) {
    in.SkipLine();
    in.SkipLine();
    // Added before any row is read, so a block without rows still has its entry and indexes match
    // the block order.
    std::vector<ImportedPoint>& rows = parsed.blocks.emplace_back();
    for (;;) {
      int64_t frame = 0;
      float x = 0.0f;
      float y = 0.0f;
      if (!ReadFrame(in, frame) || !ReadNumber(in, x) || !ReadNumber(in, y)) break;
      // The row count doubles as the next expected frame. Frames 0, 1, 3, 4 leave two rows, since
      // 3 and 4 are compared with 2; a row refused below leaves the same kind of gap.
      if (frame != int64_t(rows.size()) || frame >= int64_t(frameCap)) continue;
      ImportedPoint point;
      if (!Acceptable(x, width, point.x) || !Acceptable(y, height, point.y)) continue;
      rows.push_back(point);
      parsed.anyRow = true;
    }
  }
  return parsed;
}

}  // namespace tracker_text
