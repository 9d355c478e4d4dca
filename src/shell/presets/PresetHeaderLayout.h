// Where the preset header's buttons sit, relative to the header's top-left corner: the header
// control lays its buttons out from these, and a host program that plays clicks on them (the
// command-line host) reads the same places. Constants only, so either side can include it.
#pragma once

#include <cstdint>

namespace presetheader {

// A button's top-left corner (vertical first, as the controls count) and its up and down
// pictures.
struct ButtonPlace {
  int16_t v;
  int16_t h;
  int16_t up;
  int16_t down;
};

// Regular headers: Load and Save in the first column, Previous and Next in the second, Help
// beside them.
inline constexpr ButtonPlace kLoad{3, 4, 6111, 6114};
inline constexpr ButtonPlace kSave{19, 4, 6112, 6115};
inline constexpr ButtonPlace kPrevious{3, 25, 8050, 8052};
inline constexpr ButtonPlace kNext{19, 25, 8051, 8053};
inline constexpr ButtonPlace kHelp{3, 45, 6118, 6119};

// Thin headers put their buttons in one row and have no help button.
inline constexpr ButtonPlace kThinLoad = kLoad;
inline constexpr ButtonPlace kThinSave{3, 25, 6112, 6115};
inline constexpr ButtonPlace kThinPrevious{3, 45, 8050, 8052};
inline constexpr ButtonPlace kThinNext{3, 65, 8051, 8053};

}  // namespace presetheader
