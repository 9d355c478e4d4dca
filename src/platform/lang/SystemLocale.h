#pragma once

#include <string>

// The two facts about the user's system that the translator asks for: the first preferred
// language and the system's legacy text encoding (Mac encoding codes).
enum SystemTextEncoding : int {
  kTextEncodingMacRoman = 0,
  kTextEncodingMacJapanese = 1,
  kTextEncodingMacKorean = 3,
  kTextEncodingMacChineseSimp = 25,
};

// The first preferred language as the locale names it ("fr_FR.UTF-8"): the first entry of
// LANGUAGE (a colon list), else LC_ALL, LC_MESSAGES, LANG. Empty when none is set or the
// locale is "C" or "POSIX".
std::string GetPreferredLanguage();

// The setting KRV_SYSTEM_ENCODING: "roman" (also the default and anything unknown),
// "japanese", "chinese" or "korean", or the encoding's number.
int GetSystemTextEncoding();
