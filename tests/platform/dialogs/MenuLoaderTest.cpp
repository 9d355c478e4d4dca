/*
 * Loads menus from an XML description and checks the built items, then follows a chosen item to
 * the commander. The loader first keeps the description and builds a menu when it is asked for by
 * ID. LCommander::sTarget is the shared link: validation asks it for an item's status, and
 * performing a loader item sends it the item's tag. Filter pop-ups take another path and only
 * record the menu and position in LMenu's static fields. Any test that sets sTarget must clear it
 * again before its commander goes away.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "DialogsFixture.h"
#include "platform/dialogs/MenuCommander.h"
#include "platform/dialogs/MenuPopUp.h"
#include "platform/dialogs/TVQCocoaMenuLoader.h"
#include "support/TempFolder.h"

namespace {

// The description packs in the edge cases: blanks around a menu ID, both spellings of the
// separator title, key names in mixed case, items without a ModKey, and submenus two levels deep
// (128 holds 130, which holds 131).
constexpr const char* kMenus = R"(<?xml version="1.0" encoding="US-ASCII" standalone="yes"?>
<MENUS>
	<MBAR>
		<MENUID>128</MENUID>
		<MENUID> 129 </MENUID>
	</MBAR>
	<MENU id="128" Title="File">
		<MENUITEM Title="Open" Key="O" CommandID="1001" ModKey="0"/>
		<MENUITEM Title="Separator" CommandID="0"/>
		<MENUITEM Title="Seperator" CommandID="5"/>
		<MENUITEM Title="Top" Key="NSHOMEFUNCTIONKEY" CommandID="1002" ModKey="9"/>
		<MENUITEM Title="Up" Key="NSPageUpFunctionKey" CommandID="1003" ModKey="6"/>
		<MENUITEM Title="Recent" SubMenuID="130" CommandID="1004" ModKey="1"/>
		<MENUITEM Title="Seperator"/>
	</MENU>
	<MENU id="129" Title="Edit">
		<MENUITEM Title="Down" Key="nspagedownfunctionkey" CommandID="2001"/>
		<MENUITEM Title="End" Key="NSEndFunctionKey" CommandID="2002" ModKey="8"/>
	</MENU>
	<MENU id="130" Title="Recent files">
		<MENUITEM Title="First" CommandID="3001"/>
		<MENUITEM Title="More" SubMenuID="131"/>
	</MENU>
	<MENU id="131" Title="More files">
		<MENUITEM Title="Second" CommandID="3002"/>
	</MENU>
</MENUS>
)";

// Writes the three-byte UTF-8 form, which is right for codes from 0x800 to 0xFFFF. For example
// 0xF729 becomes EF 9C A9.
std::string Utf8(char32_t code) {
  return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

class MenuLoader : public DialogsTest {
 protected:
  // The base set-up runs first so that its flag check is made before any menu is loaded.
  void SetUp() override {
    DialogsTest::SetUp();
    ASSERT_TRUE(mLoader.loadMenusFromText(kMenus));
  }
  TVQCocoaMenuLoader mLoader;
};

// The blanks in " 129 " are trimmed, otherwise the entry would not match the id of its menu.
TEST_F(MenuLoader, MenuBarListsItsMenusInOrder) {
  EXPECT_EQ(mLoader.initializeMainMenu(), (std::vector<std::string>{"128", "129"}));
  EXPECT_EQ(mLoader.allMenus().size(), 5u);  // the bar and four menus, none built yet
}

TEST_F(MenuLoader, ItemsTakeTheirKeysSeparatorsAndModifiers) {
  const auto file = mLoader.getMenuWithStringID("128");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title(), "File");
  EXPECT_EQ(file->menuID(), 128);
  const auto& items = file->items();
  ASSERT_EQ(items.size(), 7u);

  // The key is stored in lower case because Cocoa reads a capital key equivalent as including
  // Shift.
  EXPECT_EQ(items[0].mKeyEquivalent, "o");
  EXPECT_EQ(items[0].mTag, 1001);
  // A ModKey of 0 still means Command; the modifier bits add to it, and the bit of value 8 takes
  // it away.
  EXPECT_EQ(items[0].mModifierMask, kMenuCommandKey);
  EXPECT_TRUE(items[0].mDispatches);
  EXPECT_EQ(items[0].mTarget, &mLoader);

  EXPECT_TRUE(items[1].mSeparator);
  EXPECT_FALSE(items[2].mSeparator);  // "Seperator" with a command is an ordinary item
  EXPECT_EQ(items[2].mTag, 5);

  EXPECT_EQ(items[3].mKeyEquivalent, Utf8(0xF729));
  EXPECT_EQ(items[3].mModifierMask, kMenuShiftKey);  // 9: Shift without Command
  EXPECT_EQ(items[4].mKeyEquivalent, Utf8(0xF72C));
  // 6 is 2 + 4, which adds Option and Control, and without the 8 bit Command stays.
  EXPECT_EQ(items[4].mModifierMask, kMenuOptionKey | kMenuControlKey | kMenuCommandKey);

  // An item without a key still gets its modifier mask.
  EXPECT_EQ(items[5].mKeyEquivalent, "");
  EXPECT_EQ(items[5].mModifierMask, kMenuShiftKey | kMenuCommandKey);
  ASSERT_NE(items[5].mSubmenu, nullptr);
  EXPECT_EQ(items[5].mSubmenu->menuID(), 130);
  // Asking for menu 128 builds the whole chain below it, down to the submenu inside the submenu.
  ASSERT_NE(items[5].mSubmenu->items()[1].mSubmenu, nullptr);
  EXPECT_EQ(items[5].mSubmenu->items()[1].mSubmenu->menuID(), 131);
  EXPECT_TRUE(items[6].mSeparator);

  const auto edit = mLoader.getMenuWithStringID("129");
  EXPECT_EQ(edit->items()[0].mKeyEquivalent, Utf8(0xF72D));
  EXPECT_EQ(edit->items()[1].mKeyEquivalent, Utf8(0xF72B));
  // 8 alone removes Command and adds nothing, so the mask is empty.
  EXPECT_EQ(edit->items()[1].mModifierMask, 0u);
}

// A second request for an ID returns the same object, but a menu hung under an item is a separate
// copy. An unknown ID gives null, and so does the bar, although allMenus counts it.
TEST_F(MenuLoader, SubmenuIsACopyAndEachMenuIsBuiltOnce) {
  const auto file = mLoader.getMenuWithStringID("128");
  EXPECT_EQ(mLoader.getMenuWithStringID("128"), file);
  const auto recent = mLoader.getMenuWithStringID("130");
  ASSERT_NE(recent, nullptr);
  EXPECT_NE(file->items()[5].mSubmenu, recent);
  // The copied items must name the copy as their menu; a pointer carried over from the source
  // would report the wrong menu for a chosen item.
  EXPECT_EQ(file->items()[5].mSubmenu->items()[0].mMenu, file->items()[5].mSubmenu.get());
  EXPECT_EQ(mLoader.getMenuWithStringID("999"), nullptr);
  EXPECT_EQ(mLoader.getMenuWithStringID("MBAR"), nullptr);
}

// Menu 1 refers to itself directly and also through menu 2. A reference to a menu that is still
// being built leaves the item in place with a null submenu, which ends the recursion in both
// cases.
TEST(MenuLoaderCycles, MenusThatContainThemselvesLoadWithoutEndlessNesting) {
  TVQCocoaMenuLoader loader;
  ASSERT_TRUE(loader.loadMenusFromText(R"(<M>
<MENU id="1" Title="Self"><MENUITEM Title="Again" SubMenuID="1"/><MENUITEM Title="Other" SubMenuID="2"/></MENU>
<MENU id="2" Title="Two"><MENUITEM Title="Back" SubMenuID="1"/></MENU>
</M>)"));
  const auto self = loader.getMenuWithStringID("1");
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->items()[0].mSubmenu, nullptr);
  ASSERT_NE(self->items()[1].mSubmenu, nullptr);
  EXPECT_EQ(self->items()[1].mSubmenu->items()[0].mSubmenu, nullptr);
  EXPECT_EQ(loader.getMenuWithStringID("1"), self);
}

// No menu repeats in this chain, so the check for menus under construction never applies and only
// the depth limit can stop the nesting.
TEST(MenuLoaderCycles, LongChainsStopAtTheDepthLimit) {
  std::string text = "<M>";
  const int menus = 5000;
  // Menu i holds one item that opens menu i + 1; the last one names menu 5000, which does not
  // exist.
  for (int i = 0; i < menus; ++i) {
    text += "<MENU id=\"" + std::to_string(i) + "\"><MENUITEM Title=\"n\" SubMenuID=\"" + std::to_string(i + 1) +
            "\"/></MENU>";
  }
  text += "</M>";
  TVQCocoaMenuLoader loader;
  ASSERT_TRUE(loader.loadMenusFromText(text));
  auto menu = loader.getMenuWithStringID("0");
  int depth = 0;
  // Counts the submenu levels that were really built by following the first item of each menu.
  while (menu && !menu->items().empty() && menu->items()[0].mSubmenu) {
    menu = menu->items()[0].mSubmenu;
    ++depth;
  }
  EXPECT_LE(depth, TVQCocoaMenuLoader::kMaxSubmenuDepth + 1);
}

TEST(MenuLoaderFiles, MissingOrBrokenDescriptionLeavesNoMenus) {
  krvtest::TempFolder folder;
  TVQCocoaMenuLoader loader;
  // The folder is still empty here, so this covers the missing file.
  EXPECT_FALSE(loader.loadMenusFromFile((folder.path() / "Menus.xml").string()));
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // the loader reads it.
  std::ofstream((folder.path() / "Menus.xml").string()) << "<M><MENU id=\"1\" Title=\"x\"\n><MENUITEM Title=\"a\"/>";
  // A line end inside a start tag does not read.
  EXPECT_FALSE(loader.loadMenusFromFile((folder.path() / "Menus.xml").string()));
  EXPECT_TRUE(loader.allMenus().empty());
  EXPECT_EQ(loader.getMenuWithStringID("2"), nullptr);
}

// The variable has to be set before the shared loader is first requested, since the bundle path is
// taken from it. Unloading at the end keeps this instance and its menus from reaching later tests.
TEST(MenuLoaderFiles, SharedLoaderReadsTheBundlesDescription) {
  krvtest::TempFolder folder;
  std::ofstream((folder.path() / "Menus.xml").string()) << kMenus;
  setenv("KRV_RESOURCE_DIR", folder.path().c_str(), 1);
  EXPECT_EQ(TVQResourceManager::GetCurrentBundle(), folder.path().string());
  TVQCocoaMenuLoader* loader = TVQCocoaMenuLoader::tvqMenuLoader();
  EXPECT_EQ(TVQCocoaMenuLoader::tvqMenuLoader(), loader);
  ASSERT_NE(loader->getMenuWithStringID("129"), nullptr);
  TVQCocoaMenuLoader::unloadTVQMenuLoader();
  unsetenv("KRV_RESOURCE_DIR");
}

// A commander that answers a fixed status and remembers what it was told.
class FakeCommander : public LCommander {
 public:
  bool ObeyCommand(int32_t command, void*) override {
    mObeyed.push_back(command);
    return true;
  }
  // The name goes out as a Pascal string, so mName must not exceed 255 bytes. An empty mName
  // writes length 0, which the validators take as no new title.
  void FindCommandStatus(int32_t, bool& enabled, bool& usesMark, uint16_t& mark, Str255 name) override {
    enabled = mEnabled;
    usesMark = mUsesMark;
    mark = mMark;
    name[0] = static_cast<unsigned char>(mName.size());
    std::copy(mName.begin(), mName.end(), name + 1);
  }
  bool mEnabled = true;
  bool mUsesMark = true;
  uint16_t mMark = 0;
  std::string mName;
  std::vector<int32_t> mObeyed;
};

class CommanderTest : public MenuLoader {
 protected:
  void SetUp() override {
    MenuLoader::SetUp();
    LCommander::sTarget = &mCommander;
  }
  // The static pointer outlives the fixture, so it is cleared while mCommander still exists.
  void TearDown() override {
    LCommander::sTarget = nullptr;
    MenuLoader::TearDown();
  }
  FakeCommander mCommander;
};

TEST_F(CommanderTest, ChosenItemsReachTheCommander) {
  const auto file = mLoader.getMenuWithStringID("128");
  PerformMenuItem(file->items()[0]);
  EXPECT_EQ(mCommander.mObeyed, std::vector<int32_t>{1001});
  // With no commander, performing the item does nothing and validating it reports it as disabled.
  LCommander::sTarget = nullptr;
  PerformMenuItem(file->items()[0]);
  EXPECT_EQ(mCommander.mObeyed.size(), 1u);
  EXPECT_FALSE(mLoader.validateMenuItem(file->items()[0]));
}

// The two validators do not agree on every mark. For 165 the loader gives an on state with the
// radio image, while the pop-up helper gives a mixed state.
TEST_F(CommanderTest, MarksBecomeItemStates) {
  struct Case {
    uint16_t mMark;
    MenuItemState mLoaderState;
    bool mLoaderRadio;
    MenuItemState mHelperState;
  };
  const Case cases[] = {
      {0, MenuItemState::kOff, false, MenuItemState::kOff},     {17, MenuItemState::kOn, true, MenuItemState::kOn},
      {20, MenuItemState::kOn, true, MenuItemState::kOn},       {165, MenuItemState::kOn, true, MenuItemState::kMixed},
      {18, MenuItemState::kOn, false, MenuItemState::kOn},      {19, MenuItemState::kOn, false, MenuItemState::kOn},
      {42, MenuItemState::kMixed, true, MenuItemState::kMixed},
  };
  TVQFilterMenuHelper helper;
  for (const Case& c : cases) {
    mCommander.mMark = c.mMark;
    // New items are made for each case so that no state or image is left over from the previous
    // mark.
    TVQMenuItem item;
    EXPECT_TRUE(mLoader.validateMenuItem(item));
    EXPECT_EQ(item.mState, c.mLoaderState) << c.mMark;
    EXPECT_EQ(item.mRadioImage, c.mLoaderRadio) << c.mMark;
    TVQMenuItem popupItem;
    helper.validateMenuItem(popupItem);
    EXPECT_EQ(popupItem.mState, c.mHelperState) << c.mMark;
  }
}

TEST_F(CommanderTest, NamesReplaceTitlesByEachTargetsRule) {
  TVQFilterMenuHelper helper;
  mCommander.mName = "Renamed";
  mCommander.mEnabled = false;
  TVQMenuItem item;
  item.mTitle = "Old";
  EXPECT_FALSE(mLoader.validateMenuItem(item));
  EXPECT_EQ(item.mTitle, "Renamed");  // the loader renames even a disabled item
  TVQMenuItem popupItem;
  popupItem.mTitle = "Old";
  EXPECT_FALSE(helper.validateMenuItem(popupItem));
  EXPECT_EQ(popupItem.mTitle, "Old");  // the pop-up target only renames enabled items
  mCommander.mEnabled = true;
  EXPECT_TRUE(helper.validateMenuItem(popupItem));
  EXPECT_EQ(popupItem.mTitle, "Renamed");
  // With an empty name and no mark in use, validation must leave both the title and the state
  // alone.
  mCommander.mName.clear();
  mCommander.mUsesMark = false;
  item.mState = MenuItemState::kMixed;
  mLoader.validateMenuItem(item);
  EXPECT_EQ(item.mTitle, "Renamed");
  EXPECT_EQ(item.mState, MenuItemState::kMixed);
}

// Positions are recorded from 1, so items()[2] is stored as 3. The commander is set but must not
// be told anything on this path.
TEST_F(CommanderTest, FilterPopupRecordsMenuAndPositionOnly) {
  TVQMenu popup("Mode");
  popup.setMenuID(300);
  TVQFilterMenuHelper helper;
  for (const char* title : {"Normal", "Add", "Screen"}) {
    TVQMenuItem& item = popup.addItem(title, "");
    item.mDispatches = true;
    item.mTarget = &helper;
  }
  PerformMenuItem(popup.items()[2]);
  EXPECT_EQ(LMenu::sLastMenuID, 300);
  EXPECT_EQ(LMenu::sLastMenuIndex, 3);
  EXPECT_TRUE(mCommander.mObeyed.empty());

  // Once an LMenu is attached, its ID 301 is recorded in place of the popup's own 300.
  LMenu powerPlantMenu(301);
  popup.setLMenu(&powerPlantMenu);
  PerformMenuItem(popup.items()[0]);
  EXPECT_EQ(LMenu::sLastMenuID, 301);
  EXPECT_EQ(LMenu::sLastMenuIndex, 1);
}

TEST(TVQMenuModel, CheckingItemsAndFindingTheAction) {
  TVQMenu menu("Channels");
  menu.addItem("Red", "").mState = MenuItemState::kOn;
  menu.addItem("Green", "");
  menu.addItem("Blue", "").mDispatches = true;
  EXPECT_EQ(menu.itemWithDispatchAction(), &menu.items()[2]);
  // With true the item is checked and the others keep their state, so Red and Green are both on.
  // With false the item becomes the only one checked, which turns those two off when Blue is
  // picked.
  menu.enableMenuItemAtIndex(1, true);
  EXPECT_EQ(menu.items()[0].mState, MenuItemState::kOn);
  EXPECT_EQ(menu.items()[1].mState, MenuItemState::kOn);
  menu.enableMenuItemAtIndex(2, false);
  EXPECT_EQ(menu.items()[0].mState, MenuItemState::kOff);
  EXPECT_EQ(menu.items()[1].mState, MenuItemState::kOff);
  EXPECT_EQ(menu.items()[2].mState, MenuItemState::kOn);
}

TEST(TVQMenuModel, LoaderHelpers) {
  EXPECT_EQ(TVQCocoaMenuLoader::getCocoaModifier(0), kMenuCommandKey);
  // 15 has all the bits set: the three modifiers are added and the 8 bit removes Command.
  EXPECT_EQ(TVQCocoaMenuLoader::getCocoaModifier(15), kMenuShiftKey | kMenuOptionKey | kMenuControlKey);
  EXPECT_EQ(TVQCocoaMenuLoader::getPRMidFromTVQid(77), 77);
  EXPECT_EQ(TVQCocoaMenuLoader::getTVQidFromPRMid(78), 78);
  EXPECT_EQ(TVQCocoaMenuLoader::keyEquivalentFor("A"), "a");
  TVQCocoaMenuLoader loader;
  EXPECT_EQ(loader.createMenuWithID(1), nullptr);
  EXPECT_EQ(loader.populateHelpMenu(), &loader);
  EXPECT_TRUE(loader.worksWhenModal());
  EXPECT_TRUE(loader.initializeMainMenu().empty());
  // A menu registered by hand is found by its ID without any description being loaded, and it is
  // the same object.
  auto own = std::make_shared<TVQMenu>("Own");
  loader.addToListMenu(own, "7");
  EXPECT_EQ(loader.getMenuWithStringID("7"), own);
}

using PopUpMenus = DialogsTest;

// The chosen tag counts only if the menu has an enabled item with it; otherwise the result is 0
// and the commander hears nothing.
TEST_F(PopUpMenus, ChoiceReachesTheCommanderOnlyForAnEnabledItem) {
  FakeCommander commander;
  LCommander::sTarget = &commander;
  TVQCocoaMenuLoader loader;
  ASSERT_TRUE(loader.loadMenusFromText(kMenus));
  const auto edit = loader.getMenuWithStringID("129");

  mUi.AnswerPopUpMenu(2002);
  EXPECT_EQ(PopUpTVQMenu(*edit), 2002);
  EXPECT_EQ(commander.mObeyed, std::vector<int32_t>{2002});

  commander.mEnabled = false;
  mUi.AnswerPopUpMenu(2001);
  EXPECT_EQ(PopUpTVQMenu(*edit), 0);
  mUi.AnswerPopUpMenu(12345);  // a tag the menu does not have
  EXPECT_EQ(PopUpTVQMenu(*edit), 0);
  EXPECT_EQ(PopUpTVQMenu(*edit), 0);  // no script: closed without a choice
  EXPECT_EQ(commander.mObeyed.size(), 1u);

  const auto asked = mUi.RequestsOf(ui::UiRequest::kPopUpMenu);
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].mMenu.mTitle, "Edit");
  ASSERT_EQ(asked[0].mMenu.mItems.size(), 2u);
  EXPECT_EQ(asked[0].mMenu.mItems[1].mTitle, "End");
  EXPECT_EQ(asked[0].mMenu.mItems[1].mTag, 2002);
  EXPECT_TRUE(asked[0].mMenu.mItems[1].mEnabled);
  // Enabled states are worked out again for each pop-up, so the change to mEnabled shows in the
  // second request.
  EXPECT_FALSE(asked[1].mMenu.mItems[1].mEnabled);
  // The commander is a local variable and this fixture does not clear the target, so the test has
  // to.
  LCommander::sTarget = nullptr;
}

}  // namespace
