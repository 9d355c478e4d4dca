// Rode Zadodo's distance model: the spot outline made canonical (a triangle, a quadrilateral
// or an ellipse, rotated and offset by the border), and for any point its signed distance to
// that outline with its position along the nearest edge.
#pragma once

#include <cstdint>

#include "filters/spots/spottatter/LateralSpotTypes.h"

class BaseGenericXYParams;
class BaseKeyFrame;
class PixWorld;

namespace SpotTatterFilterNS {

class SpotShapeLateral {
 public:
  // Reads the spot group; positions become full-resolution pixels of the output world.
  SpotShapeLateral(BaseKeyFrame& keyFrame, const PixWorld& output, BaseGenericXYParams& xyParams);
  // The same fields given directly: positions in pixels, the angle in radians.
  SpotShapeLateral(int32_t shape, LateralPoint p1, LateralPoint p2, LateralPoint p3,
                   LateralPoint p4, float borderWidth, int32_t borderPosition, float angle,
                   int32_t rotateAbout);
  virtual ~SpotShapeLateral();

  // Builds the definition and the edge tests from the current fields. After it the object is
  // only read.
  void InitSpotShapeLateral();
  // The edge tests of the current definition (the second half of InitSpotShapeLateral).
  void SetupEdgeTests();

  // Signed distance (positive inside), the lateral coordinate from the nearest edge's start and
  // the one to its end. Non-finite geometry answers kFarOutside with lateral coordinates 0.
  void GetDistanceLateralSpot(float x, float y, float* distance, float* fromStart,
                              float* toEnd) const;
  void ellipse_lateral_distance(float x, float y, float* distance, float* fromStart,
                                float* toEnd) const;
  // The ellipse's signed distance alone (no arc position; may be non-finite).
  float EllipseDistance(float x, float y) const;

  // The canonical outline of a shape; reads nothing of the object.
  static void LateralSpotDefinitionConstructor(float offset, int32_t shape, float x1, float y1,
                                               float x2, float y2, float x3, float y3, float x4,
                                               float y4, float angle, int32_t rotateAbout,
                                               ig2euLateralSpotDefinition_s* definition);
  // Working state: the type and slots 0..5 of X and Y (slots 1..4 hold P1..P4).
  static void CheckDegenerateCasesTRIANGLE(int32_t* type, float* X, float* Y);
  static void CheckDegenerateCasesQUAD(int32_t* type, float* X, float* Y);
  static void MakeRectFromLINE(int32_t* type, float* X, float* Y);
  static void RotateBySpotAngle(int32_t* type, float angle, int32_t rotateAbout, float* X,
                                float* Y, const LateralPoint anchors[4]);

  void quad_setup(const ig2euLateralSpotDefinition_s* definition);
  // The int (an orientation flag of the caller) has no effect.
  void ellipseEdgeSetup(float cx, float cy, float q1x, float q1y, float q2x, float q2y, int32_t,
                        ig2euLateralEdgeTestEllipse_s* ellipse);

  // The lower arc-table entry for ellipse angle phi with its weight and the next entry's; the
  // entry is 0..99 for every phi, NaN included.
  static int32_t ArcTableIndex(float phi, float* weight, float* nextWeight);

  static constexpr float kFarOutside = -3.4028235e38f;

  int32_t mShape = 0;
  float mPositions[8] = {};  // P1..P4, each vertical then horizontal, in pixels
  float mBorderWidth = 0.0f;
  int32_t mBorderPosition = 0;
  float mAngle = 0.0f;
  int32_t mRotateAbout = 0;
  ig2euLateralSpotDefinition_s mDefinition;
  // Triangle: edges 0..2; quadrilateral: mQuadKind and 4 or 6 edges; ellipse: the frame and
  // the arc-length table.
  int32_t mQuadKind = 0;
  ig2euLateralEdgeTest_s mEdge[6];
  ig2euLateralEdgeTestEllipse_s mEllipse;
  float mArcLength[kArcTableSize] = {};
  bool mInitialised = false;

 private:
  void FillArcLengthTable();
};

}  // namespace SpotTatterFilterNS
