// Named options kept in their file between runs, and effect options falling back to the
// description defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "image/PixWorld.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/ShellServices.h"
#include "shell/common/EffectOptions.h"
#include "shell/common/NamedOptions.h"

namespace {

// A file that does not exist reads as an empty string.
std::string FileText() {
  std::ifstream in(NamedOptionsPath());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& text) {
  // An output stream creates the file but not its folders, so these are made first.
  std::filesystem::create_directories(std::filesystem::path(NamedOptionsPath()).parent_path());
  // The stream is a temporary and closes at the end of the statement, so the text is in the file
  // before the test reads it.
  std::ofstream(NamedOptionsPath()) << text;
}

TEST(NamedOptions, LiveInTheUsersConfigFolder) {
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  EXPECT_EQ(NamedOptionsPath(), config + "/Tavrin/KRV Options");
}

TEST(NamedOptions, AKeyNeverWrittenReadsTrueAndAStoredFalseSurvivesAReload) {
  EXPECT_TRUE(FilterShell::GetNamedOptionBool("3Way11Orient"));
  // The setter returns the value from before the call. A key never written counts as true, hence
  // true while false is being stored.
  EXPECT_TRUE(FilterShell::SetNamedOptionBool("3Way11Orient", false));
  // MP_On was never written either, so the old value is true and the comparison with false fails
  // as expected.
  EXPECT_FALSE(FilterShell::SetNamedOptionBool("MP_On", true) == false);
  EXPECT_FALSE(FilterShell::GetNamedOptionBool("3Way11Orient"));
  // What another run of the host finds: the file itself.
  EXPECT_EQ(FileText(), "3Way11Orient=NO\nMP_On=YES\n");
  // Here the old value is the false stored above.
  EXPECT_FALSE(FilterShell::SetNamedOptionBool("3Way11Orient", true));
  EXPECT_TRUE(FilterShell::GetNamedOptionBool("3Way11Orient"));
  // The file was replaced whole: no temporary file is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(NamedOptionsPath()).parent_path())) {
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(NamedOptions, ValuesThatAreNotBooleansReadTrue) {
  // Each line is faulty in its own way except MP_On: no boolean, no equals sign, an empty key, an
  // overlong value. None of them may keep MP_On=NO from being read.
  WriteFile("GL_On=maybe\nMP_On=NO\nbroken line\n=NO\nLong=" + std::string(500, 'x') + "\n");
  EXPECT_TRUE(FilterShell::GetNamedOptionBool("GL_On"));
  EXPECT_FALSE(FilterShell::GetNamedOptionBool("MP_On"));
  EXPECT_TRUE(FilterShell::GetNamedOptionBool("broken line"));
  // The "=NO" line does not give the empty key a value, so it reads true like a null key.
  EXPECT_TRUE(FilterShell::GetNamedOptionBool(""));
  EXPECT_TRUE(FilterShell::GetNamedOptionBool(nullptr));
  // Writing keeps the other keys.
  FilterShell::SetNamedOptionBool("GL_On", false);
  // Storing GL_On writes the whole file again, so MP_On must have been carried over from the old
  // text.
  EXPECT_FALSE(FilterShell::GetNamedOptionBool("MP_On"));
  EXPECT_FALSE(FilterShell::GetNamedOptionBool("GL_On"));
  EXPECT_TRUE(IsMPOptionSet());
}

TEST(NamedOptions, AnOversizedFileIsIgnoredRatherThanRead) {
  // The valid first line would read false. Getting true shows that the whole file is dropped, not
  // just cut at the limit.
  WriteFile("MP_On=NO\n" + std::string(100 * 1024, '#'));
  EXPECT_TRUE(FilterShell::GetNamedOptionBool("MP_On"));
}

TEST(NamedOptions, KeysThatWouldBreakTheFileAreRefused) {
  // An equals sign ends the key and a line break ends the entry, so either would be read back as
  // something else. A refused write returns true and creates no file.
  EXPECT_TRUE(FilterShell::SetNamedOptionBool("a=b", false));
  EXPECT_TRUE(FilterShell::SetNamedOptionBool("a\nb", false));
  EXPECT_TRUE(FilterShell::GetNamedOptionBool("a=b"));
  EXPECT_FALSE(std::filesystem::exists(NamedOptionsPath()));
}

class EffectOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The description array must exist before a map in it is made current; TearDown undoes the two
    // in reverse order.
    InitDesciptionArray(463);
    // The second argument brings in the standard descriptions, where kScale gets its default of
    // 100. The test below passes false and reads 0 instead.
    SetCurrentParamDesciption(216, true, false);
  }
  void TearDown() override {
    SetCurrentParamDesciption(0, false, false);
    PurgeDesciptionArray();
  }
};

constexpr uint32_t kUseAlpha = 0x3E50001;
constexpr uint32_t kScale = 0x1;  // a standard description with default 100.0

TEST_F(EffectOptionsTest, FallBackToDescriptionDefaultsUntilSet) {
  EffectOptions options;
  EXPECT_EQ(options.GetOptionValue(kUseAlpha).Int(), 0);
  EXPECT_FLOAT_EQ(options.GetOptionValue(kScale).Float(), 100.0f);
  // An id without a description has no default to fall back to and reads as zero bits.
  EXPECT_EQ(options.GetOptionValue(0x7FFF0001).Bits(), 0u);  // undescribed
  options.SetOptionValue(kUseAlpha, ParameterValue::FromInt(1));
  EXPECT_EQ(options.GetOptionValue(kUseAlpha).Int(), 1);
  // Setting one option leaves the others on their defaults.
  EXPECT_FLOAT_EQ(options.GetOptionValue(kScale).Float(), 100.0f);

  SetCurrentParamDesciption(182, false, false);  // a map without the standard table
  // Options are bound to the map that is current when they are made, so this object looks up its
  // defaults elsewhere than the first one.
  EffectOptions other;
  EXPECT_FLOAT_EQ(other.GetOptionValue(kScale).Float(), 0.0f);
  other = options;  // the values come over, the binding stays
  EXPECT_EQ(other.GetOptionValue(kUseAlpha).Int(), 1);
  // The first object never had kScale set, so there was no value to copy. This one asks its own
  // map and gets 0, not 100.
  EXPECT_FLOAT_EQ(other.GetOptionValue(kScale).Float(), 0.0f);
  // Assigning an object to itself must not lose the values it holds.
  other = other;
  EXPECT_EQ(other.GetOptionValue(kUseAlpha).Int(), 1);
}

TEST_F(EffectOptionsTest, EveryImageKeepsItsUseAlphaChoiceInItsOptions) {
  // Installed before the image is made, which is then expected to have an options object.
  InstallShellServices();
  PixWorld world;
  ASSERT_NE(world.GetEffectOptions(), nullptr);
  EXPECT_FALSE(world.GetUseAlpha());
  world.SetUseAlpha(true);
  EXPECT_EQ(world.GetEffectOptions()->GetOptionValue(kUseAlpha).Int(), 1);
  // Writing through the options changes what the image answers. Both ways lead to the same stored
  // value, with no second copy to keep in step.
  world.GetEffectOptions()->SetOptionValue(kUseAlpha, ParameterValue::FromInt(0));
  EXPECT_FALSE(world.GetUseAlpha());
}

}  // namespace
