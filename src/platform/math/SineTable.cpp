/*
 * Builds one wave table in a static initialiser and shares it.
 */
#include "platform/math/SineTable.h"

const WaveTable& GetSineWaveTable() {
  static const WaveTable table = [] {
    WaveTable built;
    MakeWavetable(&built, kWaveFormSine, 0);
    return built;
  }();
  return table;
}
