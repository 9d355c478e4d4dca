// The lateral model's polygon distances against OpenCV's signed distance to a contour.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <vector>

#include "filters/spots/spottatter/SpotShapeLateral.h"
#include "ui/spot/SpotShapeTypes.h"

using namespace SpotTatterFilterNS;

TEST(LateralPolygonOpenCV, TrianglesAndConvexQuadrilateralsMatchPointPolygonTest) {
  struct Case {
    const char* name;
    int shape;
    std::vector<LateralPoint> p;
    float angle;
  };
  // The triangles still pass a fourth point, {3, 97}, which must not influence the distance. The
  // reversed point lists require a sign that does not depend on the winding.
  const Case cases[] = {
      {"triangle", kSpotTriangle, {{10, 10}, {90, 20}, {40, 80}, {3, 97}}, 0.0f},
      {"triangle, other winding", kSpotTriangle, {{40, 80}, {90, 20}, {10, 10}, {3, 97}}, 0.0f},
      {"rotated triangle", kSpotTriangle, {{10, 10}, {90, 20}, {40, 80}, {3, 97}}, 2.2f},
      {"convex quadrilateral", kSpotQuadrilateral, {{10, 10}, {80, 5}, {95, 70}, {20, 90}}, 0.0f},
      {"convex, other winding", kSpotQuadrilateral, {{20, 90}, {95, 70}, {80, 5}, {10, 10}}, 0.0f},
      {"rotated rectangle", kSpotRectangle, {{20, 30}, {70, 60}, {}, {}}, 0.4f},
      {"parallelogram", kSpotParallelogram, {{0, 0}, {60, 0}, {90, 40}, {}}, 0.0f},
  };
  for (const Case& c : cases) {
    SpotShapeLateral model(c.shape, c.p[0], c.p[1], c.p[2], c.p[3], 0.0f, 0, c.angle, 0);
    model.InitSpotShapeLateral();
    const int count = model.mDefinition.mType == kLateralTriangle ? 3 : 4;
    std::vector<cv::Point2f> contour;
    // The corners are read back after initialisation, because the rectangle and the parallelogram
    // are given fewer than four. The test therefore ties the distance to the model's own corners
    // and does not check where those corners lie.
    for (int k = 0; k < count; ++k) contour.emplace_back(model.mDefinition.mPoint[k].x, model.mDefinition.mPoint[k].y);
    for (int j = 0; j <= 40; ++j) {
      for (int i = 0; i <= 40; ++i) {
        // Both axes run from -25 to 123 in steps of 3.7, which samples inside and outside the
        // outline.
        const float x = -25.0f + 3.7f * i, y = -25.0f + 3.7f * j;
        float distance, fromStart, toEnd;
        model.GetDistanceLateralSpot(x, y, &distance, &fromStart, &toEnd);
        // With true as its last argument OpenCV returns a signed distance, positive inside and
        // negative outside, so the model must follow the same sign.
        EXPECT_NEAR(distance, cv::pointPolygonTest(contour, cv::Point2f(x, y), true), 1e-3)
            << c.name << " at " << x << ", " << y;
      }
    }
  }
}
