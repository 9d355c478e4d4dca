#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/files/FileDescriptor.h"
#include "support/TempFolder.h"

namespace {

// Points the XDG folders at a temporary home for one test and puts them back afterwards.
class ImportantFolders : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      mSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    mData = mHome.path() / "data";
    mConfig = mHome.path() / "config";
    setenv("XDG_DATA_HOME", mData.c_str(), 1);
    setenv("XDG_CONFIG_HOME", mConfig.c_str(), 1);
    setenv("XDG_DATA_DIRS", (mHome.path() / "system").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : mSaved) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
  }
  static void Touch(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }

  static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "HOME"};
  std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
  krvtest::TempFolder mHome;
  std::filesystem::path mData;
  std::filesystem::path mConfig;
};

TEST_F(ImportantFolders, EveryKindMapsUnderTheXdgFolders) {
  struct Case {
    int kind;
    std::string expected;
  };
  const std::string data = mData.string();
  const Case cases[] = {
      {0, data + "/Tavrin/n"},
      {1, data + "/Tavrin/n"},
      {2, data + "/Tavrin/Lib/n"},
      {3, data + "/Tavrin/Lib/KRV7BitDepthSupport/n"},
      {4, data + "/Tavrin/KRV AE 7/Documentation/n"},
      {5, mConfig.string() + "/Tavrin/n"},
      {6, data + "/Tavrin/KRV Presets 7/n"},
      {7, data + "/Plug-Ins/FxPlug/n"},
      {8, data + "/n"},
  };
  for (const Case& c : cases) {
    FileDescriptor descriptor;
    EXPECT_FALSE(descriptor.FindImportantFile(FileDescriptor::TVQFolderType(c.kind), nullptr, "n"));
    EXPECT_EQ(descriptor.GetFullPath(), c.expected) << c.kind;
  }
}

TEST_F(ImportantFolders, SubfolderAndNameAreAppendedAndExistenceReported) {
  Touch(mData / "Tavrin/KRV Presets 7/Blur/Soft.kvs");
  FileDescriptor presets;
  EXPECT_TRUE(presets.FindImportantFile(FileDescriptor::kPresetsFolder, nullptr, "Blur"));
  EXPECT_EQ(presets.GetFullPath(), (mData / "Tavrin/KRV Presets 7/Blur").string());
  EXPECT_TRUE(presets.IsDirectory());
  FileDescriptor preset;
  EXPECT_TRUE(preset.FindImportantFile(FileDescriptor::kPresetsFolder, "Blur", "Soft.kvs"));
  EXPECT_FALSE(preset.IsDirectory());
  FileDescriptor folderOnly;
  EXPECT_FALSE(folderOnly.FindImportantFile(FileDescriptor::kPreferencesFolder, nullptr, nullptr));
  EXPECT_EQ(folderOnly.GetFullPath(), (mConfig / "Tavrin").string());
}

TEST_F(ImportantFolders, InstalledResourcesAreFoundInTheSystemDataFolders) {
  const auto system = mHome.path() / "system";
  setenv("XDG_DATA_DIRS", ("relative:" + (mHome.path() / "empty").string() + ":" + system.string()).c_str(), 1);
  Touch(system / "Tavrin/Tavrin Language Pack.ecs");
  Touch(system / "Tavrin/KRV Presets 7/Blur/Factory.kvs");
  FileDescriptor pack;
  EXPECT_TRUE(pack.FindImportantFile(FileDescriptor::kLanguagePackFolder, nullptr, "Tavrin Language Pack.ecs"));
  EXPECT_EQ(pack.GetFullPath(), (system / "Tavrin/Tavrin Language Pack.ecs").string());
  // The user's own copy wins.
  Touch(mData / "Tavrin/Tavrin Language Pack.ecs");
  EXPECT_TRUE(pack.FindImportantFile(FileDescriptor::kLanguagePackFolder, nullptr, "Tavrin Language Pack.ecs"));
  EXPECT_EQ(pack.GetFullPath(), (mData / "Tavrin/Tavrin Language Pack.ecs").string());
  // Presets are the user's own: system copies are never taken for them.
  FileDescriptor preset;
  EXPECT_FALSE(preset.FindImportantFile(FileDescriptor::kPresetsFolder, "Blur", "Factory.kvs"));
  EXPECT_EQ(preset.GetFullPath(), (mData / "Tavrin/KRV Presets 7/Blur/Factory.kvs").string());
}

TEST_F(ImportantFolders, RelativeOrMissingVariablesFallBackToHome) {
  setenv("XDG_DATA_HOME", "relative/data", 1);
  setenv("HOME", mHome.path().c_str(), 1);
  FileDescriptor descriptor;
  descriptor.FindImportantFile(FileDescriptor::kPresetsFolder, nullptr, nullptr);
  EXPECT_EQ(descriptor.GetFullPath(), (mHome.path() / ".local/share/Tavrin/KRV Presets 7").string());
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  FileDescriptor unchanged("/kept");
  EXPECT_FALSE(unchanged.FindImportantFile(FileDescriptor::kPreferencesFolder, nullptr, "p"));
  EXPECT_EQ(unchanged.GetFullPath(), "/kept");
}

}  // namespace
