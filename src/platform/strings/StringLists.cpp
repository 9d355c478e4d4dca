/*
 * Fetches a row by list and number, fills in its placeholders in a 256-byte work buffer, then
 * copies what fits to the caller. The output has a length prefix and no closing zero.
 */
#include "platform/strings/StringLists.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/strings/PStrings.h"

namespace {

// Replaces every `token` in the length-prefixed text by `with`, searching again from where
// each replacement begins. The replacements here are shorter than their tokens.
void ReplaceAll(unsigned char* text, std::string_view token, std::string_view with) {
  size_t length = text[0];
  size_t from = 0;
  for (;;) {
    std::string_view view(reinterpret_cast<const char*>(text + 1), length);
    const size_t at = view.find(token, from);
    if (at == std::string_view::npos) return;
    size_t insert = with.size();
    const size_t tail = length - at - token.size();
    if (length - token.size() + insert > 255) insert = 255 - (length - token.size());
    // The tail moves before the new text is written, and the ranges may overlap. For a 9-byte
    // token and a 7-byte replacement it shifts left by 2.
    std::memmove(text + 1 + at + insert, text + 1 + at + token.size(), tail);
    std::memcpy(text + 1 + at, with.data(), insert);
    length = length - token.size() + insert;
    text[0] = static_cast<unsigned char>(length);
    // The search sees the inserted text again, so a replacement must not contain its own token.
    from = at;
  }
}

}  // namespace

void GetIndString(unsigned char*, short, short) {}

bool GetString(short list, short row, unsigned char* out, short outSize) {
  unsigned char work[256] = {0};
  // A negative row wraps to a large index, -1 to 65535, and fails both range tests.
  const auto index = static_cast<unsigned short>(row);
  std::string_view text;
  bool found = false;
  if (list == kErrorStringsList && index < kErrorStringCount) {
    text = ErrorStringRow(index);
    found = true;
  } else if (list == kFilterNameStringsList && index < kFilterNameStringCount) {
    text = FilterNameStringRow(index);
    found = true;
  } else {
    GetIndString(work, list, row);
  }
  if (!found) {
    if (out != nullptr && outSize >= 1) out[0] = 0;
    return false;
  }
  std::string copy(text);
  c2pstrcpy(work, copy.c_str());
  // Both tokens end in '>', so rows without one skip the replacement.
  if (std::memchr(work + 1, '>', work[0]) != nullptr) {
    ReplaceAll(work, "<Product>", kProductName);
    ReplaceAll(work, "<Version>", kProductVersion);
  }
  if (out == nullptr || outSize < 1) return true;
  const size_t keep = std::min<size_t>(work[0], static_cast<size_t>(outSize - 1));
  out[0] = static_cast<unsigned char>(keep);
  std::memcpy(out + 1, work + 1, keep);
  return true;
}
