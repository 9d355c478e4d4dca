// Reading the language pack: settings first, then the entries between "<STRINGS>" and
// "</STRINGS>". Every position is checked against the limit of its step before it is used,
// and every step moves on, so no pack can make the reader run past its text or loop.
#include <array>
#include <cwchar>
#include <string>
#include <string_view>

#include "platform/lang/SystemLocale.h"
#include "platform/lang/TagScanner.h"
#include "platform/lang/UTranslate.h"
#include "platform/lang/UnicodeConverter.h"
#include "platform/lang/XMLTextCleaning.h"

namespace {

// One row for each language. The tags must be exactly 4 and 5 characters long, because GetLanguage
// copies them into buffers of 5 and 6 with their terminators.
struct LanguageInfo {
  int32_t code;
  const wchar_t* openTag;
  const wchar_t* closeTag;
  const char* prefix;
  int requiredEncoding;  // -1: any
};

// English has to stay first, since InfoOf falls back to the first row.
constexpr std::array<LanguageInfo, 8> kLanguages{{
    {UTranslate::kEnglish, L"<en>", L"</en>", "en", -1},
    {UTranslate::kFrench, L"<fr>", L"</fr>", "fr", kTextEncodingMacRoman},
    {UTranslate::kGerman, L"<de>", L"</de>", "de", kTextEncodingMacRoman},
    {UTranslate::kItalian, L"<it>", L"</it>", "it", kTextEncodingMacRoman},
    {UTranslate::kSpanish, L"<es>", L"</es>", "es", kTextEncodingMacRoman},
    {UTranslate::kChinese, L"<zh>", L"</zh>", "zh", kTextEncodingMacChineseSimp},
    {UTranslate::kJapanese, L"<ja>", L"</ja>", "ja", kTextEncodingMacJapanese},
    {UTranslate::kKorean, L"<ko>", L"</ko>", "ko", kTextEncodingMacKorean},
}};

const LanguageInfo& InfoOf(int32_t code) {
  for (const LanguageInfo& info : kLanguages) {
    if (info.code == code) return info;
  }
  return kLanguages[0];
}

// The setting words in the order they are tried; "Auto" and "Automatic" ask the system.
constexpr int32_t kAutomatic = -1;
// Table order decides, not the order in the pack: a value holding both "Korean" and "French"
// selects French, because each word is searched for through the whole value in turn.
constexpr std::pair<std::wstring_view, int32_t> kSettingWords[] = {
    {L"Auto", kAutomatic},           {L"Automatic", kAutomatic},        {L"French", UTranslate::kFrench},
    {L"German", UTranslate::kGerman}, {L"Italian", UTranslate::kItalian}, {L"Spanish", UTranslate::kSpanish},
    {L"Chinese", UTranslate::kChinese}, {L"Japanese", UTranslate::kJapanese}, {L"Korean", UTranslate::kKorean},
};

constexpr std::wstring_view kXmlDeclaration = L"<?xml";
constexpr std::wstring_view kSettingsOpen = L"<settings>";
constexpr std::wstring_view kSettingsClose = L"</settings>";
constexpr std::wstring_view kLanguageOpen = L"<language>";
constexpr std::wstring_view kLanguageClose = L"</language>";
constexpr std::wstring_view kStringsOpen = L"<STRINGS>";
constexpr std::wstring_view kStringsClose = L"</STRINGS>";
constexpr std::wstring_view kEntryOpen = L"<E>";
constexpr std::wstring_view kEntryClose = L"</E>";
constexpr std::wstring_view kKeyOpen = L"<KEY>";
constexpr std::wstring_view kKeyClose = L"</KEY>";

// A byte-order mark read with its two bytes exchanged.
constexpr uint32_t kSwappedMark = 65534;

// Swaps the low two bytes of each character and drops the upper half, so 0x3C00 becomes 0x003C.
// The change is made in the caller's buffer.
void UnswapCharacters(size_t count, wchar_t* chars) {
  for (size_t i = 0; i < count; ++i) {
    const auto low = static_cast<uint32_t>(chars[i]) & 0xFFFF;
    chars[i] = static_cast<wchar_t>(((low & 0xFF) << 8) | (low >> 8));
  }
}

}  // namespace

