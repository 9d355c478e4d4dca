/*
 * Defines the single refusal flag, initially down, and hands out a reference to it.
 */
#include "platform/dialogs/PanelAbortFlag.h"

std::atomic<bool> gTemporarilyAbortAllEventsToAvoidNestedCallbacks{false};

std::atomic<bool>& EntryAbortFlag() { return gTemporarilyAbortAllEventsToAvoidNestedCallbacks; }
