/*
 * Maps a position code to the top-left corner and line alignment of a text box, measured from the
 * image's edges or centre or, for 13 to 17, from the anchor.
 */
#include "image/text/TextPlacement.h"

TextBoxPlacement PlaceTextBox(int32_t position, int32_t W, int32_t H, int32_t w, int32_t h, float anchorRow,
                              float anchorColumn) {
  // Integer division: 1920 gives 48, and widths under 40 give no margin.
  const int32_t m = W / 40;
  const int32_t centreX = (W - w) / 2;
  const int32_t centreY = (H - h) / 2;
  const auto r = static_cast<int32_t>(anchorRow);
  const auto c = static_cast<int32_t>(anchorColumn);
  using A = TextAlignment;
  // Corners may be negative when the box exceeds the image. Code 4 with a 300 by 90 box in 1920 by
  // 1080 gives left 810 and top 942.
  switch (position) {
    case 0: return {centreX, centreY, A::kCentre};
    case 1:
    case 7: return {m, centreY, A::kLeft};
    case 2:
    case 8: return {W - w - m, centreY, A::kRight};
    case 3: return {centreX, m, A::kCentre};
    case 4: return {centreX, H - h - m, A::kCentre};
    case 5: return {centreX, m, A::kJustified};
    case 6: return {centreX, H - h - m, A::kJustified};
    case 9: return {m, m, A::kLeft};
    case 10: return {centreX, m, A::kRight};
    case 11: return {m, H - h - m, A::kLeft};
    case 12: return {W - w - m, H - h - m, A::kRight};
    case 13: return {c - w / 2, r - h / 2, A::kCentre};
    case 14: return {c, r, A::kLeft};
    case 15: return {c - w - m, r - h, A::kRight};
    case 16: return {c - w - m, r - h / 2, A::kRight};
    case 17: return {c - w / 2, r - h, A::kCentre};
    default: return {centreX, centreY, A::kDefault};
  }
}
