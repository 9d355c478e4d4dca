/*
 * Lists the spot group's rows in display order, leaving out the two optional ones when the layout
 * says so. Twelve rows are fixed, so the default layout gives 14 before the filter's own rows are
 * added.
 */
#include "filters/spots/common/SpotGroupRows.h"

#include "ui/spot/SpotShapeTypes.h"

std::vector<AEParamInfo> SpotGroupRows(const SpotGroupLayout& layout, std::initializer_list<AEParamInfo> after) {
  using familytable::OwnRow;
  using namespace SpotShapeParams;
  // The number beside a popup must equal its bar-separated items, so previewItems and
  // previewItemCount have to change together.
  std::vector<AEParamInfo> rows = {
      OwnRow(kGroupStart, "Spot Shape", 0),
      OwnRow(0x92008C, "Preview Mode", layout.previewItemCount, layout.previewItems),
      OwnRow(kShape, "Spot Shape", 6, "Triangle|Quadrilateral|Ellipse|Circle|Rectangle|Parallelogram"),
      OwnRow(kPosition1, "Position 1", 2),
      OwnRow(kPosition2, "Position 2", 2),
      OwnRow(kPosition3, "Position 3", 2),
      OwnRow(kPosition4, "Position 4", 2),
      OwnRow(kOffset, "Offset", 2),
      OwnRow(kBorderWidth, "Border Width", 1),
  };
  if (layout.borderPosition) rows.push_back(OwnRow(kBorderPosition, "Border Position", 3, "Inside|Centered|Outside"));
  rows.push_back(OwnRow(kAngle, "Spot Angle", 0));
  rows.push_back(OwnRow(kRotateAbout, "Rotate About", 5, "Center|Point1|Point2|Point3|Point4"));
  if (layout.cornerRounding) rows.push_back(OwnRow(kCornerRounding, "Corner Rounding", 1));
  rows.push_back(OwnRow(kGroupEnd, "", 0));
  // Inserted behind the group end, so the filter's own controls appear outside the spot group.
  rows.insert(rows.end(), after.begin(), after.end());
  return rows;
}
