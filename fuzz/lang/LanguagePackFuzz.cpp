// Arbitrary bytes read as a language pack. The first byte chooses the system's text encoding
// and preferred language (so "Automatic" and every converter are reached); the rest is the
// pack. Whatever it holds, the table comes out sorted without duplicates, every text within
// the conversion cap, and every parsed key is found again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/lang/UTranslate.h"
#include "platform/lang/UnicodeConverter.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kEncodings[] = {"roman", "japanese", "chinese", "korean"};
  static const char* const kLanguages[] = {"fr_FR.UTF-8", "ja_JP.UTF-8", "zh_CN.UTF-8", "ko_KR.UTF-8",
                                           "de", "es", "it", "C"};
  setenv("KRV_SYSTEM_ENCODING", kEncodings[data[0] & 3], 1);
  setenv("LANGUAGE", kLanguages[(data[0] >> 2) & 7], 1);

  const size_t count = (size - 1) / 4;
  std::vector<wchar_t> chars(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* b = data + 1 + i * 4;
    chars[i] = static_cast<wchar_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
  }
  UTranslate translator;
  translator.ParseDictionaryFile(count, chars.data());

  const auto& table = translator.GetTable();
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string& key = *table[i].mKey;
    Check(key.size() <= UnicodeConverter::kOutputCap);
    Check(table[i].mTranslation->size() <= UnicodeConverter::kOutputCap);
    if (i > 0) {
      const std::string& before = *table[i - 1].mKey;
      Check(std::string_view(before) < std::string_view(key));
    }
    size_t index = table.size();
    Check(translator.FindTranslationIndex(&index, key.size(), key.data()) && index == i);
  }
  return 0;
}
