#include "shell/params/ShellParamState.h"

#include "shell/FilterShell.h"

ShellParamState::ShellParamState() = default;

// Controls check their records in as they go; the key frames and the suite follow.
ShellParamState::~ShellParamState() { mControls.clear(); }

ShellParamState& FilterShell::ParamState() {
  if (!mParamState) mParamState = std::make_unique<ShellParamState>();
  return *mParamState;
}

ContextualControlChangeMap* FilterShell::GetContextualControlChangeMap() { return &ParamState().mChangeMap; }
ContextualControlChangeMap* FilterShell::GetContextualControlChangeMapAVX() { return &ParamState().mChangeMapAVX; }
