#include "shell/controls/MenuStringList.h"

#include <cstring>

#include "shell/controls/ControlServices.h"

MenuStringList& MenuStringList::Instance() {
  // Never destroyed: host records may point into it until the module unloads.
  static MenuStringList* sInstance = new MenuStringList();
  return *sInstance;
}

const char* MenuStringList::FindStringReplacement(const char* text) {
  if (text == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(mMutex);
  const std::string source(text);
  if (auto found = mStrings.find(source); found != mStrings.end()) return found->second->c_str();
  std::string result;
  size_t start = 0;
  // A '|' as the very first character is part of the first item.
  size_t searchFrom = source.empty() ? 0 : 1;
  while (start <= source.size()) {
    size_t bar = source.find('|', searchFrom);
    if (bar == std::string::npos) bar = source.size();
    if (!result.empty()) result += '|';
    result += TranslateMenuItem(source.data() + start, bar - start);
    start = bar + 1;
    searchFrom = start;
    if (bar == source.size()) break;
  }
  auto stored = std::make_unique<std::string>(std::move(result));
  const char* answer = stored->c_str();
  mStrings.emplace(source, std::move(stored));
  return answer;
}
