#include "shell/common/EntryFlags.h"

std::atomic<bool> gTemporarilyAbortAllEventsToAvoidNestedCallbacks{false};
std::atomic<int32_t> gTemporarilyAllowRelaxedLocking{0};
