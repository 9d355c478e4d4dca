/*
 * Merges one rectangle into another in place, taking the smaller left and top and the larger right
 * and bottom.
 */
#include "shell/render/UnionLRect.h"

#include <algorithm>

namespace {

bool IsEmpty(const PF_LRect& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

void UnionLRect(const PF_LRect* added, PF_LRect* accumulated) {
  if (added == nullptr || accumulated == nullptr) return;
  // Tested before added is, so two empty rectangles leave accumulated a copy of added.
  if (IsEmpty(*accumulated)) {
    *accumulated = *added;
    return;
  }
  if (IsEmpty(*added)) return;
  accumulated->left = std::min(accumulated->left, added->left);
  accumulated->top = std::min(accumulated->top, added->top);
  accumulated->right = std::max(accumulated->right, added->right);
  accumulated->bottom = std::max(accumulated->bottom, added->bottom);
}
