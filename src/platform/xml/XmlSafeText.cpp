/*
 * Tests text against the bytes the reader cannot take back at a given place, to replace or refuse
 * them.
 */
#include "platform/xml/XmlSafeText.h"

namespace XML {

bool IsUnwritable(unsigned char byte, TextPlace place) {
  if (byte == 0 || byte == 0xFF) return true;
  return place == TextPlace::kElementText ? byte == '<' : byte == '"';
}

// Swaps byte for byte, so the length stays: a<b becomes a_b as element text but is unchanged as an
// attribute value.
std::string MakeWritable(std::string_view text, TextPlace place) {
  std::string safe(text);
  for (char& c : safe) {
    if (IsUnwritable(static_cast<unsigned char>(c), place)) c = kReplacementCharacter;
  }
  return safe;
}

bool CanWriteExactly(std::string_view text, TextPlace place) {
  for (char c : text) {
    if (IsUnwritable(static_cast<unsigned char>(c), place)) return false;
    if (place == TextPlace::kElementText && c == '\r') return false;
  }
  return true;
}

}  // namespace XML