// The steps depend on their order: GetLanguage must run before ParseEntries, because it supplies
// the tags to search for and creates the converters that the entries pass through. An early return
// adds no entries, though the language may already be recorded.
void UTranslate::ParseDictionaryFile(size_t count, wchar_t* chars) {
  if (chars == nullptr || count < 1) return;
  if (static_cast<uint32_t>(chars[0]) == kSwappedMark) UnswapCharacters(count, chars);

  const std::optional<size_t> declaration = ScanForTag(chars, 0, count, kXmlDeclaration);
  if (!declaration) return;
  wchar_t openTag[5] = {};
  wchar_t closeTag[6] = {};
  const size_t afterSettings = GetLanguage(openTag, closeTag, *declaration, count, chars);
  // Covers both incomplete settings, for which GetLanguage returns count, and settings with
  // nothing after them.
  if (afterSettings >= count) return;

  const std::optional<size_t> strings = ScanForTag(chars, afterSettings, count, kStringsOpen);
  if (!strings) return;
  const size_t begin = *strings + kStringsOpen.size();
  if (begin >= count) return;
  // Without "</STRINGS>" the entries are read up to the end of the text.
  const size_t end = ScanForTag(chars, begin, count, kStringsClose).value_or(count);
  if (begin >= end) return;
  ParseEntries(begin, end, openTag, closeTag, count, chars);
}

// Walks the entries between begin and end. For "<E><KEY>Gain</KEY><fr>Volume</fr></E>" at position
// 0 with the French tags, the key spans 8 to 12, the text 22 to 28, entryEnd is 33 and the next
// search starts at 37.
void UTranslate::ParseEntries(size_t begin, size_t end, const wchar_t* openTag, const wchar_t* closeTag,
                              size_t count, const wchar_t* chars) {
  const std::wstring_view open(openTag, std::wcslen(openTag));
  const std::wstring_view close(closeTag, std::wcslen(closeTag));
  const size_t tableBefore = mTable.size();
  size_t position = begin;
  while (position < end) {
    const std::optional<size_t> entryOpen = ScanForTag(chars, position, end, kEntryOpen);
    if (!entryOpen) break;
    const size_t content = *entryOpen + kEntryOpen.size();
    if (content >= end) break;
    const std::optional<size_t> entryClose = ScanForTag(chars, content, end, kEntryClose);
    // An entry without "</E>" reaches to end, which puts next beyond end and makes this the last
    // pass of the loop.
    const size_t entryEnd = entryClose.value_or(end);
    if (entryEnd <= content) break;
    // The next entry is looked for after this one's "</E>" (past the entries without one).
    const size_t next = entryEnd + kEntryClose.size();

    const std::optional<size_t> keyOpen = ScanForTag(chars, content, entryEnd, kKeyOpen);
    // When the tag is absent, entryEnd stands in for the position, so the following scan has an
    // empty range and finds nothing.
    const size_t keyBegin = keyOpen ? *keyOpen + kKeyOpen.size() : entryEnd;
    const std::optional<size_t> keyClose = ScanForTag(chars, keyBegin, entryEnd, kKeyClose);
    if (!keyOpen || !keyClose) {
      position = next;
      continue;
    }
    // The search starts after "</KEY>", so a language tag inside the key cannot be taken for the
    // translation. An entry that lacks the chosen language is skipped, and its key later
    // translates to itself.
    const std::optional<size_t> textOpen = ScanForTag(chars, *keyClose + kKeyClose.size(), entryEnd, open);
    const size_t textBegin = textOpen ? *textOpen + open.size() : entryEnd;
    if (textBegin >= entryEnd) {
      position = next;
      continue;
    }
    const std::optional<size_t> textClose = ScanForTag(chars, textBegin, entryEnd, close);
    // A translation that runs to the end of the text, closed by nothing, is the last entry
    // of a pack that was cut off: its text is not whole, so it is not used.
    if (!textClose && entryEnd == count) break;
    // A translation whose own closing tag is missing runs up to the end of its entry.
    const size_t textEnd = textClose.value_or(entryEnd);
    if (*keyClose > keyBegin && textEnd > textBegin) {
      // Keys are stored in Mac OS Roman because callers look them up in those bytes; only the
      // translation uses the system's encoding.
      std::string key = UnicodeToRoman(*keyClose - keyBegin, chars + keyBegin);
      std::string translation = UnicodeToMultibyte(textEnd - textBegin, chars + textBegin);
      StripXMLComments(key);
      StripXMLComments(translation);
      mTable.push_back({std::make_unique<std::string>(std::move(key)),
                        std::make_unique<std::string>(std::move(translation))});
    }
    position = next;
  }
  // FindTranslationIndex searches by halving, so new records must be sorted before any lookup.
  // Sorting once after the loop avoids keeping the order on each push_back.
  if (mTable.size() != tableBefore) SortAndKeepFirst();
}

