#include "platform/dialogs/PanelAbortFlag.h"

#include "shell/common/EntryFlags.h"

std::atomic<bool>& EntryAbortFlag() { return gTemporarilyAbortAllEventsToAvoidNestedCallbacks; }
