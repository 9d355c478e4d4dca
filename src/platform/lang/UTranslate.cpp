/*
 * Answers lookups from a table of key and translation pairs that is kept sorted by key bytes. The
 * first lookup loads the language pack into the table; after that a binary search either finds the
 * key or gives the place where it belongs. A missing key is inserted there as its own translation,
 * so the order holds and the next lookup finds it. The static entry points share one singleton,
 * and a reset empties it so that the next lookup loads again.
 */
#include "platform/lang/UTranslate.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/files/FileData.h"
#include "platform/files/FileDescriptor.h"
#include "platform/lang/UnicodeConverter.h"

constinit UTranslate UTranslate::sTranslateSingleton;

namespace {

// Byte-wise order of unsigned bytes; a prefix sorts before the longer text.
int CompareKeys(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  // memcmp is skipped for an empty side, whose view may hold a null pointer.
  const int bytes = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (bytes != 0) return bytes;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::string_view KeyText(size_t length, const char* key) {
  return key == nullptr ? std::string_view() : std::string_view(key, length);
}

}  // namespace

UTranslate::~UTranslate() = default;

const std::string* UTranslate::GetTranslation(int length, const char* key) {
  return sTranslateSingleton.Lookup(length < 0 ? 0 : static_cast<size_t>(length), key);
}

void UTranslate::TranslateCString(char* text, unsigned long capacity) {
  sTranslateSingleton.LookupInPlace(text, capacity);
}

const std::string* UTranslate::Lookup(size_t length, const char* key) {
  if (key == nullptr) length = 0;
  // ReadDictionary sets mLoaded even when it finds no pack, so a missing pack is searched for once
  // and not on every lookup.
  if (!mLoaded) ReadDictionary();
  size_t index = 0;
  if (FindTranslationIndex(&index, length, key)) return mTable[index].mTranslation.get();
  // The failed search left the insertion position in index; it is valid only while the table stays
  // unchanged in between.
  return CreateLostTranslation(index, length, key);
}

void UTranslate::LookupInPlace(char* text, unsigned long capacity) {
  if (text == nullptr || capacity == 0) return;
  // The bounded length lets a buffer without a terminator be used as a key of capacity bytes.
  const size_t length = strnlen(text, capacity);
  const std::string* translation = Lookup(length, text);
  // One byte is held back for the terminator: with capacity 8, a translation of 10 bytes is cut to
  // 7. With capacity 1 only the terminator is written.
  const size_t kept = std::min<size_t>(translation->size(), capacity - 1);
  std::memmove(text, translation->data(), kept);
  text[kept] = '\0';
}

void UTranslate::ReadDictionary() {
  mLoaded = true;
  try {
    FileDescriptor pack;
    if (!pack.FindImportantFile(FileDescriptor::kLanguagePackFolder, nullptr, kLanguagePackName)) return;
    FileData file(pack, 0, 0, 0);
    const std::optional<std::vector<uint8_t>> content = file.ReadContent(kMaxPackBytes);
    if (!content) return;
    // Little-endian 32-bit characters; a last partial character is ignored.
    const size_t count = content->size() / 4;
    std::vector<wchar_t> chars(count);
    const uint8_t* bytes = content->data();
    for (size_t i = 0; i < count; ++i, bytes += 4) {
      // Each byte is widened before its shift, so the top byte cannot run into a sign bit. The
      // bytes 3C 00 00 00 give 0x3C, "<".
      const uint32_t value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                             uint32_t{bytes[3]} << 24;
      chars[i] = static_cast<wchar_t>(value);
    }
    ParseDictionaryFile(count, chars.data());
  } catch (const std::bad_alloc&) {
    // Out of memory while reading counts as no pack; what was parsed is kept.
  }
}

bool UTranslate::FindTranslationIndex(size_t* index, size_t length, const char* key) const {
  const std::string_view wanted = KeyText(length, key);
  size_t found = 0;
  bool present = false;
  if (!mTable.empty()) {
    // Comparing with the last key first settles keys beyond the end. With keys "A", "C" and "E",
    // "F" gives index 3 and absent, while "B" goes to the search below and gives index 1 and
    // absent.
    const int againstLast = CompareKeys(wanted, *mTable.back().mKey);
    if (againstLast > 0) {
      found = mTable.size();
    } else if (againstLast == 0) {
      found = mTable.size() - 1;
      present = true;
    } else {
      // The last record is left out because its key is known to be greater. The search therefore
      // ends at that record at the latest, and mTable[found] is always a valid element.
      const auto before = std::lower_bound(mTable.begin(), mTable.end() - 1, wanted,
                                           [](const StringRecord& record, std::string_view k) {
                                             return CompareKeys(*record.mKey, k) < 0;
                                           });
      found = static_cast<size_t>(before - mTable.begin());
      present = CompareKeys(*mTable[found].mKey, wanted) == 0;
    }
  }
  if (index != nullptr) *index = found;
  return present;
}

const std::string* UTranslate::CreateLostTranslation(size_t index, size_t length, const char* key) {
  const std::string_view text = KeyText(length, key);
  StringRecord record{std::make_unique<std::string>(text), std::make_unique<std::string>(text)};
  // Taken before the record is moved into the table; moving the unique_ptr leaves the string at
  // the same address.
  const std::string* translation = record.mTranslation.get();
  mTable.insert(mTable.begin() + static_cast<std::ptrdiff_t>(std::min(index, mTable.size())), std::move(record));
  return translation;
}

void UTranslate::SortAndKeepFirst() {
  const auto less = [](const StringRecord& a, const StringRecord& b) { return CompareKeys(*a.mKey, *b.mKey) < 0; };
  // The sort must be stable: records with equal keys stay in the order they were added, and unique
  // then keeps the earliest.
  std::stable_sort(mTable.begin(), mTable.end(), less);
  const auto end = std::unique(mTable.begin(), mTable.end(), [](const StringRecord& a, const StringRecord& b) {
    return CompareKeys(*a.mKey, *b.mKey) == 0;
  });
  mTable.erase(end, mTable.end());
}
// Destroys the strings that earlier lookups returned, so callers must not use those pointers after
// a reset.
void UTranslate::ResetTranslationsImp() {
  mTable.clear();
  mTable.shrink_to_fit();
  mSystemConverter.reset();
  mRomanConverter.reset();
  mLoaded = false;
  mLanguage = kEnglish;
}
