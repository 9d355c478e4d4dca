// Translated menu strings and labels, cached for the life of the process: the host keeps the
// pointers handed to it in its parameter records.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

class MenuStringList {
 public:
  static MenuStringList& Instance();

  // The translation of a '|'-separated text item by item; the same text answers the same
  // pointer. Null for null.
  const char* FindStringReplacement(const char* text);

 private:
  std::mutex mMutex;
  std::map<std::string, std::unique_ptr<std::string>> mStrings;
};
