// Builds menus from the bundle's menu description ("Menus.xml") and routes their commands to
// the commander target. Menus are built on first request and kept.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dialogs/TVQMenu.h"

// A "MENUITEM" element as read from the description.
struct MenuItemElement {
  std::string mTitle;
  std::string mKey;
  std::string mSubMenuID;
  int32_t mCommandID = 0;
  int32_t mModKey = 0;
};

// A "MENU" element as read from the description.
struct MenuElement {
  std::string mTitle;
  std::vector<MenuItemElement> mItems;
};

// The "MBAR" element: the ids of the menu-bar menus, in order.
struct MenuBarElement {
  std::vector<std::string> mMenuIDs;
};

class TVQCocoaMenuLoader : public MenuResponder {
 public:
  using Entry = std::variant<MenuBarElement, MenuElement, std::shared_ptr<TVQMenu>>;

  TVQCocoaMenuLoader() = default;

  // The shared loader, created with its menus on first use; unload releases it.
  static TVQCocoaMenuLoader* tvqMenuLoader();
  static void unloadTVQMenuLoader();

  // Reads the bundle's menu description; without one (or with one that does not read),
  // nothing is loaded.
  void loadAllMenus();
  // The same from a given file or text; false when it could not be read. A description that
  // does not read leaves the loader without menus.
  bool loadMenusFromFile(const std::string& path);
  bool loadMenusFromText(std::string_view text);

  // The ids of the menu-bar menus.
  std::vector<std::string> initializeMainMenu() const;
  // The menu for an id, built on first request; none when the id names no menu.
  std::shared_ptr<TVQMenu> getMenuWithStringID(const std::string& id);
  void addToListMenu(std::shared_ptr<TVQMenu> menu, const std::string& id);
  std::vector<Entry> allMenus() const;
  std::shared_ptr<TVQMenu> createMenuWithID(int16_t) { return nullptr; }
  TVQCocoaMenuLoader* populateHelpMenu() { return this; }
  TVQCocoaMenuLoader* populateWorkSpaceMenu() { return this; }
  TVQCocoaMenuLoader* populateFiltersMenu() { return this; }
  TVQCocoaMenuLoader* populateDebugMenu() { return this; }

  // ModKey bits: 1 Shift, 2 Option, 4 Control; Command unless 8 is set.
  static uint32_t getCocoaModifier(int32_t modKey);
  static int32_t getPRMidFromTVQid(int32_t id) { return id; }
  static int32_t getTVQidFromPRMid(int32_t id) { return id; }
  // A key as written in the description: a function-key name, or the key lower-cased.
  static std::string keyEquivalentFor(const std::string& key);

  // Tells the commander target to obey the item's command.
  void dispatchToPPAction(const TVQMenuItem& sender) override;
  // Takes the item's state and name from the commander target; whether it is enabled.
  bool validateMenuItem(TVQMenuItem& item) override;

  // Submenus nest at most this deep; deeper ones, and a menu inside itself, are left out.
  static constexpr int kMaxSubmenuDepth = 32;

 private:
  std::shared_ptr<TVQMenu> buildMenu(const std::string& id, int depth);

  std::map<std::string, Entry> menuDictionary;
  std::set<std::string> mBuilding;
};

// Target of the items of filter pop-up menus: records the chosen item for the control that
// opened the menu; nothing is dispatched.
class TVQFilterMenuHelper : public MenuResponder {
 public:
  void dispatchToPPAction(const TVQMenuItem& sender) override;
  bool validateMenuItem(TVQMenuItem& item) override;
};

// The bundle's resources ("krv_ae_8bit" in all three builds).
class TVQResourceManager {
 public:
  static const char* const kBundleIdentifier;
  // The resource folder: KRV_RESOURCE_DIR when set to an absolute path, else the 8-bit
  // bundle's "Contents/Resources" beside the module holding this code (the layout the
  // picture bundle has too).
  static std::string GetCurrentBundle();

  // Looked-up strings and loaded resource blocks; empty at load, nothing fills them here.
  static std::map<std::string, std::string> mStringsDict;
  static std::vector<std::vector<uint8_t>> mHandles;
};
