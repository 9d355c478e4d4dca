/*
 * Holds a text in one std::string and keeps the process-wide directories. The searches turn npos
 * into -1, and the path operations lean on that: Path and RemoveExtension feed ReverseFind into
 * Left, where "not found" ends as the empty text. Const methods answer a new String, while the
 * others edit mText in place. The start and base directories are created on demand under one
 * mutex, and both the base and the master directory fall back to the start directory while they
 * are empty.
 */
#include "gl/runtime/String.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace OGL_KRV6_AE {

namespace {
// vsnprintf answers the length it wanted to write, so n only tells an error apart; the text itself
// ends at the buffer's terminator.
std::string Formatted(const char* format, va_list args) {
  char buffer[4096];
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return std::string();
  return std::string(buffer);
}

// A ':' wins even when a '/' follows it: "a:b/c" gives 1, not 3.
std::size_t LastSeparator(const std::string& s) {
  const std::size_t colon = s.rfind(':');
  return colon != std::string::npos ? colon : s.rfind('/');
}
}  // namespace

String::String(const char* format, ...) {
  if (format == nullptr) return;
  va_list args;
  va_start(args, format);
  mText = Formatted(format, args);
  va_end(args);
}

String::~String() = default;

// A negative start counts as 0; a start at or past the end answers -1.
int String::Find(char c, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  const std::size_t at = mText.find(c, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int String::ReverseFind(char c) const {
  const std::size_t at = mText.rfind(c);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

String& String::MakeUpper() {
  // toupper is undefined for negative values other than EOF, which a signed char above 127 would
  // become.
  for (char& c : mText) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

String& String::MakeLower() {
  for (char& c : mText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return *this;
}

String& String::Format(const char* format, ...) {
  if (format == nullptr) return *this;
  va_list args;
  va_start(args, format);
  // The result is complete before mText changes, so an argument may point into this very text.
  mText = Formatted(format, args);
  va_end(args);
  return *this;
}

bool String::Contains(const char* text) const {
  return !mText.empty() && text != nullptr && mText.find(text) != std::string::npos;
}

// strstr finds an empty text anywhere, so an empty text on either side is answered with false
// first.
bool String::IsContainedIn(const char* text) const {
  return !mText.empty() && text != nullptr && text[0] != '\0' && std::strstr(text, mText.c_str()) != nullptr;
}

bool String::EndsWith(const char* text) const {
  if (text == nullptr) return false;
  const std::size_t n = std::strlen(text);
  // Keeps size() - n below from wrapping around.
  if (n == 0 || n > mText.size()) return false;
  return mText.compare(mText.size() - n, n, text) == 0;
}

String String::Left(int count) const {
  if (count <= 0) return String();
  return String(mText.substr(0, static_cast<std::size_t>(count)));
}

String String::Mid(int start, int count) const {
  // A start equal to the length is allowed and gives the empty text. The check comes first, so a
  // bad start throws even with a count of 0.
  if (start < 0 || start > GetLength()) throw std::out_of_range("String::Mid");
  if (count <= 0) return String();
  return String(mText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

String String::Path() const { return Left(ReverseFind('/') + 1); }

String String::FileName() const {
  const std::size_t at = mText.rfind(':');
  return at == std::string::npos ? *this : String(mText.substr(at + 1));
}

String String::Extension() const {
  const std::size_t at = mText.rfind('.');
  String result = at == std::string::npos ? *this : String(mText.substr(at + 1));
  result.MakeLower();
  return result;
}

String String::Replace(const char* characters, char replacement) const {
  String result = *this;
  if (characters == nullptr) return result;
  // strchr also matches the terminator of the set, so a zero inside the text has to be left out
  // explicitly.
  for (char& c : result.mText)
    if (c != '\0' && std::strchr(characters, c) != nullptr) c = replacement;
  return result;
}

String String::Replace(const char* find, const char* replacement) const {
  // An empty find would match at the same position forever.
  if (find == nullptr || find[0] == '\0') return *this;
  const std::string with = replacement != nullptr ? replacement : "";
  const std::size_t n = std::strlen(find);
  std::string out;
  std::size_t from = 0;
  // Only the source is searched, never the inserted text: replacing "X" by "XX" in "aXb" gives
  // "aXXb" and ends.
  for (std::size_t at = mText.find(find); at != std::string::npos; at = mText.find(find, from)) {
    out.append(mText, from, at - from);
    out += with;
    from = at + n;
  }
  out.append(mText, from, std::string::npos);
  return String(out);
}

String& String::RemoveExtension() {
  *this = Left(ReverseFind('.'));
  return *this;
}

// "clip.mov" becomes "clip.png" for both "png" and ".png"; null leaves "clip.".
String& String::ReplaceFileExtension(const char* extension) {
  RemoveExtension();
  const char* e = extension != nullptr ? extension : "";
  if (e[0] != '.') mText += ".";
  mText += e;
  return *this;
}

String String::RemoveFirstSubDir() {
  const std::size_t at = mText.find('/');
  if (at == std::string::npos) return String();
  String first(mText.substr(0, at));
  mText.erase(0, at + 1);
  return first;
}

// For "a/b/c/file" the tail is "file" and the head "a/b/c"; the head splits into "a/b/" and "c",
// so the text becomes "a/b/file". The separator is chosen anew for the head. Without a separator
// the text stays and the answer is empty.
String String::RemoveLastSubDir() {
  const std::size_t at = LastSeparator(mText);
  const std::string head = at == std::string::npos ? std::string() : mText.substr(0, at);
  const std::string tail = at == std::string::npos ? mText : mText.substr(at + 1);
  const std::size_t headAt = LastSeparator(head);
  const std::string name = headAt == std::string::npos ? head : head.substr(headAt + 1);
  const std::string kept = headAt == std::string::npos ? std::string() : head.substr(0, headAt + 1);
  mText = kept + tail;
  return String(name);
}

String* gStartDir = nullptr;
String* gBaseDirectory = nullptr;
String gMasterDirectory;

namespace {
// Built on the first call, so it also works from static initialisers of other sources.
std::mutex& DirectoryMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

String& GetStartDir() {
  std::lock_guard<std::mutex> lock(DirectoryMutex());
  if (gStartDir == nullptr) gStartDir = new String();
  return *gStartDir;
}

// The inner scope releases the mutex before GetStartDir, which locks the same non-recursive mutex
// and would otherwise deadlock.
String& GetBaseDirectory() {
  {
    std::lock_guard<std::mutex> lock(DirectoryMutex());
    if (gBaseDirectory != nullptr && gBaseDirectory->GetLength() > 0) return *gBaseDirectory;
  }
  return GetStartDir();
}

// The std::string wrapper selects the plain constructor. A bare const char* would select the
// printf-style one, and a '%' in a directory name would be read as a conversion.
void SetBaseDirectory(const char* directory) {
  std::lock_guard<std::mutex> lock(DirectoryMutex());
  if (gBaseDirectory == nullptr) gBaseDirectory = new String();
  *gBaseDirectory = String(std::string(directory != nullptr ? directory : ""));
}

String& GetMasterDirectory() {
  if (gMasterDirectory.GetLength() > 0) return gMasterDirectory;
  return GetStartDir();
}

}  // namespace OGL_KRV6_AE
