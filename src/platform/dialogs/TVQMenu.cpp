/*
 * Stores menu items by value and links each one back to its menu through a raw mMenu pointer. That
 * link and the address comparison in indexOfItem let a responder find where a chosen item sits, so
 * copying a menu must rewrite the link.
 */
#include "platform/dialogs/TVQMenu.h"

#include "platform/dialogs/MenuCommander.h"

int16_t TVQMenu::menuID() const { return mLMenu != nullptr ? mLMenu->GetMenuID() : myMenuID; }

// The returned reference lasts only until the next item is added, since the vector may move its
// items.
TVQMenuItem& TVQMenu::addItem(const std::string& title, const std::string& keyEquivalent) {
  TVQMenuItem& item = mItems.emplace_back();
  item.mTitle = title;
  item.mKeyEquivalent = keyEquivalent;
  item.mMenu = this;
  return item;
}

TVQMenuItem& TVQMenu::addSeparator() {
  TVQMenuItem& item = mItems.emplace_back();
  item.mSeparator = true;
  item.mMenu = this;
  return item;
}

int16_t TVQMenu::indexOfItem(const TVQMenuItem& item) const {
  // The limit keeps i + 1 within int16_t, at most 32767.
  for (size_t i = 0; i < mItems.size() && i < 0x7FFF; ++i) {
    if (&mItems[i] == &item) return static_cast<int16_t>(i + 1);
  }
  return 0;
}

std::shared_ptr<TVQMenu> TVQMenu::copy() const {
  size_t budget = kMaxCopiedItems;
  return copyWithin(budget);
}

// The budget is shared by the whole tree, and a menu takes its own share before its submenus do: 3
// items from 100000 leave 99997 for everything below.
std::shared_ptr<TVQMenu> TVQMenu::copyWithin(size_t& budget) const {
  auto result = std::make_shared<TVQMenu>(mTitle);
  result->setMenuID(menuID());
  const size_t count = std::min(mItems.size(), budget);
  budget -= count;
  result->mItems.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    TVQMenuItem item = mItems[i];
    item.mMenu = result.get();
    if (item.mSubmenu) item.mSubmenu = budget > 0 ? item.mSubmenu->copyWithin(budget) : nullptr;
    result->mItems.push_back(std::move(item));
  }
  return result;
}

TVQMenuItem* TVQMenu::itemWithDispatchAction() {
  for (TVQMenuItem& item : mItems) {
    if (item.mDispatches) return &item;
  }
  return nullptr;
}

void TVQMenu::enableMenuItemAtIndex(int index, bool allowMultipleSelection) {
  for (size_t i = 0; i < mItems.size(); ++i) {
    if (static_cast<int>(i) == index) {
      mItems[i].mState = MenuItemState::kOn;
    } else if (!allowMultipleSelection) {
      mItems[i].mState = MenuItemState::kOff;
    }
  }
}

void PerformMenuItem(const TVQMenuItem& item) {
  if (item.mDispatches && item.mTarget != nullptr) item.mTarget->dispatchToPPAction(item);
}
