// Pen styles: how paths are stroked into outlines.
#pragma once

#include <cstdint>

#include "aesdk/mac_types.h"

class UPenStyle {
 public:
  enum Kind : int32_t {
    kCenterPen = 0,   // the stroke straddles the path
    kOutsidePen = 1,  // on the outer side of each contour
    kInsidePen = 2,   // on the inner side
    kNibPen = 3,      // the area swept by a fixed vector
  };
  enum Cap : int32_t { kButtCap = 0, kRoundCap = 1, kSquareCap = 2 };
  enum Join : int32_t { kMiterJoin = 0, kRoundJoin = 1, kBevelJoin = 2 };

  struct Type {
    int32_t kind;
    int32_t cap;
    int32_t join;
    Fixed limit;  // the miter limit for kinds 0 to 2, the nib angle in Fixed radians for kind 3
  };
};
