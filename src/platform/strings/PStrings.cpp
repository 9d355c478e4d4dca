/*
 * Converts by moving raw bytes between the two layouts. No function takes a buffer size, so
 * callers must provide room for the longest result.
 */
#include "platform/strings/PStrings.h"

#include <charconv>
#include <cstring>
#include <new>

void c2pstrcpy(unsigned char* dst, const char* src) {
  size_t length = std::strlen(src);
  // Leaves room for the prefix and the closing zero: a 300-byte source gives prefix 254 and a zero
  // at dst[255].
  if (length >= 255) length = 254;
  std::memmove(dst + 1, src, length);
  // Written after the move, so src and dst may be the same buffer.
  dst[0] = static_cast<unsigned char>(length);
  dst[length + 1] = 0;
}

void C2PString(const char* src, unsigned char* dst) { c2pstrcpy(dst, src); }
void C2PString(const std::string& src, unsigned char* dst) { c2pstrcpy(dst, src.c_str()); }

void C2PString63(const char* src, unsigned char* dst) {
  size_t length = std::strlen(src);
  if (length >= 64) length = 63;
  std::memmove(dst + 1, src, length);
  dst[0] = static_cast<unsigned char>(length);
}

void p2cstrcpy(char* dst, const unsigned char* src) {
  // Read before the move, because converting in place overwrites the prefix.
  const size_t length = src[0];
  std::memmove(dst, src + 1, length);
  dst[length] = 0;
}

void P2CString(const unsigned char* src, char* dst) { p2cstrcpy(dst, src); }

void P2CString(const unsigned char* src, std::string& dst) {
  char buffer[264];
  p2cstrcpy(buffer, src);
  try {
    dst = buffer;
  } catch (const std::bad_alloc&) {
    dst.clear();
  }
}

void PStringCopy(const unsigned char* src, unsigned char* dst) { std::memmove(dst, src, size_t{src[0]} + 1); }

void PStringConcat(unsigned char* dst, const unsigned char* src) {
  const size_t have = dst[0];
  size_t add = src[0];
  // With 250 bytes present and 10 to add, only 5 are taken.
  if (have + add > 255) add = 255 - have;
  std::memmove(dst + 1 + have, src + 1, add);
  dst[0] = static_cast<unsigned char>(have + add);
}

bool ComparePStr(const unsigned char* a, const unsigned char* b) {
  // Equal lengths are required first, so memcmp never reads past the shorter text.
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

void OurStrlwr2(char* text) {
  for (; *text != 0; ++text) {
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
  }
}

void NumToString(int number, unsigned char* dst) {
  // The longest 32-bit value, -2147483648, needs 11 characters, so to_chars always has room.
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  const size_t length = static_cast<size_t>(result.ptr - buffer);
  dst[0] = static_cast<unsigned char>(length);
  std::memcpy(dst + 1, buffer, length);
}

size_t UTF16StringLength(const unsigned short* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

unsigned short* UTF16StringCreateWithCString(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text);
  auto* units = new unsigned short[length + 1];
  // The cast stops sign extension where char is signed: byte 0xE9 becomes 0x00E9, not 0xFFE9.
  for (size_t i = 0; i < length; ++i) units[i] = static_cast<unsigned char>(text[i]);
  units[length] = 0;
  return units;
}

unsigned short* UTF16StringCreateWithPString(const unsigned char* text) {
  std::string s;
  // If memory fails here, s is empty and the result is an array holding just the zero unit.
  P2CString(text, s);
  return UTF16StringCreateWithCString(s.c_str());
}
