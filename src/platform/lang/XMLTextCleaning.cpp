/*
 * Edits text in place by plain substring search, without parsing the markup.
 */
#include "platform/lang/XMLTextCleaning.h"

#include <string_view>

void CleanXMLEscapeSequences(std::string& text) {
  // "&amp;" comes first, so "&amp;lt;" turns into "&lt;" and a later pass makes it "<".
  static constexpr std::pair<std::string_view, std::string_view> kEscapes[] = {
      {"&amp;", "&"}, {"&gt;", ">"}, {"&lt;", "<"}, {"&quot;", "\""}, {"&apos;", "'"},
  };
  // Each replacement shortens the text, so every pass ends.
  for (const auto& [escape, character] : kEscapes) {
    for (size_t at = text.find(escape); at != std::string::npos; at = text.find(escape)) {
      text.replace(at, escape.size(), character);
    }
  }
}

void StripXMLComments(std::string& text) {
  for (;;) {
    const size_t open = text.find("<!--");
    const size_t close = text.find("-->");
    if (open == std::string::npos || close == std::string::npos || close <= open) return;
    // The 3 is the length of "-->": in "a<!--b-->c", open is 1 and close is 6, so 8 characters go
    // and "ac" remains.
    text.erase(open, close + 3 - open);
  }
}
