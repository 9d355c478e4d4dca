#include "shell/common/EntryFlags.h"

std::atomic<int32_t> gTemporarilyAllowRelaxedLocking{0};
