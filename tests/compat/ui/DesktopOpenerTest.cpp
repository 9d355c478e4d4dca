/*
 * Checks which addresses may be handed to the desktop and how programs are started. Addresses are
 * filtered first, and a refused one yields an error code instead of a process. Programs are then
 * started from an argument list, with failures returned as negative errno values.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "compat/ui/DesktopOpener.h"
#include "support/TempFolder.h"

namespace {

TEST(DesktopOpener, OnlyWebMailAndLocalDocumentAddressesAreHandedOver) {
  struct Case {
    const char* mAddress;
    bool mOpenable;
  };
  const Case cases[] = {
      {"http://www.kervala.com", true},
      {"https://example.org/a?b=c", true},
      {"mailto:support@example.org", true},
      {"file:///usr/share/doc/help.pdf", true},
      {"/usr/share/Tavrin/KRV AE 7/Documentation/KRV Blur.pdf", true},
      {"", false},
      {"--help", false},
      {"-h http://x", false},
      {"javascript:alert(1)", false},
      {"ftp://ftp.example.org", false},
      {"file://remote/share", false},
      {"http://a\nb", false},
      {"relative/help.pdf", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::IsOpenableAddress(c.mAddress), c.mOpenable) << c.mAddress;
}

TEST(DesktopOpener, RefusedAddressIsNeverStarted) { EXPECT_EQ(ui::StartDesktopOpener("--version"), EINVAL); }

TEST(DesktopOpener, ArgumentsReachTheProgramWithoutAShell) {
  krvtest::TempFolder folder;
  // A shell would split this name at the space and the semicolon and create a second file,
  // injected, in the working directory. Passed as one argument, it is simply an odd file name.
  const std::string name = (folder.path() / "a b;touch injected").string();
  ASSERT_EQ(ui::SpawnProgram({"touch", name}, true), 0);
  // The file is looked for straight after the call, so SpawnProgram must have waited for touch to
  // finish.
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "injected"));
  EXPECT_FALSE(std::filesystem::exists("injected"));
}

TEST(DesktopOpener, MissingProgramGivesANegativeErrno) {
  EXPECT_EQ(ui::SpawnProgram({"krv-no-such-program-here"}, true), -ENOENT);
  EXPECT_EQ(ui::SpawnProgram({}, true), -EINVAL);
}

}  // namespace
