#pragma once
// Process-wide flags the shared library exports for the modules to read.

#include "sync/SyncExport.h"

// When set, the entry points answer only the commands of a nested render. Nothing in the
// suite sets it; it stays false unless a host-side component does.
extern KRV_SYNC_EXPORT bool gBlockAllEventsNotNeededForNestedRender;
