#include "platform/lang/UnicodeConverter.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/files/MacRomanText.h"
#include "platform/lang/SystemLocale.h"

namespace {

// Decodes the one character of a short valid UTF-8 text.
char32_t SingleCodePoint(const std::string& utf8) {
  const auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
  if (utf8.size() == 1) return b(0);
  if (utf8.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (utf8.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return 0xFFFFFFFF;
}

// Mac OS Roman through the suite's own table: ASCII as is, the upper half by reverse lookup.
class RomanConverter final : public UnicodeConverter {
 public:
  RomanConverter() {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const std::string one(1, static_cast<char>(byte));
      mUpperHalf[byte - 0x80] = SingleCodePoint(MacRomanToUtf8(one));
    }
  }

  std::string Convert(const wchar_t* chars, size_t count) const override {
    std::string out;
    count = std::min(count, kOutputCap);
    for (size_t i = 0; i < count; ++i) {
      const auto code = static_cast<char32_t>(static_cast<uint32_t>(chars[i]));
      if (code < 0x80) {
        out.push_back(static_cast<char>(code));
        continue;
      }
      const auto found = std::find(mUpperHalf.begin(), mUpperHalf.end(), code);
      if (found == mUpperHalf.end()) break;
      out.push_back(static_cast<char>(0x80 + (found - mUpperHalf.begin())));
    }
    return out;
  }

 private:
  std::array<char32_t, 128> mUpperHalf{};
};

// The Far East encodings through the C library's converters; each character takes at least
// one byte, so no more than the cap's count of characters is ever handed over.
class IconvConverter final : public UnicodeConverter {
 public:
  explicit IconvConverter(iconv_t converter) : mConverter(converter) {}
  ~IconvConverter() override { iconv_close(mConverter); }

  std::string Convert(const wchar_t* chars, size_t count) const override {
    count = std::min(count, kOutputCap);
    std::vector<char> in(count * 4);
    for (size_t i = 0; i < count; ++i) {
      const auto code = static_cast<uint32_t>(chars[i]);
      for (int k = 0; k < 4; ++k) in[i * 4 + k] = static_cast<char>((code >> (8 * k)) & 0xFF);
    }
    std::array<char, kOutputCap> out{};
    char* inNext = in.data();
    size_t inLeft = in.size();
    char* outNext = out.data();
    size_t outLeft = out.size();
    iconv(mConverter, nullptr, nullptr, nullptr, nullptr);
    // Stops at the first character it cannot convert or that does not fit; what came before
    // is complete characters either way.
    iconv(mConverter, &inNext, &inLeft, &outNext, &outLeft);
    return std::string(out.data(), static_cast<size_t>(outNext - out.data()));
  }

 private:
  iconv_t mConverter;
};

const char* IconvNameOf(int textEncoding) {
  switch (textEncoding) {
    case kTextEncodingMacJapanese: return "SHIFT_JIS";
    case kTextEncodingMacKorean: return "EUC-KR";
    case kTextEncodingMacChineseSimp: return "EUC-CN";
    default: return nullptr;
  }
}

}  // namespace

std::unique_ptr<UnicodeConverter> UnicodeConverter::Create(int textEncoding) {
  if (textEncoding == kTextEncodingMacRoman) return std::make_unique<RomanConverter>();
  const char* name = IconvNameOf(textEncoding);
  if (name == nullptr) return nullptr;
  iconv_t converter = iconv_open(name, "UTF-32LE");
  if (converter == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return std::make_unique<IconvConverter>(converter);
}
