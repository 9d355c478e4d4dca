#include "shell/common/NamedOptions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace {

constexpr const char* kFolder = "Tavrin";
constexpr const char* kFileName = "KRV Options";
// A preferences file larger than this is not ours; it is ignored rather than read.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxKeyBytes = 255;

std::mutex sMutex;

std::map<std::string, std::string> ReadAll(const std::string& path) {
  std::map<std::string, std::string> values;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileBytes) return values;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0 || eq > kMaxKeyBytes) continue;
    values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

// Reads YES/NO and the usual boolean spellings; anything else is not a boolean.
int ParseBool(const std::string& text) {
  if (text == "YES" || text == "yes" || text == "true" || text == "1") return 1;
  if (text == "NO" || text == "no" || text == "false" || text == "0") return 0;
  return -1;
}

bool WriteAll(const std::string& path, const std::map<std::string, std::string>& values) {
  const std::filesystem::path target(path);
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const auto& [key, value] : values) out << key << '=' << value << '\n';
    out.flush();
    if (!out) {
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool ValidKey(const char* key) {
  if (key == nullptr || *key == 0) return false;
  const std::string k(key);
  return k.size() <= kMaxKeyBytes && k.find_first_of("=\n\r") == std::string::npos;
}

}  // namespace

std::string NamedOptionsPath() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) {
    base = std::string(home) + "/.config";
  } else {
    base = "/tmp";
  }
  return base + "/" + kFolder + "/" + kFileName;
}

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
