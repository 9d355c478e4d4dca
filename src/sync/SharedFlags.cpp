/*
 * Holds the one definition of the flag, which starts false.
 */
#include "sync/SharedFlags.h"

bool gBlockAllEventsNotNeededForNestedRender = false;
