// The wishes a filter records while supervising: per control number, enable or disable and
// an optional new name. One wish per control; the last one recorded wins.
#pragma once

#include <cstdint>
#include <map>

#include "aesdk/aesdk.h"

struct ControlStateInfo {
  int32_t mParamType = 0;
  bool mEnabled = true;
  bool mRename = false;
  char mName[32] = {0};  // at most 31 characters; empty for none

  // Stores the first 31 characters of name (null: empty).
  void SetName(const char* name);
};

class ContextualControlChangeMap : public std::map<int32_t, ControlStateInfo> {};
