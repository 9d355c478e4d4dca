// The sequence data reaches a filter's Beat Reactor through its mix-in.
#pragma once

#include "reactor/SupportsAudioReactor.h"

// The filter's Beat Reactor when it has one.
SupportsAudioReactor* AudioReactorOf(FilterShell& shell);
