// Shows a menu as a pop-up through the UI provider and carries out the choice.
#pragma once

#include <cstdint>

class TVQMenu;

// Validates the items through their targets (disabled items cannot be chosen), asks for a
// choice, and sends the chosen item's action to its target. Returns the chosen item's tag, or
// 0 when nothing (or nothing that can be chosen) was picked.
int32_t PopUpTVQMenu(TVQMenu& menu);
