#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "layout/LayeringCheck.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kScanned{"aesdk", "compat", "src", "tools", "testhost"};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

layering::RoomTable RepositoryTable() {
  layering::RoomTable table;
  std::string error;
  EXPECT_TRUE(layering::ParseRoomTable(ReadFile(fs::path(KRV_SOURCE_DIR) / "cmake/Rooms.txt"), table, error))
      << error;
  return table;
}

layering::RoomTable Table(const std::string& text) {
  layering::RoomTable table;
  std::string error;
  EXPECT_TRUE(layering::ParseRoomTable(text, table, error)) << error;
  return table;
}

TEST(Layering, EveryIncludeOfTheTreeRunsDownTheFloors) {
  const auto offences = layering::CheckTree(KRV_SOURCE_DIR, kScanned, RepositoryTable());
  for (const auto& offence : offences) ADD_FAILURE() << offence.Describe();
}

TEST(Layering, RoomTableHasEverySourceRoom) {
  const layering::RoomTable table = RepositoryTable();
  for (const auto& entry : fs::directory_iterator(fs::path(KRV_SOURCE_DIR) / "src"))
    if (entry.is_directory()) EXPECT_EQ(table.mFloorOf.count(entry.path().filename().string()), 1u) << entry.path();
}

// An include planted in a lower room of the repository's own table fails, naming the file,
// the line and both rooms; the same include from the higher room passes.
TEST(Layering, PlantedUpwardIncludeFails) {
  krvtest::TempFolder tree;
  WriteFile(tree.path() / "src/shell/ShellThing.h", "#pragma once\n");
  WriteFile(tree.path() / "src/platform/math/Planted.cpp", "// planted\n\n  #  include \"shell/ShellThing.h\"\n");
  WriteFile(tree.path() / "src/ui/Fine.cpp", "#include \"shell/ShellThing.h\"\n");
  const auto offences = layering::CheckTree(tree.path(), kScanned, RepositoryTable());
  ASSERT_EQ(offences.size(), 1u);
  const auto& offence = offences[0];
  EXPECT_EQ(offence.mFile, "src/platform/math/Planted.cpp");
  EXPECT_EQ(offence.mLine, 3);
  EXPECT_EQ(offence.mFromRoom, "platform");
  EXPECT_EQ(offence.mToRoom, "shell");
  EXPECT_EQ(offence.Describe(),
            "src/platform/math/Planted.cpp:3: platform includes \"shell/ShellThing.h\" from shell: shell stands above "
            "platform");
}

TEST(Layering, RulesOfTheTable) {
  const layering::RoomTable table = Table(
      "floor base other\n"
      "floor middle\n"
      "floor top tool\n"
      "allow other base\n"
      "reach tool base\n"
      "except src/middle/Allowed.cpp top\n");
  struct Case {
    const char* file;
    const char* include;
    bool fails;
  } cases[] = {
      {"src/middle/Down.cpp", "base/B.h", false},
      {"src/middle/Up.cpp", "top/T.h", true},
      {"src/middle/Allowed.cpp", "top/T.h", false},          // excepted
      {"src/other/Side.cpp", "base/B.h", false},             // allowed on one floor
      {"src/base/Side.cpp", "other/O.h", true},              // the allowance runs one way
      {"tool/Reach.cpp", "base/B.h", false},                 // within its reach
      {"tool/Beyond.cpp", "middle/M.h", true},               // lower, but out of its reach
      {"src/stray/Stray.cpp", "base/B.h", true},             // a room on no floor
      {"src/middle/Own.cpp", "middle/M.h", false},           // its own room
      {"src/middle/System.cpp", "vector", false},            // not in the tree
  };
  for (const Case& c : cases) {
    krvtest::TempFolder tree;
    for (const char* header : {"src/base/B.h", "src/other/O.h", "src/middle/M.h", "src/top/T.h"})
      WriteFile(tree.path() / header, "#pragma once\n");
    WriteFile(tree.path() / c.file, std::string("#include \"") + c.include + "\"\n");
    const auto offences = layering::CheckTree(tree.path(), {"src", "tool"}, table);
    EXPECT_EQ(!offences.empty(), c.fails) << c.file << " -> " << c.include;
  }
}

// A quoted include is looked for beside the file first, as the compiler does: a subfolder
// named like a room is the file's own room.
TEST(Layering, IncludeBesideTheFileStaysInItsRoom) {
  krvtest::TempFolder tree;
  WriteFile(tree.path() / "src/low/top/Near.h", "#pragma once\n");
  WriteFile(tree.path() / "src/top/Near.h", "#pragma once\n");
  WriteFile(tree.path() / "src/low/Uses.cpp", "#include \"top/Near.h\"\n");
  const auto offences = layering::CheckTree(tree.path(), {"src"}, Table("floor low\nfloor top\n"));
  EXPECT_TRUE(offences.empty());
}

TEST(Layering, MalformedTablesAreRefused) {
  const char* tables[] = {
      "floor a\nfloor a\n",              // a room on two floors
      "floor a\nfloor b\nallow a b\n",   // sideways across floors
      "floor a b c\nallow a b\nallow b c\nallow c a\n",  // a circle of allowances
      "floor a\nallow a missing\n",      // a room on no floor
      "floor a\nstorey b\n",             // an unknown word
      "floor\n",                         // a floor of nothing
  };
  for (const char* text : tables) {
    layering::RoomTable table;
    std::string error;
    EXPECT_FALSE(layering::ParseRoomTable(text, table, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
