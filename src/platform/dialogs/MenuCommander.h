// The command side of menus: the commander that obeys and describes numbered commands, and
// the menu the pop-up controls of filters read their choice from.
#pragma once

#include <cstdint>

#include "aesdk/mac_types.h"

class LCommander {
 public:
  virtual ~LCommander() = default;
  // Carries out a command; false when it was not handled.
  virtual bool ObeyCommand(int32_t command, void* parameter) = 0;
  // Whether the command is enabled, whether its item shows a mark and which, and a name for
  // the item (an empty Pascal string keeps the item's title).
  virtual void FindCommandStatus(int32_t command, bool& enabled, bool& usesMark, uint16_t& mark, Str255 name) = 0;

  // The commander that menu commands go to; none when nothing has the focus.
  static LCommander* sTarget;
};

class LMenu {
 public:
  explicit LMenu(int16_t menuID = 0) : mMenuID(menuID) {}
  int16_t GetMenuID() const { return mMenuID; }

  // The menu id and the position (from 1) of the last item chosen in a filter pop-up menu.
  static int16_t sLastMenuID;
  static int16_t sLastMenuIndex;

 private:
  int16_t mMenuID;
};
