/*
 * Finds a font file through fontconfig and turns text into a one-bit coverage map through
 * FreeType. LayoutText decodes the bytes, splits them into lines and measures each line to fix the
 * box, then renders the glyphs in a second pass at the offset their alignment asks for. Font
 * lookups share a cache and a configuration under one mutex, while each layout opens its own
 * library and face, so layouts share no FreeType state.
 */
#include "image/text/TextLayout.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// fontconfig's default configuration is not safe to query from several threads at once.
std::mutex& FontLookupMutex() {
  static std::mutex m;
  return m;
}

// A configuration of our own over the system font folders: the host's fontconfig state is
// left alone, and the system's configuration files (whose parser leaks) are not read.
FcConfig* FontConfig() {
  // Built on the first lookup and kept for the life of the process. A null from FcConfigCreate is
  // kept too, and MatchFont then returns an empty path.
  static FcConfig* sConfig = [] {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return config;
    for (const char* dir : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
      FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(dir));
    }
    return config;
  }();
  return sConfig;
}

std::string MatchFont(const char* pattern) {
  std::string file;
  FcConfig* config = FontConfig();
  if (config == nullptr) return file;
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (query == nullptr) return file;
  // FcFontMatch expects a query that has been through both substitutions, so they come first.
  FcConfigSubstitute(config, query, FcMatchPattern);
  FcDefaultSubstitute(query);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, query, &result); match != nullptr) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
      // The path belongs to the match pattern, so it is copied before that pattern is destroyed.
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(query);
  return file;
}

// Pattern of a family name: the original platform's faces by their stand-ins.
std::string PatternFor(const char* family) {
  if (family == nullptr || *family == 0 || std::strcmp(family, "Arial Black") == 0) return "DejaVu Sans:bold";
  if (std::strcmp(family, "Arial") == 0) return "DejaVu Sans";
  return family;
}

// Owns one FreeType library and one face opened from it. Construction does not throw on a FreeType
// error; a null Get() is the sign that a step failed.
class FreeTypeFace {
 public:
  FreeTypeFace(const std::string& file, float pixelSize) {
    if (FT_Init_FreeType(&mLibrary) != 0) {
      mLibrary = nullptr;
      return;
    }
    if (FT_New_Face(mLibrary, file.c_str(), 0, &mFace) != 0) {
      mFace = nullptr;
      return;
    }
    // Rounds to whole pixels with a floor of 1: 12.5 becomes 13 and 0.3 becomes 1.
    const auto pixels = static_cast<FT_UInt>(std::max(1.0f, std::round(pixelSize)));
    if (FT_Set_Pixel_Sizes(mFace, 0, pixels) != 0) {
      FT_Done_Face(mFace);
      mFace = nullptr;
    }
  }
  ~FreeTypeFace() {
    // The face goes first, because closing the library also destroys the faces opened from it.
    if (mFace != nullptr) FT_Done_Face(mFace);
    if (mLibrary != nullptr) FT_Done_FreeType(mLibrary);
  }
  // A copy would release the same handles a second time.
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;
  FT_Face Get() const { return mFace; }

 private:
  FT_Library mLibrary = nullptr;
  FT_Face mFace = nullptr;
};

// Rounds a 26.6 fixed-point length up to whole pixels: 64 units give 1, 65 give 2.
int32_t Ceil26(FT_Pos v) { return static_cast<int32_t>((v + 63) >> 6); }

std::vector<std::u32string> SplitLines(const std::u32string& text) {
  // Starts with one line, so a trailing break leaves an empty last line that still takes height. A
  // CR followed by LF is one break, but LF followed by CR is two.
  std::vector<std::u32string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r' || c == U'\n') {
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

// Loads glyphs for the same monochrome target as the drawing pass, so that both passes see the
// same advances. A character that fails to load adds no width here and is skipped there.
int32_t LineAdvance(FT_Face face, const std::u32string& line) {
  FT_Pos pen = 0;
  for (char32_t c : line) {
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0) pen += face->glyph->advance.x;
  }
  return Ceil26(pen);
}

}  // namespace

