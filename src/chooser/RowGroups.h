#pragma once

#include <functional>

class Host;

// Runs work(top, bottom) over groups of rows 0 .. rows - 1, on the host's job queue when it
// has one, else on the calling thread. Each group must write only its own rows. Every row
// is run: the host is not asked whether to stop.
void ForRowGroups(Host* host, int rows, int columns, const std::function<void(int top, int bottom)>& work);
