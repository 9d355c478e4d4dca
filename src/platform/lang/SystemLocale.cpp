/*
 * Reads the user's language and legacy text encoding from environment variables. Both are looked
 * up afresh on each call, with nothing cached, and an unset variable is treated like an empty one.
 * An encoding setting that matches no known word or number gives Mac OS Roman.
 */
#include "platform/lang/SystemLocale.h"

#include <cstdlib>
#include <string_view>

namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

bool SameAsciiText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string GetPreferredLanguage() {
  std::string_view languages = Variable("LANGUAGE");
  // Without a colon, find gives npos and the whole value is taken. A value such as ":fr" has an
  // empty first entry and falls through to the other variables.
  std::string_view first = languages.substr(0, languages.find(':'));
  if (first.empty()) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      first = Variable(name);
      if (!first.empty()) break;
    }
  }
  if (first == "C" || first == "POSIX" || first.starts_with("C.")) return {};
  return std::string(first);
}

int GetSystemTextEncoding() {
  const std::string_view setting = Variable("KRV_SYSTEM_ENCODING");
  if (SameAsciiText(setting, "japanese") || setting == "1") return kTextEncodingMacJapanese;
  if (SameAsciiText(setting, "korean") || setting == "3") return kTextEncodingMacKorean;
  if (SameAsciiText(setting, "chinese") || setting == "25") return kTextEncodingMacChineseSimp;
  return kTextEncodingMacRoman;
}
