// The system's read-only data folders (XDG_DATA_DIRS, absolute entries only, in order), where
// installed resources and factory presets live.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> SystemDataFolders();
