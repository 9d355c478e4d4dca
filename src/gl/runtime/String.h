#pragma once

#include <string>

#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// A text with path operations. Positions are ints, -1 meaning not found; a null text
// argument counts as empty. Formatting goes through a 4096-character buffer, so a longer
// result is cut to 4095 characters.
class KRV_GL_EXPORT String {
 public:
  String() = default;
  String(const std::string& text) : mText(text) {}
  String(const String& other) = default;
  String& operator=(const String& other) = default;
  // printf-style; a null format gives the empty text.
  explicit String(const char* format, ...) __attribute__((format(printf, 2, 3)));
  virtual ~String();

  int GetLength() const { return static_cast<int>(mText.size()); }
  operator const char*() const { return mText.c_str(); }
  const std::string& str() const { return mText; }

  int Find(char c, int start) const;
  int FindFirst(char c) const { return Find(c, 0); }
  int ReverseFind(char c) const;
  String& MakeUpper();
  String& MakeLower();
  // Replaces the text with the formatted result; a null format leaves it.
  String& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool Contains(const char* text) const;
  bool IsContainedIn(const char* text) const;
  bool EndsWith(const char* text) const;
  String Left(int count) const;
  // Throws std::out_of_range for a start outside the text.
  String Mid(int start, int count) const;
  // Up to and including the last '/'.
  String Path() const;
  // After the last ':' only; the whole text without one.
  String FileName() const;
  // After the last '.', lower-cased; the whole text lower-cased without one.
  String Extension() const;
  // Every character that occurs in `characters` replaced by `replacement`.
  String Replace(const char* characters, char replacement) const;
  // Every occurrence of `find`, scanning on after each inserted replacement.
  String Replace(const char* find, const char* replacement) const;
  void Empty() { mText.clear(); }
  // Keeps the text before the last '.'; a text without '.' becomes empty.
  String& RemoveExtension();
  String& ReplaceFileExtension(const char* extension);
  // The text before the first '/', removed with that '/'; empty (the text unchanged) without.
  String RemoveFirstSubDir();
  // The name of the last directory, removed from the text (a/b/c/file answers c and leaves
  // a/b/file). The separator is the last ':', or the last '/' when there is no ':'.
  String RemoveLastSubDir();
  // Leaves the text as it is ("::" is not collapsed).
  void FixPath() {}

 private:
  std::string mText;
};

// The process-wide directories: the start directory is never set by the library; the base
// directory is set by SetBaseDirectory; the master directory is never set.
KRV_GL_EXPORT extern String* gStartDir;
KRV_GL_EXPORT extern String* gBaseDirectory;
KRV_GL_EXPORT extern String gMasterDirectory;
KRV_GL_EXPORT String& GetStartDir();
KRV_GL_EXPORT String& GetBaseDirectory();
KRV_GL_EXPORT void SetBaseDirectory(const char* directory);
KRV_GL_EXPORT String& GetMasterDirectory();

}  // namespace OGL_KRV6_AE
