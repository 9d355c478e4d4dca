// A menu as the suite builds it: titled items with key equivalents, modifier masks, command
// tags, submenus, separators and check states. Nothing draws it; the UI provider or a test
// reads and "chooses" items.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LMenu;
class TVQMenu;
struct TVQMenuItem;

// Modifier flags of a key equivalent.
enum MenuModifier : uint32_t {
  kMenuShiftKey = 1u << 17,
  kMenuControlKey = 1u << 18,
  kMenuOptionKey = 1u << 19,
  kMenuCommandKey = 1u << 20,
};

enum class MenuItemState { kOff, kOn, kMixed };

// The responder a menu item sends its action to.
class MenuResponder {
 public:
  virtual ~MenuResponder() = default;
  virtual void dispatchToPPAction(const TVQMenuItem& sender) = 0;
  virtual bool validateMenuItem(TVQMenuItem& item) = 0;
  // Items stay usable while a modal panel runs.
  virtual bool worksWhenModal() const { return true; }
};

struct TVQMenuItem {
  std::string mTitle;
  std::string mKeyEquivalent;  // UTF-8; function keys are their private-use characters
  uint32_t mModifierMask = 0;
  int32_t mTag = 0;
  bool mSeparator = false;
  bool mDispatches = false;  // the action is dispatchToPPAction:
  MenuResponder* mTarget = nullptr;
  std::shared_ptr<TVQMenu> mSubmenu;
  MenuItemState mState = MenuItemState::kOff;
  bool mRadioImage = false;
  const TVQMenu* mMenu = nullptr;  // the menu holding the item
};

class TVQMenu {
 public:
  explicit TVQMenu(std::string title = {}) : mTitle(std::move(title)) {}
  TVQMenu(const TVQMenu&) = delete;
  TVQMenu& operator=(const TVQMenu&) = delete;

  const std::string& title() const { return mTitle; }
  // The PowerPlant menu's id when one is set, else the menu's own.
  int16_t menuID() const;
  void setMenuID(int16_t id) { myMenuID = id; }
  LMenu* lMenu() const { return mLMenu; }
  void setLMenu(LMenu* menu) { mLMenu = menu; }

  TVQMenuItem& addItem(const std::string& title, const std::string& keyEquivalent);
  TVQMenuItem& addSeparator();
  std::vector<TVQMenuItem>& items() { return mItems; }
  const std::vector<TVQMenuItem>& items() const { return mItems; }
  // The position of the item in this menu, from 1; 0 when it is not one of its items.
  int16_t indexOfItem(const TVQMenuItem& item) const;

  // A copy with the same id, whose submenus keep the ids of the source's submenus. The copy
  // holds at most kMaxCopiedItems items all told; deeper submenus beyond that are left out.
  std::shared_ptr<TVQMenu> copy() const;
  // The first item whose action is dispatchToPPAction:, else none.
  TVQMenuItem* itemWithDispatchAction();
  // Checks the item at index (from 0); the others are unchecked unless several may be.
  void enableMenuItemAtIndex(int index, bool allowMultipleSelection);

  static constexpr size_t kMaxCopiedItems = 100000;

 private:
  std::shared_ptr<TVQMenu> copyWithin(size_t& budget) const;

  std::string mTitle;
  int16_t myMenuID = 0;
  LMenu* mLMenu = nullptr;
  std::vector<TVQMenuItem> mItems;
};

// Chooses an item as a click would: its target gets the action.
void PerformMenuItem(const TVQMenuItem& item);
