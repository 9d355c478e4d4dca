#include <string_view>

#include "platform/files/FileDescriptor.h"

namespace {

size_t ReplaceEach(unsigned char* characters, size_t length, std::string_view set, char replacement) {
  size_t replaced = 0;
  for (size_t i = 0; i < length; ++i) {
    if (set.find(static_cast<char>(characters[i])) != std::string_view::npos) {
      characters[i] = static_cast<unsigned char>(replacement);
      ++replaced;
    }
  }
  return replaced;
}

}  // namespace

bool FileDescriptor::MakeFilenameXPlatformFriendly(StringPtr name, char replacement) {
  if (name == nullptr) return false;
  unsigned char* characters = name + 1;
  const size_t length = name[0];
  // A replacement that is itself a separator would undo the cleaning.
  if (replacement == '/' || replacement == '\0' || replacement == '.') replacement = '_';

  // Separators and NUL never stay, whatever else the name holds; they count as the second
  // stage's characters. A name of only dots would name the folder itself or its parent.
  const bool replacedSeparator = ReplaceEach(characters, length, std::string_view("/\0", 2), replacement) > 0;
  const std::string_view whole(reinterpret_cast<const char*>(characters), length);
  const bool replacedDots = (whole == "." || whole == "..") && ReplaceEach(characters, length, ".", replacement) > 0;

  if (ReplaceEach(characters, length, ":", replacement) > 0) return true;
  if (ReplaceEach(characters, length, "*?<>\\\"", replacement) > 0 || replacedSeparator) return true;
  if (replacedDots) return true;
  return ReplaceEach(characters, length, "*?<>\\\" ", replacement) > 0;
}