// The language, both tags and the converters are set on every path, with English as the default.
// Incomplete settings show only in the return value.
size_t UTranslate::GetLanguage(wchar_t openTag[5], wchar_t closeTag[6], size_t start, size_t count,
                               const wchar_t* chars) {
  int32_t language = kEnglish;
  std::optional<size_t> settingsClose;
  const std::optional<size_t> settingsOpen = ScanForTag(chars, start, count, kSettingsOpen);
  if (settingsOpen) {
    const size_t inside = *settingsOpen + kSettingsOpen.size();
    settingsClose = ScanForTag(chars, inside, count, kSettingsClose);
    // The language is still read when "</settings>" is missing, although the caller then stops
    // before the entries.
    const size_t settingsEnd = settingsClose.value_or(count);
    const std::optional<size_t> valueOpen = ScanForTag(chars, inside, settingsEnd, kLanguageOpen);
    if (valueOpen) {
      const size_t valueEnd = ScanForTag(chars, *valueOpen, settingsEnd, kLanguageClose).value_or(settingsEnd);
      for (const auto& [word, code] : kSettingWords) {
        if (ScanForTag(chars, *valueOpen, valueEnd, word)) {
          language = code == kAutomatic ? GetSystemLanguage() : code;
          break;
        }
      }
    }
  }

  mLanguage = language;
  const LanguageInfo& info = InfoOf(language);
  // wcsncpy copies exactly the 4 characters of the tag and so writes no terminator, which is why
  // the next line adds one. The closing tag needs the same.
  std::wcsncpy(openTag, info.openTag, 4);
  openTag[4] = L'\0';
  std::wcsncpy(closeTag, info.closeTag, 5);
  closeTag[5] = L'\0';
  mRomanConverter = UnicodeConverter::Create(kTextEncodingMacRoman);
  mSystemConverter = UnicodeConverter::Create(GetSystemTextEncoding());

  if (!settingsOpen || !settingsClose) return count;
  return *settingsClose + kSettingsClose.size();
}

// Matches only the start of the locale name: "fr_FR.UTF-8" gives French when the system encoding
// is Mac OS Roman, while "ja_JP.UTF-8" with that encoding gives English, since Japanese requires
// its own.
int32_t UTranslate::GetSystemLanguage() const {
  const std::string preferred = GetPreferredLanguage();
  if (preferred.empty()) return kEnglish;
  for (const char* prefix : {"en", "fr", "it", "es", "ja", "de", "zh", "ko"}) {
    if (!preferred.starts_with(prefix)) continue;
    for (const LanguageInfo& info : kLanguages) {
      if (std::string_view(info.prefix) != prefix) continue;
      const bool encodingFits = info.requiredEncoding < 0 || info.requiredEncoding == GetSystemTextEncoding();
      // The first row with the matching prefix settles the result, so an unsuitable encoding ends
      // in English without trying further languages.
      return encodingFits ? info.code : kEnglish;
    }
  }
  return kEnglish;
}

// Gives empty text when there is no converter, which is the case until GetLanguage has run and
// after a reset. Escapes are cleaned in the converted bytes, not in the wide characters.
std::string UTranslate::UnicodeToRoman(size_t count, const wchar_t* chars) const {
  if (!mRomanConverter || chars == nullptr) return {};
  std::string text = mRomanConverter->Convert(chars, count);
  CleanXMLEscapeSequences(text);
  return text;
}

// Follows the same steps as UnicodeToRoman, but through the converter that GetLanguage created for
// the encoding reported by GetSystemTextEncoding. A later change of that setting has no effect
// until the settings are read again.
std::string UTranslate::UnicodeToMultibyte(size_t count, const wchar_t* chars) const {
  if (!mSystemConverter || chars == nullptr) return {};
  std::string text = mSystemConverter->Convert(chars, count);
  CleanXMLEscapeSequences(text);
  return text;
}
