/*
 * Validates a menu's items, shows them through the UI provider and performs the chosen one.
 */
#include "platform/dialogs/MenuPopUp.h"

#include <vector>

#include "compat/ui/UiProvider.h"
#include "platform/dialogs/TVQMenu.h"

int32_t PopUpTVQMenu(TVQMenu& menu) {
  ui::PopUpMenuRequest request;
  request.mTitle = menu.title();
  std::vector<bool> enabled;
  for (TVQMenuItem& item : menu.items()) {
    // Separators are never validated, and an item without a target counts as enabled.
    const bool canChoose = !item.mSeparator && (item.mTarget == nullptr || item.mTarget->validateMenuItem(item));
    enabled.push_back(canChoose);
    request.mItems.push_back(
        ui::PopUpMenuItem{item.mTitle, item.mTag, item.mSeparator, canChoose, item.mState == MenuItemState::kOn});
  }
  const int32_t chosen = ui::CurrentUi().PopUpMenu(request);
  if (chosen == 0) return 0;
  for (size_t i = 0; i < menu.items().size(); ++i) {
    const TVQMenuItem& item = menu.items()[i];
    // Tags are matched against the validation results kept from before the pop-up, so of several
    // items sharing a tag the first enabled one is performed.
    if (item.mTag != chosen || !enabled[i]) continue;
    PerformMenuItem(item);
    return chosen;
  }
  return 0;
}