std::u32string DecodeText(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Number of continuation bytes announced by the lead byte, or -1 for a byte that cannot start
    // a sequence.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // The last byte of the sequence must lie inside the string, so one cut off at the end is
    // invalid.
    bool valid = extra >= 0 && i + extra < s.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + k]);
      if ((cont & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (cont & 0x3F);
    }
    if (valid && extra > 0 && (cp < 0x80 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      // Only one byte is consumed, so decoding resumes at the very next one: E9 74 gives U+00E9
      // and then 't'.
      out.push_back(b);  // Latin-1
      ++i;
    } else {
      out.push_back(cp);
      i += extra + 1;
    }
  }
  return out;
}

std::string FindFontFile(const char* family) {
  const std::string pattern = PatternFor(family);
  // Held across the cache and the fontconfig query, since both are shared. The key is the mapped
  // pattern, so null and "Arial Black" use one entry, and an empty result is cached as well.
  std::lock_guard<std::mutex> lock(FontLookupMutex());
  static std::map<std::string, std::string> sFound;
  if (auto it = sFound.find(pattern); it != sFound.end()) return it->second;
  std::string file = MatchFont(pattern.c_str());
  sFound[pattern] = file;
  return file;
}

bool LayoutText(const std::string& fontFile, float pixelSize, std::string_view utf8, TextAlignment alignment,
                TextBitmap& out) {
  out = TextBitmap{};
  // The negated comparison also turns away a NaN size. The bitmap has been reset by now, so a
  // failure here leaves it empty.
  if (fontFile.empty() || utf8.empty() || !(pixelSize > 0.0f) || pixelSize > 4096.0f) return false;
  FreeTypeFace holder(fontFile, pixelSize);
  FT_Face face = holder.Get();
  if (face == nullptr) return false;

  const std::vector<std::u32string> lines = SplitLines(DecodeText(utf8));
  const int32_t ascender = Ceil26(face->size->metrics.ascender);
  const int32_t lineHeight = std::max<int32_t>(1, Ceil26(face->size->metrics.height));
  std::vector<int32_t> advances;
  int32_t width = 0;
  for (const auto& line : lines) {
    advances.push_back(LineAdvance(face, line));
    width = std::max(width, advances.back());
  }
  const int32_t height = lineHeight * static_cast<int32_t>(lines.size());
  // Text made only of line breaks has height but no width and ends here.
  if (width <= 0 || height <= 0) return false;
  out.width = width;
  out.height = height;
  out.coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);

  for (size_t l = 0; l < lines.size(); ++l) {
    int32_t penX = 0;
    // Left, justified and default lines keep offset 0. In a box 100 wide, a line of 60 starts at
    // 40 when right-aligned and at 20 when centred.
    if (alignment == TextAlignment::kRight) penX = width - advances[l];
    if (alignment == TextAlignment::kCentre) penX = (width - advances[l]) / 2;
    const int32_t baseline = static_cast<int32_t>(l) * lineHeight + ascender;
    // The pen stays in 26.6 units; whole pixels are taken only where a glyph is placed.
    FT_Pos pen = static_cast<FT_Pos>(penX) << 6;
    for (char32_t c : lines[l]) {
      if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
      const FT_GlyphSlot g = face->glyph;
      const FT_Bitmap& bm = g->bitmap;
      // The left bearing can be negative and a glyph can reach past its advance, so the loops
      // below clip each pixel to the box.
      const int32_t x0 = static_cast<int32_t>(pen >> 6) + g->bitmap_left;
      const int32_t y0 = baseline - g->bitmap_top;
      for (unsigned row = 0; row < bm.rows; ++row) {
        const int32_t y = y0 + static_cast<int32_t>(row);
        if (y < 0 || y >= height) continue;
        const unsigned char* bits = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        for (unsigned col = 0; col < bm.width; ++col) {
          const int32_t x = x0 + static_cast<int32_t>(col);
          if (x < 0 || x >= width) continue;
          // Monochrome bitmaps pack eight pixels to a byte, leftmost in the high bit: column 10 is
          // byte 1, mask 0x20. Other modes are read as one byte per pixel and cut at 128.
          const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (bits[col >> 3] & (0x80 >> (col & 7))) != 0
                                                             : bits[col] >= 128;
          if (on) out.coverage[static_cast<size_t>(y) * width + x] = 1;
        }
      }
      pen += g->advance.x;
    }
  }
  return true;
}
