#include <gtest/gtest.h>

#include <vector>

#include "../image/queue/QueueTestSupport.h"
#include "PolygonTestSupport.h"
#include "ResampleTestSupport.h"
#include "platform/math/QuadriLateral.h"
#include "resample/polygon/PolygonBlur.h"

using namespace resampletest;
using namespace polygontest;

namespace {

constexpr int kDestWidth = 64, kDestHeight = 32;

// Eight positions of a 16 x 16 opaque layer moving 4 pixels right per position, as rectangles
// (the rectangle path) or as trapezoids (the projective face path).
std::vector<QuadriLateral> MovingFaces(int count, bool trapezoids) {
  std::vector<QuadriLateral> faces(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    const float d = 4.0f * k;
    Vector2 rect[4] = {{8, 10 + d}, {8, 26 + d}, {24, 26 + d}, {24, 10 + d}};
    Vector2 trap[4] = {{8, 10 + d}, {8, 26 + d}, {24, 28 + d}, {24, 8 + d}};
    faces[size_t(k)].SetCornersFromPoly(trapezoids ? trap : rect);
  }
  return faces;
}

// The column of row 16 that positions 0, 1 and 2 cover wholly and the others not at all.
int ThreePositionColumn(bool trapezoids) { return trapezoids ? 18 : 20; }

struct Blurred {
  PixWorld dest{kDestWidth, kDestHeight};
  bool rectangle = false;
};

Blurred RenderFaces(std::vector<QuadriLateral>& faces, MotionBlurResampleType type, int shift, const Pix& colour) {
  PixWorld source(16, 16);
  FillWith(source, colour);
  Blurred out;
  FillWith(out.dest, Marker());
  ScriptedHost host;
  DistortionData data;
  data.useFaces = true;
  data.faceQuads = faces.data();
  data.faceCount = static_cast<int>(faces.size());
  data.motionBlurType = type;
  data.motionBlurShift = shift;
  Vector2 sourcePoly[4] = {{0, 0}, {0, 16}, {16, 16}, {16, 0}};
  data.sourcePoly = sourcePoly;
  PolygonBlur blur(&host, out.dest, nullptr, data, true, false);
  out.rectangle = blur.IsRectangle();
  blur.Render(source);
  return out;
}

// A pixel the layer covers at 3 of 8 positions gets alpha 3/8 and the layer's colour, on both
// the rectangle path and the face path; one covered at every position is opaque.
TEST(FaceMotionBlur, ThreeOfEightPositionsGiveThreeEighthsAlpha) {
  const Pix colour = MakePixel(1.0, 0.75, 0.5, 0.25);
  for (bool trapezoids : {false, true}) {
    SCOPED_TRACE(trapezoids ? "face path" : "rectangle path");
    auto faces = MovingFaces(8, trapezoids);
    const Blurred b = RenderFaces(faces, kMotionBlurSteps, 3, colour);
    EXPECT_EQ(b.rectangle, !trapezoids);
    // This pixel of row 16 lies wholly inside positions 0, 1, 2 and wholly outside the others.
    ExpectNear(At(b.dest, ThreePositionColumn(trapezoids), 16), Fractions{3.0 / 8.0, 0.75, 0.5, 0.25},
               "three of eight");
    // The face path writes whole lines transparent where nothing covers them; the rectangle
    // path leaves such columns alone, or clears them on the translation path.
    const Pix& never = At(b.dest, 3, 16);
    if (trapezoids) EXPECT_TRUE(Same(never, Pix::Transparent));
    else EXPECT_TRUE(Same(never, Marker()) || Same(never, Pix::Transparent));
  }
}

// The adaptive type averages over the face count, whatever the shift says.
TEST(FaceMotionBlur, AdaptiveTypeDividesByTheFaceCount) {
  const Pix colour = MakePixel(1.0, 0.2, 0.4, 0.6);
  for (bool trapezoids : {false, true}) {
    SCOPED_TRACE(trapezoids ? "face path" : "rectangle path");
    auto faces = MovingFaces(4, trapezoids);
    const Blurred b = RenderFaces(faces, kMotionBlurAdaptive, 0, colour);
    ExpectNear(At(b.dest, ThreePositionColumn(trapezoids), 16), Fractions{3.0 / 4.0, 0.2, 0.4, 0.6}, "three of four");
  }
}

// Type 4 with shift 0 renders the first face alone.
TEST(FaceMotionBlur, ReplacedTypeWithoutShiftRendersOnePosition) {
  const Pix colour = MakePixel(1.0, 0.5, 0.5, 0.5);
  auto faces = MovingFaces(8, true);
  const Blurred b = RenderFaces(faces, kMotionBlurReplaced, 0, colour);
  ExpectNear(At(b.dest, 12, 16), Fractions{1.0, 0.5, 0.5, 0.5}, "first position");
  EXPECT_TRUE(Same(At(b.dest, 40, 16), Marker()));
}

}  // namespace
