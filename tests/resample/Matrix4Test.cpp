/*
 * Drives the layer-to-screen matrix through a scripted host and key frame, then checks projected
 * points and the public camera state. A typical test sets a few parameters, calls InitGeometry and
 * projects points through TransformPoly; some then call SetToCameraCoord or PostGeometry on the
 * same matrix to see what a second step changes or keeps. Vector2 holds the vertical coordinate in
 * x and the horizontal in y, whereas Vector3 has x horizontal, so expected values swap places
 * between the two.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GeometryTestSupport.h"
#include "params/geometry/Matrix4.h"
#include "resample/geometry/Plane.h"

using namespace resampletest;

namespace {

// Corner order is top-left, top-right, bottom-right, bottom-left; the expected quads below rely on
// it.
void Corners(float width, float height, Vector2 out[4]) {
  out[0] = Vector2{0, 0};
  out[1] = Vector2{0, width};
  out[2] = Vector2{height, width};
  out[3] = Vector2{height, 0};
}

void ExpectCorners(const Vector2* got, const Vector2* want, const char* what) {
  for (int i = 0; i < 4; ++i) {
    // The tolerance is one step of the 1/256 pixel grid that projected points are snapped to.
    EXPECT_NEAR(got[i].x, want[i].x, 1.0f / 256.0f) << what << " corner " << i << " vertical";
    EXPECT_NEAR(got[i].y, want[i].y, 1.0f / 256.0f) << what << " corner " << i << " horizontal";
  }
}

void ExpectIdentity(const Matrix4::Rows m, const char* what) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m[i][j], i == j ? 1.0f : 0.0f, 1e-6f) << what << " " << i << "," << j;
}

// TransformPoly works on four corners in place, so the point is repeated in all of them and read
// back from the first.
Vector2 Project(Matrix4& m, float v, float h) {
  Vector2 quad[4] = {{v, h}, {v, h}, {v, h}, {v, h}};
  m.TransformPoly(quad);
  return quad[0];
}

TEST(Matrix4, DefaultFrameIsTheIdentity) {
  GeometryHost host(120, 80);
  GeometryKeyFrame kf;
  Matrix4 m(&host);
  m.InitGeometry(kf, 0.0f);
  Vector2 quad[4], frame[4];
  Corners(120, 80, quad);
  Corners(120, 80, frame);
  m.TransformPoly(quad);
  ExpectCorners(quad, frame, "defaults");
  // These coordinates are multiples of 1/256 (13.25 = 3392 / 256), so snapping does not move them.
  for (float v : {0.0f, 13.25f, 79.5f})
    for (float h : {0.0f, 7.75f, 119.0f}) {
      const Vector2 p = Project(m, v, h);
      EXPECT_NEAR(p.x, v, 1.0f / 256.0f);
      EXPECT_NEAR(p.y, h, 1.0f / 256.0f);
    }
  // Camera at the layer centre, 2W in front of it.
  EXPECT_FLOAT_EQ(m.mCamera.x, 60.0f);
  EXPECT_FLOAT_EQ(m.mCamera.y, 40.0f);
  EXPECT_FLOAT_EQ(m.mCamera.z, -240.0f);
  EXPECT_FLOAT_EQ(m.mDistance, 240.0f);
  ExpectIdentity(m.mLayer, "layer");
  ExpectIdentity(m.mCameraRotation, "camera rotation");
}

TEST(Matrix4, ScalesAboutTheCentreOrThePivot) {
  GeometryHost host(100, 100);
  {
    GeometryKeyFrame kf;
    kf.Set(Matrix4::kScaleX, 50);
    kf.Set(Matrix4::kScaleY, 50);
    Matrix4 m(&host);
    m.InitGeometry(kf, 0.0f);
    // Scales are percentages about the centre 50: 50 + (0 - 50) * 0.5 = 25, and 50 + (100 - 50) *
    // 0.5 = 75.
    Vector2 quad[4], want[4] = {{25, 25}, {25, 75}, {75, 75}, {75, 25}};
    Corners(100, 100, quad);
    m.TransformPoly(quad);
    ExpectCorners(quad, want, "half scale");
  }
  {
    GeometryKeyFrame kf;
    // The pivot mode is switched on along with the pivot at (0, 0), so the top-left corner stays
    // put and 100 goes to 200.
    kf.SetInt(Matrix4::kPivotMode, 1);
    kf.Set(Matrix4::kPivotX, 0);
    kf.Set(Matrix4::kPivotY, 0);
    kf.Set(Matrix4::kScaleX, 200);
    kf.Set(Matrix4::kScaleY, 200);
    Matrix4 m(&host);
    m.InitGeometry(kf, 0.0f);
    Vector2 quad[4], want[4] = {{0, 0}, {0, 200}, {200, 200}, {200, 0}};
    Corners(100, 100, quad);
    m.TransformPoly(quad);
    ExpectCorners(quad, want, "double scale about the top-left pivot");
  }
}

TEST(Matrix4, QuarterTurnAboutTheCentre) {
  GeometryHost host(100, 100);
  GeometryKeyFrame kf;
  kf.Set(Matrix4::kRotationZ, 90);
  Matrix4 m(&host);
  m.InitGeometry(kf, 0.0f);
  // A positive angle turns clockwise on screen: the top-left corner lands on the top-right one.
  const Vector2 p = Project(m, 0, 0);
  EXPECT_NEAR(p.x, 0.0f, 1.0f / 256.0f);
  EXPECT_NEAR(p.y, 100.0f, 1.0f / 256.0f);
}

TEST(Matrix4, CornerAtTheEyePlaneProjectsToTheOrigin) {
  GeometryHost host(100, 100);
  GeometryKeyFrame kf;
  kf.Set(Matrix4::kPositionZ, -2.0f);  // the layer moves onto the eye: Z = 0
  Matrix4 m(&host);
  m.InitGeometry(kf, 0.0f);
  // At Z = 0 the perspective division has no result, so the point comes back as exactly (0, 0)
  // instead of infinity or NaN.
  const Vector2 p = Project(m, 30, 40);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, 0.0f);
}

TEST(Matrix4, PixelAspectAndFieldsScaleTheOutputOnTheFineGrid) {
  GeometryHost host(100, 50, 2.0f, true);
  GeometryKeyFrame kf;
  Matrix4 m(&host);
  m.InitGeometry(kf, 0.0f);
  // The matrix works in enlarged units, 100 to 200 across and 50 to 100 down.
  EXPECT_FLOAT_EQ(m.mWidth, 200.0f);
  EXPECT_FLOAT_EQ(m.mHeight, 100.0f);
  const Vector2 corner = Project(m, 50, 100);
  EXPECT_FLOAT_EQ(corner.x, 25.0f);   // vertical halved
  EXPECT_FLOAT_EQ(corner.y, 100.0f);  // square pixels back to frame pixels
  // ProjectPoint takes x as horizontal and returns it in y. 201.3 / 2 = 100.65, times 256 is
  // 25766.4, kept as 25766; 33.3 / 2 = 16.65 gives 4262.4, kept as 4262.
  const Vector2 p = m.ProjectPoint(Vector3{201.3f, 33.3f, 0.0f});
  EXPECT_FLOAT_EQ(p.y, 25766.0f / 256.0f);
  EXPECT_FLOAT_EQ(p.x, 4262.0f / 256.0f);
}

TEST(Matrix4, RunningTotalsCompose) {
  GeometryHost host(100, 100);
  GeometryKeyFrame kf;
  kf.Set(Matrix4::kScaleX, 50);
  kf.Set(Matrix4::kPositionX, 0.75f);
  Matrix4 m(&host);
  m.InitGeometry(kf, 0.0f);
  // The same key frame is applied a second time. Scales multiply as percentages, 50% of 50 = 25,
  // while positions add their offsets from the centre 0.5, so 0.25 counts twice.
  m.PostGeometry(kf, 0.0f, ShortRect{0, 0, 100, 100});
  EXPECT_FLOAT_EQ(m.mTotals[Matrix4::kTotalScaleX], 25.0f);
  EXPECT_FLOAT_EQ(m.mTotals[Matrix4::kTotalScaleY], 100.0f);
  EXPECT_FLOAT_EQ(m.mTotals[Matrix4::kTotalPositionX], 0.5f + 2 * 0.25f);
  m.Identity();
  EXPECT_FLOAT_EQ(m.mTotals[Matrix4::kTotalScaleX], 100.0f);
}

TEST(Matrix4, UnknownCameraModeResetsOnlyTheCameraMatrices) {
  GeometryHost host(100, 100);
  GeometryKeyFrame kf;
  kf.Set(Matrix4::kCameraAngleY, 30);
  Matrix4 m(&host);
  m.InitGeometry(kf, 0.0f);
  const Vector3 camera = m.mCamera, forward = m.mForward;
  const float distance = m.mDistance;
  // Makes sure the rotation is not the identity beforehand; otherwise the reset checked below
  // would prove nothing.
  EXPECT_NE(m.mCameraRotation[0][0], 1.0f);
  kf.SetInt(Matrix4::kCameraMode, 3);
  // Called directly, without a new InitGeometry, so that the camera position, forward vector and
  // distance from the earlier setup can be seen to survive.
  m.SetToCameraCoord(kf);
  ExpectIdentity(m.mCameraRotation, "camera rotation");
  ExpectIdentity(m.mView, "view");
  EXPECT_EQ(m.mCamera.z, camera.z);
  EXPECT_EQ(m.mForward.x, forward.x);
  EXPECT_EQ(m.mDistance, distance);
}

TEST(Matrix4, OrbitAtNoDistanceHasNoDirection) {
  GeometryHost host(100, 100);
  GeometryKeyFrame kf;
  kf.SetInt(Matrix4::kCameraMode, 1);
  // With no distance the camera sits on the point it looks at, so the 40 degree angle cannot yield
  // a direction. The axes must be exactly zero; a normalisation by zero length would give NaN,
  // which fails EXPECT_EQ.
  kf.Set(Matrix4::kOrbitDistance, 0);
  kf.Set(Matrix4::kOrbitY, 40);
  Matrix4 m(&host);
  m.InitGeometry(kf, 0.0f);
  EXPECT_EQ(m.mForward.x, 0.0f);
  EXPECT_EQ(m.mForward.y, 0.0f);
  EXPECT_EQ(m.mForward.z, 0.0f);
  EXPECT_EQ(m.mRight.x, 0.0f);
  EXPECT_EQ(m.mRight.y, 0.0f);
  EXPECT_EQ(m.mRight.z, 0.0f);
}

TEST(Matrix4, OrbitCirclesTheFrameCentre) {
  GeometryHost host(100, 100);
  GeometryKeyFrame kf;
  kf.SetInt(Matrix4::kCameraMode, 1);
  kf.Set(Matrix4::kOrbitY, 90);
  Matrix4 m(&host);
  m.InitGeometry(kf, 0.0f);
  const float r = 200.0f;  // default orbit distance 2W
  // The orbit centre is (50, 50, 0), the middle of the 100 x 100 frame at the layer's depth.
  const float dx = m.mCamera.x - 50.0f, dy = m.mCamera.y - 50.0f, dz = m.mCamera.z;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), r, 1e-3f);
  EXPECT_NEAR(m.mCamera.z, 0.0f, 1e-3f);  // a quarter turn about Y puts it beside the layer
}

// A fresh matrix has its camera at zero; the camera-space normal matrix is identity in a
// fresh matrix and after the orbit and pan modes, so no mode leaves a stale one.
TEST(Matrix4, CameraStateIsNeverStale) {
  Matrix4 fresh;
  EXPECT_EQ(fresh.mCamera.x, 0.0f);
  EXPECT_EQ(fresh.mCamera.y, 0.0f);
  EXPECT_EQ(fresh.mCamera.z, 0.0f);
  EXPECT_EQ(fresh.mCameraNormal[1][1], 1.0f);

  GeometryHost host(100, 100);
  GeometryKeyFrame kf;
  kf.Set(Matrix4::kCameraAngleZ, 45);
  Matrix4 m(&host);
  m.InitGeometry(kf, 0.0f);
  // The 45 degree turn gives about 0.707 here, so an identity after the mode change shows a real
  // reset. The angle stays set in the key frame throughout the loop.
  EXPECT_NEAR(m.mCameraNormal[0][0], std::cos(3.14159265f / 4), 1e-5f);  // position mode: normal · rotation
  for (int mode : {1, 2}) {
    kf.SetInt(Matrix4::kCameraMode, mode);
    m.SetToCameraCoord(kf);
    ExpectIdentity(m.mCameraNormal, mode == 1 ? "camera normal after orbit" : "camera normal after pan");
  }
}

TEST(Matrix4, LookingAtAPointStraightAhead) {
  GeometryHost host(100, 100);
  GeometryKeyFrame kf;
  kf.SetInt(Matrix4::kCameraOrientation, 1);
  // The target is at the frame centre and the camera stands at (50, 50, -200), so the view runs
  // straight along +z and the camera axes match the world axes.
  kf.Set(Matrix4::kLookAtX, 0.5f);
  kf.Set(Matrix4::kLookAtY, 0.5f);
  kf.Set(Matrix4::kLookAtZ, 1.0f);
  Matrix4 m(&host);
  m.InitGeometry(kf, 0.0f);
  EXPECT_NEAR(m.mForward.z, 1.0f, 1e-6f);
  EXPECT_NEAR(m.mRight.x, 1.0f, 1e-6f);
  EXPECT_NEAR(m.mUp.y, 1.0f, 1e-6f);
  // The translation sits in row 3, as for row vectors.
  EXPECT_NEAR(m.mView[3][2], 200.0f, 1e-3f);  // minus the camera's z (−2W)
}

TEST(Matrix4, CopiesCarryTheGeometry) {
  GeometryHost host(100, 100);
  GeometryKeyFrame kf;
  // A turned layer tells a real copy from a matrix left in its default state.
  kf.Set(Matrix4::kRotationZ, 30);
  Matrix4 m(&host);
  m.InitGeometry(kf, 0.0f);
  Matrix4 copy(m);
  Matrix4 assigned;
  assigned = m;
  for (Matrix4* c : {&copy, &assigned}) {
    // Copies must project to the very same floats, hence no tolerance. They also refer to the same
    // host object rather than one of their own.
    const Vector2 a = Project(m, 10, 20), b = Project(*c, 10, 20);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(c->GetHost(), &host);
  }
}

TEST(Matrix4, PlaneThroughTheDefaultLayerFacesTheViewer) {
  GeometryHost host(100, 100);
  GeometryKeyFrame kf;
  Matrix4 m(&host);
  m.InitGeometry(kf, 0.0f);
  Vector2 quad[4];
  Corners(100, 100, quad);
  // The matrix places the quad's corners in space before the plane is fitted. The default layer
  // lies at z = 0, so a point at z = 10 is 10 away whatever its x and y.
  const Plane plane(&m, quad);
  EXPECT_NEAR(std::fabs(plane.Normal().z), 1.0f, 1e-6f);
  EXPECT_NEAR(plane.DistanceToPoint(Vector3{3, 4, 10}), 10.0f, 1e-5f);
}

}  // namespace
