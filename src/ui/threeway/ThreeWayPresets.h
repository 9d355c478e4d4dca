// The corrector's values in XML presets: its control writes the "threewaycorrector" element;
// an element read from a preset waits in its record (ThreeWayWaitingValue.h) and is then given
// to the corrector control its "ID" names, and to no control of another class.
#pragma once

namespace threeway {

// Adds the corrector's kind to the preset code's arbitrary-data kinds.
void InstallThreeWayPresets();

}  // namespace threeway
