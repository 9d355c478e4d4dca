#pragma once
// Each test starts with no pack, the translator reset and the locale variables it sets
// itself; everything is put back afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/lang/UTranslate.h"
#include "platform/lang/LanguagePackFile.h"

namespace langtest {

class LanguageFixture : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      mSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    std::filesystem::remove(PackPath());
    UTranslate::ResetTranslations();
  }

  void TearDown() override {
    for (const auto& [name, value] : mSaved) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
    std::filesystem::remove(PackPath());
    UTranslate::ResetTranslations();
  }

  static void SetLocale(const char* language, const char* encoding) {
    setenv("LANGUAGE", language, 1);
    setenv("KRV_SYSTEM_ENCODING", encoding, 1);
  }

  // The singleton's translation of a key, as the control classes ask for it.
  static std::string Translate(const std::string& key) {
    return *UTranslate::GetTranslation(static_cast<int>(key.size()), key.data());
  }

 private:
  static constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "KRV_SYSTEM_ENCODING"};
  std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
};

}  // namespace langtest
