#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/lang/UnicodeConverter.h"

// The process-wide translator of parameter names and popup items: English key text (Mac OS
// Roman) to the user's language (the system's text encoding), from the language pack
// "Tavrin Language Pack.ecs". The pack is read once, on the first lookup; a key the pack
// lacks translates to itself and is remembered. Used on the host's thread only; holds no
// lock.
class UTranslate {
 public:
  enum Language : int32_t {
    kEnglish = 0,
    kFrench = 1,
    kGerman = 2,
    kItalian = 3,
    kSpanish = 4,
    kChinese = 5,
    kJapanese = 6,
    kKorean = 7,
  };

  // One key and its translation. The strings live on the heap, so a translation handed out
  // stays where it is while the table grows.
  struct StringRecord {
    std::unique_ptr<std::string> mKey;
    std::unique_ptr<std::string> mTranslation;
  };

  static constexpr const char* kLanguagePackName = "Tavrin Language Pack.ecs";
  // A larger pack is not read (every key then translates to itself).
  static constexpr uint64_t kMaxPackBytes = uint64_t{64} << 20;

  static UTranslate sTranslateSingleton;

  // Nothing to run at load, so a lookup from any other static initialiser finds it ready.
  constexpr UTranslate() = default;
  ~UTranslate();
  UTranslate(const UTranslate&) = delete;
  UTranslate& operator=(const UTranslate&) = delete;

  // The translation of a key given as length and bytes (a negative length or null bytes is
  // the empty key), owned by the translator and never null.
  static const std::string* GetTranslation(int length, const char* key);
  // Replaces the zero-terminated text by its translation, cut to capacity - 1 bytes and
  // terminated. A capacity of 0 or a null text changes nothing.
  static void TranslateCString(char* text, unsigned long capacity);
  // Back to the state at load: the pack is read again on the next lookup.
  static void ResetTranslations() { sTranslateSingleton.ResetTranslationsImp(); }

  // The same on this translator (the class operations use the singleton).
  const std::string* Lookup(size_t length, const char* key);
  void LookupInPlace(char* text, unsigned long capacity);

  // Looks for the pack in the well-known folders and parses it; sets loaded in every case.
  void ReadDictionary();
  // Parses count characters (the byte-swapped form is converted in place) into the table.
  void ParseDictionaryFile(size_t count, wchar_t* chars);
  // Reads the settings from start: records the language, writes its element tags (4 and 5
  // characters, zero-terminated) and creates the converters. Returns the position after
  // "</settings>", or count when the settings are incomplete.
  size_t GetLanguage(wchar_t openTag[5], wchar_t closeTag[6], size_t start, size_t count, const wchar_t* chars);
  // The language of the system's first preferred language, when the system's text encoding
  // is the one that language needs; else English.
  int32_t GetSystemLanguage() const;

  bool FindTranslationIndex(size_t* index, size_t length, const char* key) const;
  const std::string* CreateLostTranslation(size_t index, size_t length, const char* key);

  // count characters to Mac OS Roman, respectively the system's text encoding (at most
  // 1024 bytes, up to the first character the encoding lacks), escapes decoded.
  std::string UnicodeToRoman(size_t count, const wchar_t* chars) const;
  std::string UnicodeToMultibyte(size_t count, const wchar_t* chars) const;

  void ResetTranslationsImp();

  bool IsLoaded() const { return mLoaded; }
  int32_t GetChosenLanguage() const { return mLanguage; }
  const std::vector<StringRecord>& GetTable() const { return mTable; }

 private:
  void ParseEntries(size_t begin, size_t end, const wchar_t* openTag, const wchar_t* closeTag, size_t count,
                    const wchar_t* chars);
  // Sorts the table once and keeps the first record of every key.
  void SortAndKeepFirst();

  std::vector<StringRecord> mTable;
  bool mLoaded = false;
  int32_t mLanguage = kEnglish;
  std::unique_ptr<UnicodeConverter> mSystemConverter;
  std::unique_ptr<UnicodeConverter> mRomanConverter;
};
