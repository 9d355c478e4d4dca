// Named boolean options kept between calls and runs of the host: one small text file "KRV
// Options" in the preferences folder ($XDG_CONFIG_HOME/Tavrin), one "key=YES|NO" line per
// option, replaced through a temporary file and a rename so a crash never leaves half a file.
#pragma once

#include <string>

// True when the stored value reads as true, and also when the key is absent or its value is
// not a boolean; false only for a stored false.
bool GetNamedOptionBool(const char* key);
// Stores the value, writes the file, and returns the old value as GetNamedOptionBool reads it.
bool SetNamedOptionBool(const char* key, bool value);
// Always true: multi-processing is always on.
bool IsMPOptionSet();
// The file the options live in.
std::string NamedOptionsPath();
