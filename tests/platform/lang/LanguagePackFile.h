#pragma once
// Writes language packs for the tests: 32-bit little-endian characters in the user's data
// folder, where the translator looks first.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace langtest {

inline std::filesystem::path PackPath() {
  return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Tavrin" / "Tavrin Language Pack.ecs";
}

inline std::string EncodeCharacters(const std::u32string& text, bool swapped = false) {
  std::string bytes;
  for (char32_t c : text) {
    uint32_t value = c;
    if (swapped) value = ((value & 0xFF) << 8) | ((value >> 8) & 0xFF);
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
  }
  return bytes;
}

inline void WritePackBytes(const std::string& bytes) {
  std::filesystem::create_directories(PackPath().parent_path());
  std::ofstream out(PackPath(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WritePack(const std::u32string& text) { WritePackBytes(EncodeCharacters(text)); }

// A whole pack: the settings with the language value, then the entries as given.
inline std::u32string Pack(const std::u32string& language, const std::u32string& entries) {
  return U"<?xml version=\"1.0\" encoding=\"UTF-32\"?>\n<document>\n<settings><language>" + language +
         U"</language></settings>\n<STRINGS>\n" + entries + U"</STRINGS>\n</document>\n";
}

inline std::u32string Entry(const std::u32string& key, const std::u32string& elements) {
  return U"<E><KEY>" + key + U"</KEY>" + elements + U"</E>\n";
}

}  // namespace langtest
