/*
 * Defines the shared menu state: no target, no last choice.
 */
#include "platform/dialogs/MenuCommander.h"

LCommander* LCommander::sTarget = nullptr;
int16_t LMenu::sLastMenuID = 0;
int16_t LMenu::sLastMenuIndex = 0;
