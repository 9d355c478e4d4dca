#include <gtest/gtest.h>

#include <string>

#include "platform/files/FileDescriptor.h"
#include "platform/files/PascalString.h"

namespace {

struct Cleaned {
  std::string name;
  bool replaced;
};

Cleaned Clean(const std::string& name, char replacement = '_') {
  Str255 pascal;
  SetPascal(pascal, name);
  const bool replaced = FileDescriptor::MakeFilenameXPlatformFriendly(pascal, replacement);
  return {std::string(PascalView(pascal)), replaced};
}

TEST(MakeFilenameXPlatformFriendly, ThreeStagesOfTheRule) {
  struct Case {
    std::string in;
    std::string out;
    bool replaced;
  };
  const Case cases[] = {
      {"My:File?", "My_File?", true},   // a colon: only colons go
      {"a b", "a_b", true},             // spaces go only when nothing else did
      {"a<b c", "a_b c", true},         // the second stage keeps the space
      {"Plain.kvs", "Plain.kvs", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    const Cleaned cleaned = Clean(c.in);
    EXPECT_EQ(cleaned.name, c.out) << c.in;
    EXPECT_EQ(cleaned.replaced, c.replaced) << c.in;
  }
}

// A name from project data must stay one component inside its folder.
TEST(MakeFilenameXPlatformFriendly, NamesNeverLeaveTheirFolder) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"a:/../../.config/autostart/x", "a__.._.._.config_autostart_x"},
      {"a/b c", "a_b c"},  // "/" counts with the second stage: the space stays
      {std::string("nul\0byte", 8), "nul_byte"},
      {".", "_"},
      {"..", "__"},
      {"...", "..."},
      {"/", "_"},
  };
  for (const Case& c : cases) {
    const Cleaned cleaned = Clean(c.in);
    EXPECT_EQ(cleaned.name, c.out) << c.in;
    EXPECT_TRUE(cleaned.replaced || c.in == "...") << c.in;
  }
  EXPECT_EQ(Clean("a/b", '/').name, "a_b");  // a separator is never the replacement
  EXPECT_EQ(Clean("..", '.').name, "__");
  EXPECT_EQ(Clean("a:b", '-').name, "a-b");
}

}  // namespace
