#include "shell/common/NamedOptions.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/files/RegularFile.h"
#include "platform/prefs/PreferencesFolder.h"

namespace {

constexpr const char* kFileName = "KRV Options";
// A preferences file larger than this is not ours; it is ignored rather than read.
constexpr uint64_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxKeyBytes = 255;

std::mutex sMutex;

std::map<std::string, std::string> ReadAll(const std::string& path) {
  std::map<std::string, std::string> values;
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, kMaxFileBytes, bytes)) return values;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0 || eq > kMaxKeyBytes) continue;
    values[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
  }
  return values;
}

// Reads YES/NO and the usual boolean spellings; anything else is not a boolean.
int ParseBool(const std::string& text) {
  if (text == "YES" || text == "yes" || text == "true" || text == "1") return 1;
  if (text == "NO" || text == "no" || text == "false" || text == "0") return 0;
  return -1;
}

void WriteAll(const std::string& path, const std::map<std::string, std::string>& values) {
  std::string text;
  for (const auto& [key, value] : values) text += key + '=' + value + '\n';
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // A failed write leaves the old file whole; the choice then lasts only for this call.
  ReplaceFileAtomically(path, text.data(), text.size());
}

bool ValidKey(const char* key) {
  if (key == nullptr || *key == 0) return false;
  const std::string_view k(key);
  return k.size() <= kMaxKeyBytes && k.find_first_of("=\n\r") == std::string_view::npos;
}

}  // namespace

std::string NamedOptionsPath() { return (prefs::PreferencesFolder() / kFileName).string(); }

bool GetNamedOptionBool(const char* key) {
  if (!ValidKey(key)) return true;
  std::lock_guard lock(sMutex);
  const auto values = ReadAll(NamedOptionsPath());
  const auto it = values.find(key);
  return it == values.end() || ParseBool(it->second) != 0;
}

bool SetNamedOptionBool(const char* key, bool value) {
  if (!ValidKey(key)) return true;
  std::lock_guard lock(sMutex);
  const std::string path = NamedOptionsPath();
  auto values = ReadAll(path);
  const auto it = values.find(key);
  const bool old = it == values.end() || ParseBool(it->second) != 0;
  values[key] = value ? "YES" : "NO";
  WriteAll(path, values);
  return old;
}

bool IsMPOptionSet() { return true; }
