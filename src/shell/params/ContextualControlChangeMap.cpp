/*
 * Stores a control's new name, cut to fit its fixed buffer.
 */
#include "shell/params/ContextualControlChangeMap.h"

#include <cstring>

void ControlStateInfo::SetName(const char* name) {
  std::memset(mName, 0, sizeof mName);
  // At most 31 bytes are copied, so the last zero from the clearing stays as terminator.
  if (name != nullptr) std::memcpy(mName, name, strnlen(name, sizeof mName - 1));
}
