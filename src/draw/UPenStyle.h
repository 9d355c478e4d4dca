// Pen styles: how paths are stroked into outlines.
#pragma once

#include <cstdint>

#include "aesdk/mac_types.h"
#include "draw/FixedPath.h"
#include "draw/PathRecords.h"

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

  // Every result is a new path; the empty path (one word 0) when nothing is drawn.

  // The outline of the path, its contours taken as closed, grown (kind 1) or shrunk (kind 2)
  // by w, with the pen's joins.
  static FixedPathPtr OutsetPath(const FixedPath* path, Fixed w, const Type& pen);
  // The outline of the path stroked with the pen at width w. The reference path (the path
  // before dashing; null for the path itself) decides the outside for kinds 1 and 2.
  static FixedPathPtr BuildFillPath(const FixedPath* path, const FixedPath* reference, Fixed w, const Type& pen,
                                    bool closed);
  // The dashes of the path as open contours. A record without a positive finite length is no
  // dash: each contour comes back whole, as one open contour.
  static FixedPathPtr BuildDashedPath(const FixedPath* path, bool closed, const DashRecord* dash);
};
