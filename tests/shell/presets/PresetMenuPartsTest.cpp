// The directory menu's tags under Final Cut Pro, and the pixel chooser's stepping buttons'
// names and file loading guard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/ShellTestHost.h"
#include "shell/common/HostIdentification.h"
#include "shell/presets/DirectoryListMenuHandler.h"
#include "shell/presets/PresetIncrementButtons.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Makes the code under test see the given application as its host for one scope. The
// identification is shared state, so it is reset before GetHostType reads the new call, and again
// on exit so that neither the next loop pass nor a later test inherits it.
struct HostScope {
  HostScope(uint32_t applId) : call(applId, 13, 2) {
    ResetHostIdentification();
    GetHostType(&call.in);
  }
  ~HostScope() { ResetHostIdentification(); }
  shelltest::TestCall call;
};

TEST(DirectoryListMenu, FinalCutStartsWithTwoItemsAndTagsStillFindTheirFiles) {
  krvtest::TempFolder temp;
  // Only .kvp, .kvs and .kva are asked for, yet d.kvsx is expected in the menu and e.txt is not:
  // an extension also matches when the file's own one is longer.
  for (const char* name : {"b.kvs", "a.kvp", "c.kva", "d.kvsx", "e.txt"}) std::ofstream(temp.path() / name) << "x";
  // A folder whose name ends in a wanted extension must not show up as a preset.
  fs::create_directories(temp.path() / "sub.kvs");
  FileDescriptor folder;
  folder.SetName(temp.path().string());
  for (const bool finalCut : {false, true}) {
    HostScope host(finalCut ? PF_APPL_ID_FINAL_CUT : PF_APPL_ID_AFTER_EFFECTS);
    CDirectoryListMenuHandler menu(folder, ".kvp", 0, CDirectoryIterator::kFilesWithExtensionDeep);
    menu.AddFileExtension(".kvs");
    menu.BuildMenu();
    menu.BuildMenuAddGroup(".kva", 0, "----- Animated -----");
    std::vector<std::string> titles;
    for (const TVQMenuItem& item : menu.GetMenu()->items()) titles.push_back(item.mTitle);
    std::vector<std::string> expected = {"a.kvp", "b.kvs", "d.kvsx", "----- Animated -----", "c.kva"};
    if (finalCut) expected.insert(expected.begin(), {"Double Click to Select Preset", "----------"});
    EXPECT_EQ(titles, expected);
    // Indexes count from 1. Under Final Cut the two leading items take 1 and 2, so a.kvp is at 3,
    // the group title at 6 and c.kva at 7.
    const int first = finalCut ? 3 : 1;
    ASSERT_NE(menu.GetFileForIndex(first), nullptr);
    EXPECT_EQ(menu.GetFileForIndex(first)->GetName(), "a.kvp");
    EXPECT_EQ(menu.GetFileForIndex(first + 3), nullptr);  // the group title
    EXPECT_EQ(menu.GetFileForIndex(first + 4)->GetName(), "c.kva");
    EXPECT_EQ(menu.GetFileForIndex(first + 5), nullptr);
    EXPECT_EQ(menu.GetFileForIndex(0), nullptr);
    EXPECT_EQ(menu.GetFileForIndex(-4), nullptr);
    // Four files and the group title make 5 under both hosts; the two Final Cut items are not
    // counted.
    EXPECT_EQ(menu.GetCommandCount(), 5);
  }
}

TEST(PresetIncrementButton, NamesLoseThePixelChooserPrefixAndOnlyPlainNamesLoad) {
  AEPixelChooserPresetIncrementButton button(1, "Next", "Next", krv::presets::kLoadNext, 0x610002);
  EXPECT_EQ(button.ExtractFileName("PixelChooser: Soft.kvs"), "Soft.kvs");
  EXPECT_EQ(button.ExtractFileName("Soft.kvs"), "Soft.kvs");
  // With no space and name after the colon, the text comes back unchanged.
  EXPECT_EQ(button.ExtractFileName("PixelChooser:"), "PixelChooser:");
  EXPECT_EQ(button.GetDividerString(), "PixelChooser: ----- Animated -----");
  EXPECT_EQ(button.GetFirstPresetIndex(), 4);
  EXPECT_EQ(button.GetEventType(), 1);
  EXPECT_TRUE(button.IsButton());
  EXPECT_FALSE(button.LoadPresetByName("../../x.kvs"));  // no filter, and never such a name
}

}  // namespace
