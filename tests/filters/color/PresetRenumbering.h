// Presets of a hosted colour filter as older versions of the filters stored them: saved from
// the filter, one stored identifier swapped for another, and loaded back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "filters/FilterHostFixture.h"
#include "platform/files/FileDescriptor.h"
#include "shell/presets/PresetFiles.h"

namespace colortest {

// The preset document the filter saves with its current values.
inline std::string SavedPreset(filtertest::HostedFilter& hosted, const std::filesystem::path& file) {
  filtertest::InCall(hosted, [&](FilterShell& f) {
    FileDescriptor descriptor(file.string().c_str());
    EXPECT_TRUE(SavePresetFile(f, descriptor));
  });
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Stores the record of identifier `from` under `to`; false when the document has no such record.
inline bool Renumber(std::string& document, uint32_t from, uint32_t to) {
  const std::string stored = "<ID>" + std::to_string(from) + "</ID>";
  const size_t at = document.find(stored);
  if (at == std::string::npos) return false;
  document.replace(at, stored.size(), "<ID>" + std::to_string(to) + "</ID>");
  return true;
}

// Writes the document to the file and loads it into the filter; LoadPresetFile's answer.
inline bool LoadPreset(filtertest::HostedFilter& hosted, const std::filesystem::path& file, const std::string& document) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << document;
  bool loaded = false;
  filtertest::InCall(hosted, [&](FilterShell& f) {
    FileDescriptor descriptor(file.string().c_str());
    loaded = LoadPresetFile(f, descriptor);
  });
  return loaded;
}

}  // namespace colortest
