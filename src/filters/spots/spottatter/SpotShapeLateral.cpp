/*
 * Turns a spot's parameters into the state that the distance queries read. Construction only
 * stores the fields, from a key frame or given directly. InitSpotShapeLateral then derives the
 * canonical outline from them, and SetupEdgeTests derives the edge tests or the ellipse frame from
 * that outline. Until that has run the definition's type is -1, and a query answers distance 0
 * everywhere.
 */
#include "filters/spots/spottatter/SpotShapeLateral.h"

#include "filters/spots/spottatter/LateralEdgeTest.h"
#include "image/PixWorld.h"
#include "image/render/BaseGenericXYParams.h"
#include "params/BaseKeyFrame.h"
#include "platform/math/MathConstants.h"
#include "ui/spot/SpotShapeTypes.h"

namespace SpotTatterFilterNS {

SpotShapeLateral::SpotShapeLateral(BaseKeyFrame& keyFrame, const PixWorld& output,
                                   BaseGenericXYParams& xyParams) {
  using namespace SpotShapeParams;
  const float width = float(output.GetWidth()) * xyParams.mInverseScaleX;
  const float height = float(output.Height()) * xyParams.mInverseScaleY;
  const uint32_t ids[4] = {kPosition1, kPosition2, kPosition3, kPosition4};
  for (int i = 0; i < 4; ++i) {
    // The horizontal value goes in the odd slot, so 0.5 on a width of 1920 puts 960 in slot 1 for
    // the first point.
    mPositions[2 * i + 1] = keyFrame.GetParamValue(ids[i]).Float() * width;
    mPositions[2 * i] = keyFrame.GetParamValue(ids[i] + 1).Float() * height;
  }
  mShape = keyFrame.GetParamValue(kShape).Int();
  mBorderWidth = keyFrame.GetParamValue(kBorderWidth).Float();
  mBorderPosition = keyFrame.GetParamValue(kBorderPosition).Int();
  mAngle = keyFrame.GetParamValue(kAngle).Float() * kPi180;
  mRotateAbout = keyFrame.GetParamValue(kRotateAbout).Int();
}

SpotShapeLateral::SpotShapeLateral(int32_t shape, LateralPoint p1, LateralPoint p2,
                                   LateralPoint p3, LateralPoint p4, float borderWidth,
                                   int32_t borderPosition, float angle, int32_t rotateAbout)
    : mShape(shape),
      mPositions{p1.y, p1.x, p2.y, p2.x, p3.y, p3.x, p4.y, p4.x},
      mBorderWidth(borderWidth),
      mBorderPosition(borderPosition),
      mAngle(angle),
      mRotateAbout(rotateAbout) {}

SpotShapeLateral::~SpotShapeLateral() = default;

void SpotShapeLateral::InitSpotShapeLateral() {
  mInitialised = true;
  // The border band lies inside the drawn outline, centred on it or outside it; the 1e-6 keeps
  // the offset from being exactly 0.
  float offset = 1e-6f;
  // A negative offset grows the outline: a width of 10 moves it out by about 5 here and by about
  // 10 for position 2.
  if (mBorderPosition == 1) offset = 1e-6f - 0.5f * mBorderWidth;
  if (mBorderPosition == 2) offset = 1e-6f - mBorderWidth;
  const float* p = mPositions;
  // Each pair is swapped back to x, y here.
  LateralSpotDefinitionConstructor(offset, mShape, p[1], p[0], p[3], p[2], p[5], p[4], p[7], p[6],
                                   mAngle, mRotateAbout, &mDefinition);
  SetupEdgeTests();
}

void SpotShapeLateral::SetupEdgeTests() {
  const LateralPoint* d = mDefinition.mPoint;
  switch (mDefinition.mType) {
    case kLateralTriangle: {
      // Winding decides the flip: (0,0), (1,0), (0,1) compares 0 > 1 and stays unflipped, giving e
      // = y on the first edge, positive inside.
      const bool flip = (d[2].x - d[1].x) * (d[1].y - d[0].y) > (d[2].y - d[1].y) * (d[1].x - d[0].x);
      mEdge[0] = MakeEdgeTest(d[0], d[1], flip);
      mEdge[1] = MakeEdgeTest(d[1], d[2], flip);
      mEdge[2] = MakeEdgeTest(d[2], d[0], flip);
      break;
    }
    case kLateralQuad:
      quad_setup(&mDefinition);
      break;
    case kLateralEllipse:
      ellipseEdgeSetup(d[0].x, d[0].y, d[1].x, d[1].y, d[2].x, d[2].y, 0, &mEllipse);
      // Reads the semi-axes just written to mEllipse, so it must come second.
      FillArcLengthTable();
      break;
    default:
      break;
  }
}

}  // namespace SpotTatterFilterNS
