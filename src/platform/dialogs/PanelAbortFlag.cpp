#include "platform/dialogs/PanelAbortFlag.h"

// Until the plug-in shell's flag is part of this build, the panels raise a flag of their own.
namespace {
std::atomic<bool> sEntryAbortFlag{false};
}

std::atomic<bool>& EntryAbortFlag() { return sEntryAbortFlag; }
