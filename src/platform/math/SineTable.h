#pragma once

#include "platform/math/WaveTable.h"

// The process-wide sine table, built on first use under the language's thread-safe static
// initialisation, read-only afterwards.
const WaveTable& GetSineWaveTable();
