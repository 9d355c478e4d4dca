// The host composition's camera and lights as a filter reads them through the test host: a
// scene of light, camera and other layers above the effect's layer, with names, switches,
// parents, transforms and streams that vary over time. Suites are withdrawn to reach the
// fall-backs; every case checks that suites balance and streams are disposed of.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixels/PixelTypes.h"
#include "params/KeyFrame.h"
#include "params/geometry/Matrix4.h"
#include "shell/camera/AELight.h"
#include "shell/params/TableFilter.h"
#include "shell/render/RenderEntry.h"
#include "shell/render/RenderTestFilter.h"
#include "testhost/LayerSource.h"
#include "testhost/OwnedWorld.h"
#include "testhost/Scene.h"
#include "testhost/Suites.h"

using namespace paramtest;

namespace {

// Values fill the matrix row by row from a zeroed start, so rows or columns left out stay 0: a
// single row of four -7s gives -7 across the first row and 0 in the other three. At most four rows
// of four values fit; the count is the caller's to keep.
A_Matrix4 Rows(std::initializer_list<std::initializer_list<double>> rows) {
  A_Matrix4 m{};
  int r = 0;
  for (const auto& row : rows) {
    int c = 0;
    for (double v : row) m.mat[r][c++] = v;
    ++r;
  }
  return m;
}

// The offset sits in the fourth row, so points are row vectors multiplied from the left: (1, 2, 3)
// under Translation(10, 20, 30) becomes (11, 22, 33). The expected values of the parent tests rest
// on this convention.
A_Matrix4 Translation(double x, double y, double z) {
  return Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}});
}

// A tolerance of 0 demands the exact float. The tests use that where the inputs are copied or
// combined from small whole numbers, and keep the default where the result may be rounded.
void ExpectNear(const Vector3& v, float x, float y, float z, float tolerance = 1e-3f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

// Fixture for one hosted effect at a time. A test builds layers in Scene(), reads them back
// through a FilterShell inside OnCall, and leaves the end to TearDown, which runs the leak and
// balance checks. Layers are numbered from 0 in the order they are added, and mParent holds such a
// number.
class HostCameraAndLights : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    Filter().descriptions = {{Id(1), Slider(0.0f, 1.0f, 0.5f)}};
    Filter().table = {Entry(Id(1), "Amount")};
    NewHost();
  }
  // A test may have called Finish() itself, which leaves mHosted null, so the checks run here only
  // when a host is still present.
  void TearDown() override {
    if (mHosted) Finish();
    TableFilterTest::TearDown();
  }
  // Gives a test a fresh host with an empty scene. The old host is finished first, so its leaks
  // and live streams are reported against it and not mixed with those of its successor.
  void NewHost() {
    if (mHosted) Finish();
    mHosted = std::make_unique<HostedEffect>(testhost::HostProfile::AfterEffects());
    mHosted->host.SetRequireBalancedSuites(true);
  }
  // Tears the effect down and checks that nothing was left behind.
  void Finish() {
    // The order matters: the effect is torn down first so that what it holds until then is given
    // back, leaks are looked for next, and the problem total is read last, while the host still
    // exists.
    mHosted->TearDownIfSetUp();
    mHosted->host.CheckLeaks();
    EXPECT_EQ(mHosted->host.Problems().Total(), 0u) << mHosted->host.Problems().Describe();
    // The count comes from a free function, not from the host, so a stream left over here would
    // also show up in the checks of a later host.
    EXPECT_EQ(testhost::LiveStreams(), 0);
    mHosted.reset();
  }
  testhost::Scene& Scene() { return mHosted->host.GetScene(); }
  testhost::EffectSettings& Settings() { return mHosted->effect.Settings(); }

  // Runs the work while the effect is being called, which is where a FilterShell is at hand. The
  // lambdas capture locals by reference, and the tests read those locals as soon as this returns.
  PF_Err OnCall(const std::function<void(FilterShell&)>& work) { return mHosted->OnCall(work); }

  // The returned reference must stay valid while further layers are added: several tests keep a
  // light, add more layers and then change the first one again.
  testhost::SceneLayer& Light(const std::string& name, AEGP_LightType type, double intensity = 100.0) {
    testhost::SceneLayer& light = Scene().AddLayer(AEGP_ObjectType_LIGHT, name);
    light.mLightType = type;
    light.SetNumber(AEGP_LayerStream_INTENSITY, intensity);
    return light;
  }
  // The layer's matrix, its position and its anchor point get unrelated numbers on purpose. An
  // output filled from the wrong source then shows at once: (5, 6, 7) can only be the matrix, (1,
  // 2, -50) the position and (10, 20, 30) the anchor point.
  testhost::SceneLayer& Camera() {
    testhost::SceneLayer& camera = Scene().AddLayer(AEGP_ObjectType_CAMERA, "Camera 1");
    camera.mCameraType = AEGP_CameraType_ORTHOGRAPHIC;
    camera.SetLocal(Translation(5, 6, 7));
    camera.SetNumber(AEGP_LayerStream_ZOOM, 1000.0);
    camera.SetNumber(AEGP_LayerStream_FOCUS_DISTANCE, 500.0);
    camera.SetNumber(AEGP_LayerStream_APERTURE, 25.5);
    camera.SetNumber(AEGP_LayerStream_BLUR_LEVEL, 100.0);
    camera.SetNumber(AEGP_LayerStream_DEPTH_OF_FIELD, 1.0);
    camera.SetPoint(AEGP_LayerStream_ANCHORPOINT, 10, 20, 30);
    camera.SetPoint(AEGP_LayerStream_POSITION, 1, 2, -50);
    // Adding a camera layer is a separate step from making it the composition's camera, which is
    // what the camera forms ask for.
    Scene().SetCamera(&camera);
    return camera;
  }
  // The intensities of the lights GetAELights appends: the tests name lights by them.
  std::vector<int32_t> LightIntensities(int maxCount, unsigned visibility, unsigned nameSelector,
                                        int* result = nullptr) {
    // Stays empty both when no light is chosen and when the first one fails, so a test that must
    // tell the two apart has to pass result or call GetAELights itself.
    std::vector<int32_t> intensities;
    OnCall([&](FilterShell& f) {
      std::vector<AELight> lights;
      const int answer = f.GetAELights(lights, maxCount, visibility, nameSelector, true);
      if (result != nullptr) *result = answer;
      // mIntensity is an integer, so lights that are to be told apart need different whole
      // numbers.
      for (const AELight& light : lights) intensities.push_back(light.mIntensity);
    });
    return intensities;
  }

  // Every output of the camera forms, starting from values no host gives.
  struct CameraOut {
    // Only the first row gets -7, the rest is 0. A matrix the camera forms have written differs
    // from this in its first row.
    A_Matrix4 matrix = Rows({{-7, -7, -7, -7}});
    float zoom = -7, focus = -7, aperture = -7, blur = -7;
    // A bool has no value to spare as a marker, so a write is visible only when the camera has
    // depth of field switched on.
    bool depthOfField = false;
    int type = -7;
    Vector3 position{-7, -7, -7}, poi{-7, -7, -7};
    // Neither 0, -1 nor a host error used in these tests, so a result still at 12345 means that
    // the work did not run.
    int first = 12345, second = 12345;
    int32_t status = 0;
  };
  // Calls both forms within one effect call and into the same outputs. The second overwrites what
  // the first wrote, so position and poi are the values that belong to the second form alone, and
  // the status covers both. A null time means the current time.
  CameraOut ReadCamera(float* seconds = nullptr) {
    CameraOut out;
    OnCall([&](FilterShell& f) {
      out.first = f.GetAECameraMatrix(out.matrix, out.zoom, out.focus, out.aperture, out.blur, out.depthOfField,
                                      out.type, seconds);
      out.second = f.GetAECameraMatrix(out.matrix, out.zoom, out.focus, out.aperture, out.blur, out.depthOfField,
                                       out.type, out.position, out.poi, seconds);
      out.status = f.GetErrorStatus();
    });
    return out;
  }

  std::unique_ptr<HostedEffect> mHosted;
};

TEST_F(HostCameraAndLights, WithoutTheSuitesTheCameraIsMissingAndThereAreNoLights) {
  const char* const suites[] = {kAEGPPFInterfaceSuite, kAEGPLayerSuite, kAEGPStreamSuite, kAEGPLightSuite};
  for (const char* suite : suites) {
    SCOPED_TRACE(suite);
    NewHost();
    Camera();
    Light("Key", AEGP_LightType_POINT);
    // The suite is withdrawn after the scene is built and before the first read, so the scene is
    // complete and the missing suite is the one difference.
    mHosted->host.Suites().WithdrawAll(suite);
    const CameraOut camera = ReadCamera();
    // The camera forms answer -1 without the interface, layer or stream suite, and 0 without the
    // light suite, which they do not use.
    const bool cameraNeedsIt = std::strcmp(suite, kAEGPLightSuite) != 0;
    EXPECT_EQ(camera.first, cameraNeedsIt ? -1 : 0);
    EXPECT_EQ(camera.second, cameraNeedsIt ? -1 : 0);
    // GetAELights needs the light suite as well, so its list is empty in all four rounds.
    EXPECT_TRUE(LightIntensities(100, 0, 0).empty());
    // The per-light lists do without the light suite.
    std::vector<float> intensities;
    OnCall([&](FilterShell& f) {
      // A missing suite is no error for the list: the answer is 0 and the list stays empty.
      EXPECT_EQ(f.GetAELightIntensities(intensities, nullptr, 0, kLightChoiceEvery, nullptr), 0);
    });
    EXPECT_EQ(intensities.size(), cameraNeedsIt ? 0u : 1u);
  }
  // Without the camera suite the camera is read with no type.
  NewHost();
  Camera();
  mHosted->host.Suites().WithdrawAll(kAEGPCameraSuite);
  const CameraOut camera = ReadCamera();
  EXPECT_EQ(camera.first, 0);
  // -1 and not the starting -7: the type is written even though the suite that would supply it is
  // gone.
  EXPECT_EQ(camera.type, -1);
  EXPECT_EQ(camera.zoom, 1000.0f);
}

TEST_F(HostCameraAndLights, ACompositionWithoutACameraLeavesTheOutputsUntouched) {
  Light("Key", AEGP_LightType_POINT);
  const CameraOut camera = ReadCamera();
  // A second, unread record supplies the starting values for the comparison.
  const CameraOut untouched;
  EXPECT_EQ(camera.first, -1);
  EXPECT_EQ(camera.second, -1);
  EXPECT_EQ(std::memcmp(&camera.matrix, &untouched.matrix, sizeof camera.matrix), 0);
  EXPECT_EQ(camera.zoom, -7.0f);
  EXPECT_EQ(camera.type, -7);
  EXPECT_FALSE(camera.depthOfField);
  ExpectNear(camera.position, -7, -7, -7, 0);
  ExpectNear(camera.poi, -7, -7, -7, 0);
  // The -1 is just the answer of the call. A composition without a camera is not stored as an
  // error.
  EXPECT_EQ(camera.status, 0);
}

TEST_F(HostCameraAndLights, TheCameraComesBackAsTheHostHoldsIt) {
  Camera();
  const CameraOut camera = ReadCamera();
  EXPECT_EQ(camera.first, 0);
  EXPECT_EQ(camera.second, 0);
  const A_Matrix4 expected = Translation(5, 6, 7);
  // memcmp compares bits, not values, so even a -0.0 in place of 0.0 would fail here.
  EXPECT_EQ(std::memcmp(&camera.matrix, &expected, sizeof expected), 0);
  EXPECT_EQ(camera.zoom, 1000.0f);
  EXPECT_EQ(camera.focus, 500.0f);
  EXPECT_EQ(camera.aperture, 25.5f);
  EXPECT_EQ(camera.blur, 100.0f);
  EXPECT_TRUE(camera.depthOfField);
  EXPECT_EQ(camera.type, AEGP_CameraType_ORTHOGRAPHIC);
  // Position and point of interest come from the position and anchor point streams, not from the
  // matrix, whose offset is (5, 6, 7).
  ExpectNear(camera.position, 1, 2, -50, 0);
  ExpectNear(camera.poi, 10, 20, 30, 0);
  EXPECT_EQ(camera.status, 0);
}

TEST_F(HostCameraAndLights, AFailingCameraStreamIsStoredAndTheOthersAreStillRead) {
  testhost::SceneLayer& camera = Camera();
  // Errors are set per stream, so the reads before and after the focus distance still succeed.
  camera.mStreamErrors[AEGP_LayerStream_FOCUS_DISTANCE] = 77;
  CameraOut out = ReadCamera();
  EXPECT_EQ(out.first, 0) << "the answer is the last read's (depth of field)";
  // The answer is 0 while the stored status is 77: a caller that looks only at the answer would
  // miss the failed focus distance, which is why the output keeps its old value.
  EXPECT_EQ(out.status, 77);
  EXPECT_EQ(out.focus, -7.0f);
  EXPECT_EQ(out.zoom, 1000.0f);
  EXPECT_EQ(out.blur, 100.0f);
  EXPECT_TRUE(out.depthOfField);

  camera.mStreamErrors[AEGP_LayerStream_DEPTH_OF_FIELD] = 78;
  out = ReadCamera();
  // Depth of field is the last read of the first form, so its error is the answer. The second form
  // goes on to position and point of interest, and a later success replaces the 78.
  EXPECT_EQ(out.first, 78);
  EXPECT_EQ(out.second, 0) << "the second form answers its position read";
  ExpectNear(out.position, 1, 2, -50, 0);
}

TEST_F(HostCameraAndLights, AParentedCameraIsMovedByItsParent) {
  // The parent turns x into y and moves by (100, 0, 0).
  testhost::SceneLayer& parent = Scene().AddLayer(AEGP_ObjectType_AV, "Rig");
  parent.SetLocal(Rows({{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {100, 0, 0, 1}}));
  testhost::SceneLayer& camera = Camera();
  // The rig was added first and so is layer 0; the camera is layer 1.
  camera.mParent = 0;
  const CameraOut out = ReadCamera();
  EXPECT_EQ(out.second, 0);
  // (10, 20, 30) -> (-20 + 100, 10, 30); (1, 2, -50) -> (-2 + 100, 1, -50).
  ExpectNear(out.poi, 80, 10, 30, 0);
  ExpectNear(out.position, 98, 1, -50, 0);
  // The camera's own transform is its translation, then the parent's.
  const A_Matrix4 expected = Rows({{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {94, 5, 7, 1}});
  // Only the offset row mixes the two: (5, 6, 7) goes through the parent's rows to (-6 + 100, 5,
  // 7) = (94, 5, 7). The other order of multiplication would give different numbers.
  EXPECT_EQ(std::memcmp(&out.matrix, &expected, sizeof expected), 0);

  parent.mTransformError = 61;
  CameraOut failed = ReadCamera();
  EXPECT_EQ(failed.second, 61);
  EXPECT_EQ(failed.status, 61);
  // The position is written before the parent's transform is asked for. After that fails, the
  // output holds the camera's own (1, 2, -50) and not the (98, 1, -50) seen above, so it may be
  // used only when the answer is 0.
  ExpectNear(failed.position, 1, 2, -50, 0);
}

// Layers 0 to 5 are Sun, Spot, Point, Fill, Parent and Odd. The Parent layer is not a light and
// must not appear in the list, which therefore has five entries.
TEST_F(HostCameraAndLights, LightsComeBackWithTheirTypesAndValues) {
  Light("Sun", AEGP_LightType_PARALLEL, 75.9).SetPoint(AEGP_LayerStream_POSITION, 0, -3, 4);
  testhost::SceneLayer& spot = Light("Spot", AEGP_LightType_SPOT, 50);
  spot.SetPoint(AEGP_LayerStream_POSITION, 0, 0, -500);
  spot.SetNumber(AEGP_LayerStream_CASTS_SHADOWS, 1);
  spot.SetNumber(AEGP_LayerStream_CONE_ANGLE, 90);
  spot.SetNumber(AEGP_LayerStream_CONE_FEATHER, 50);
  spot.SetNumber(AEGP_LayerStream_SHADOW_DIFFUSION, 7);
  spot.SetNumber(AEGP_LayerStream_SHADOW_DARKNESS, 60);
  // Its own transform turns +z into +x and moves it to (0, 0, -500).
  spot.SetLocal(Rows({{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, -500, 1}}));
  AEGP_StreamVal colour{};
  // The components stand in the order alpha, red, green, blue. All four differ, so a swapped pair
  // would be noticed.
  colour.color = {0.5, 1.0, 0.25, 0.0};
  spot.SetStream(AEGP_LayerStream_COLOR, colour);
  testhost::SceneLayer& point = Light("Point", AEGP_LightType_POINT, -12.5);
  point.SetPoint(AEGP_LayerStream_POSITION, 1, 2, 3);
  point.SetPoint(AEGP_LayerStream_ANCHORPOINT, 4, 5, 6);
  point.SetNumber(AEGP_LayerStream_SHADOW_DIFFUSION, 7);  // read for spots only
  // Names a layer that is added only further down. That works because parents are followed when
  // the lights are read, not when the number is set.
  point.mParent = 4;
  Light("Fill", AEGP_LightType_AMBIENT);
  Scene().AddLayer(AEGP_ObjectType_AV, "Parent").SetLocal(Translation(10, 20, 30));
  Light("Odd", AEGP_LightType_NONE);

  // The flag chooses between two numberings of light types and decides how a parallel light's
  // position is given. Intensities, colours and the values of the other lights are the same in
  // both rounds.
  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag);
    std::vector<AELight> lights;
    OnCall([&](FilterShell& f) { EXPECT_EQ(f.GetAELights(lights, 100, 0, 0, flag), 0); });
    ASSERT_EQ(lights.size(), 5u);
    const AELight& sun = lights[0];
    EXPECT_EQ(sun.mType, flag ? 0 : 3);
    // The fraction is cut off, not rounded: 75.9 becomes 75, and the point light's -12.5 becomes
    // -12, towards zero.
    EXPECT_EQ(sun.mIntensity, 75);
    if (flag) {
      // With the flag a parallel light keeps its direction but is moved out to a distance of
      // 10000: (0, -3, 4) has length 5, so it becomes (0, -0.6, 0.8) * 10000. The division rounds,
      // hence the tolerance.
      ExpectNear(sun.mPosition, 0, -6000, 8000, 0.01f);
    } else {
      ExpectNear(sun.mPosition, 0, -3, 4, 0);
    }
    const AELight& s = lights[1];
    EXPECT_EQ(s.mType, flag ? 2 : 1);
    // This is the point 500 along the light's own z axis: (0, 0, 500) through its matrix is 500 *
    // (1, 0, 0) + (0, 0, -500) = (500, 0, -500). The anchor point plays no part for a spot light.
    ExpectNear(s.mPointOfInterest, 500, 0, -500);
    ExpectNear(s.mPosition, 0, 0, -500, 0);
    EXPECT_EQ(s.mAlpha, 0.5f);
    EXPECT_EQ(s.mRed, 1.0f);
    EXPECT_EQ(s.mGreen, 0.25f);
    EXPECT_EQ(s.mBlue, 0.0f);
    EXPECT_EQ(s.mConeAngle, 90.0f);
    EXPECT_EQ(s.mConeFeather, 50.0f);
    EXPECT_EQ(s.mShadowDiffusion, 7.0f);
    EXPECT_EQ(s.mShadowDarkness, 60.0f);
    const AELight& p = lights[2];
    EXPECT_EQ(p.mType, 0);
    EXPECT_EQ(p.mIntensity, -12);
    // (1, 2, 3) plus the parent's offset (10, 20, 30).
    ExpectNear(p.mPosition, 11, 22, 33, 0);
    ExpectNear(p.mPointOfInterest, 4, 5, 6, 0);  // a parent moves the light, not its point of interest
    EXPECT_EQ(p.mShadowDiffusion, 0.0f);
    EXPECT_EQ(lights[3].mType, 4);
    EXPECT_EQ(lights[4].mType, 0) << "a light of unknown type";
  }
}

// The intensities 1 to 6 stand for the lights in layer order. Clearing mFlags switches Rim light
// and bounce off.
TEST_F(HostCameraAndLights, LightsAreChosenByCountSwitchAndName) {
  Light("Cyan", AEGP_LightType_POINT, 1);
  Light("Key", AEGP_LightType_POINT, 2);
  Light("Light 1", AEGP_LightType_POINT, 3);
  Light("light rim", AEGP_LightType_POINT, 4);
  Light("Rim light", AEGP_LightType_POINT, 5).mFlags = 0;
  // Starts with the word the name selector looks for, but is no light, so it must be left out
  // whatever the selector.
  Scene().AddLayer(AEGP_ObjectType_CAMERA, "Light camera");
  Light("bounce", AEGP_LightType_POINT, 6).mFlags = 0;

  using V = std::vector<int32_t>;
  EXPECT_EQ(LightIntensities(100, 0, 0), (V{1, 2, 3, 4}));
  EXPECT_EQ(LightIntensities(100, 1, 0), (V{5, 6}));
  EXPECT_EQ(LightIntensities(100, 2, 0), (V{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(LightIntensities(100, 7, 0), (V{1, 2, 3, 4})) << "other values take lights switched on";
  EXPECT_EQ(LightIntensities(1, 2, 0), (V{1}));
  // The limit counts chosen lights, not lights looked at: both switched-off lights are found
  // although four others come before and between them.
  EXPECT_EQ(LightIntensities(2, 1, 0), (V{5, 6}));
  EXPECT_EQ(LightIntensities(100, 2, 3), (V{1})) << "C";
  EXPECT_EQ(LightIntensities(100, 2, 2), (V{6})) << "b, in either case";
  EXPECT_EQ(LightIntensities(100, 2, 9), (V{}));
  // Selector 10 takes Light 1 and light rim: the case does not matter, but the word has to begin
  // the name, so Rim light is left out.
  EXPECT_EQ(LightIntensities(100, 2, 10), (V{3, 4}));
  EXPECT_EQ(LightIntensities(100, 2, 11), (V{}));
}

TEST_F(HostCameraAndLights, TheFirstErrorOnALightEndsTheWalk) {
  Light("One", AEGP_LightType_POINT, 1);
  Light("Two", AEGP_LightType_POINT, 2).mStreamErrors[AEGP_LayerStream_COLOR] = 42;
  Light("Three", AEGP_LightType_POINT, 3);
  int result = 0;
  std::vector<AELight> lights;
  int32_t status = 0;
  OnCall([&](FilterShell& f) {
    result = f.GetAELights(lights, 100, 0, 0, true);
    status = f.GetErrorStatus();
  });
  EXPECT_EQ(result, 42);
  EXPECT_EQ(status, 42);
  // One was complete before the error and stays. Two failed at its colour and is not appended half
  // filled, and Three is not reached. The host's 42 comes back unchanged.
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(lights[0].mIntensity, 1);
}

TEST_F(HostCameraAndLights, AParentCycleIsAnErrorNotAHang) {
  // Loop is layer 0 with parent 1, and Back is layer 1 with parent 0. Following parents until
  // there is none would not end here, so the walk has to notice the cycle and give an error of its
  // own.
  Light("Loop", AEGP_LightType_POINT).mParent = 1;
  Scene().AddLayer(AEGP_ObjectType_AV, "Back").mParent = 0;
  int result = 0;
  int32_t status = 0;
  std::vector<AELight> lights;
  OnCall([&](FilterShell& f) {
    result = f.GetAELights(lights, 100, 0, 0, true);
    status = f.GetErrorStatus();
  });
  EXPECT_EQ(result, PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(status, PF_Err_INTERNAL_STRUCT_DAMAGED);
  // The light whose chain is broken is not appended, not even with its untransformed position.
  EXPECT_TRUE(lights.empty());
}

TEST_F(HostCameraAndLights, PerLightListsChooseByPrefixAndMode) {
  Light("created to force AE to update SNQ Effect", AEGP_LightType_POINT, 1);
  Light("created to force AE to update Sky", AEGP_LightType_POINT, 2);
  testhost::SceneLayer& key = Light("Key", AEGP_LightType_POINT, 3);
  key.SetPoint(AEGP_LayerStream_POSITION, 100, 50, -200);
  AEGP_StreamVal colour{};
  colour.color = {1.0, 0.5, 0.25, 0.125};
  key.SetStream(AEGP_LayerStream_COLOR, colour);
  Light("Fill", AEGP_LightType_POINT, 4).mFlags = 0;
  testhost::SceneLayer& child = Light("Kid", AEGP_LightType_POINT, 5);
  child.SetPoint(AEGP_LayerStream_POSITION, 1, 2, 3);
  // Layer 5 is the Rig added on the next line; the lights are layers 0 to 4.
  child.mParent = 5;
  Scene().AddLayer(AEGP_ObjectType_AV, "Rig").SetLocal(Translation(10, 20, 30));

  const auto intensities = [&](const char* prefix, long length, LightChoiceMode mode) {
    std::vector<float> out;
    OnCall([&](FilterShell& f) { EXPECT_EQ(f.GetAELightIntensities(out, prefix, length, mode, nullptr), 0); });
    return out;
  };
  using V = std::vector<float>;
  // Two letters tell Key from Kid; with the length 1 on the next line both match.
  EXPECT_EQ(intensities("Ke", 2, kLightChoiceEvery), (V{3}));
  EXPECT_EQ(intensities("K", 1, kLightChoiceEvery), (V{3, 5}));
  EXPECT_EQ(intensities("", 0, kLightChoiceEvery), (V{1, 2, 3, 4, 5})) << "a length below 1 keeps all";
  EXPECT_EQ(intensities("created", 7, kLightChoiceEvery), (V{1, 2}));
  // A null prefix is not the same as an empty one: it leaves out the two lights whose names begin
  // with "created to force AE to update", where the empty prefix above keeps them.
  EXPECT_EQ(intensities(nullptr, 0, kLightChoiceEvery), (V{3, 4, 5}));
  EXPECT_EQ(intensities(nullptr, 0, kLightChoiceVideoOn), (V{3, 5}));
  EXPECT_EQ(intensities(nullptr, 0, kLightChoiceVideoOff), (V{4}));
  // The hidden lights are dropped before the mode is applied, so the first from the top is Key
  // (3), not the light with intensity 1.
  EXPECT_EQ(intensities(nullptr, 0, kLightChoiceFirstFromTop), (V{3}));
  EXPECT_EQ(intensities(nullptr, 0, kLightChoiceFirstFromBottom), (V{5}));
  // A mode outside the known ones behaves like kLightChoiceEvery.
  EXPECT_EQ(intensities(nullptr, 0, static_cast<LightChoiceMode>(9)), (V{3, 4, 5}));

  std::vector<Vector3> positions;
  std::vector<PixFloat> colours;
  OnCall([&](FilterShell& f) {
    EXPECT_EQ(f.GetAELightPositions(positions, "K", 1, 960, 540, kLightChoiceEvery, nullptr), 0);
    EXPECT_EQ(f.GetAELightColors(colours, "Key", 3, kLightChoiceEvery, nullptr), 0);
  });
  ASSERT_EQ(positions.size(), 2u);
  // The given centre is taken from x and y, and z changes its sign: (100, 50, -200) becomes (100 -
  // 960, 50 - 540, 200).
  ExpectNear(positions[0], -860, -490, 200, 0);
  // The parent is applied before the centre is taken off: (1, 2, 3) moves to (11, 22, 33) and then
  // becomes (-949, -518, -33).
  ExpectNear(positions[1], 11 - 960, 22 - 540, -33, 0);
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_EQ(colours[0].alpha, 1.0f);
  EXPECT_EQ(colours[0].red, 0.5f);
  EXPECT_EQ(colours[0].green, 0.25f);
  EXPECT_EQ(colours[0].blue, 0.125f);

  // A host error on a light ends the list with it.
  key.mStreamErrors[AEGP_LayerStream_INTENSITY] = 33;
  std::vector<float> out;
  int result = 0;
  int32_t status = 0;
  OnCall([&](FilterShell& f) {
    result = f.GetAELightIntensities(out, nullptr, 0, kLightChoiceEvery, nullptr);
    status = f.GetErrorStatus();
  });
  EXPECT_EQ(result, 33);
  EXPECT_EQ(status, 33);
  // Key is the first light that a null prefix lets through, so its error comes before anything was
  // appended, and Fill and Kid are not read.
  EXPECT_TRUE(out.empty());
}

TEST_F(HostCameraAndLights, RequestTimesBecomeCompositionTimes) {
  Settings().mTimeScale = 30;
  Settings().mLayerOffset = 30;  // the effect's layer starts 1 second into the composition
  testhost::SceneLayer& key = Light("Key", AEGP_LightType_POINT, 10);
  // The third argument is a composition time in seconds. Before 2.5 the light has the 10 it was
  // made with, so each of the three intensities tells which time was read.
  key.SetNumber(AEGP_LayerStream_INTENSITY, 40, 2.5);
  key.SetNumber(AEGP_LayerStream_INTENSITY, 70, 3.0);
  const auto intensityAt = [&](float* seconds) {
    std::vector<float> out;
    OnCall([&](FilterShell& f) { EXPECT_EQ(f.GetAELightIntensities(out, nullptr, 0, kLightChoiceEvery, seconds), 0); });
    // -1 stands for an empty list; no key of the light has that value.
    return out.empty() ? -1.0f : out[0];
  };
  float seconds = 1.5f;  // host time 45, composition time 2.5 s
  // 1.5 s * 30 = 45 host units; the layer's offset of 30 makes that 75, and 75 / 30 = 2.5 s.
  // Without the offset the light would answer 10.
  EXPECT_EQ(intensityAt(&seconds), 40.0f);
  mHosted->dispatcher.SetTime(60);  // a null time is the current time: 2 s, composition 3 s
  EXPECT_EQ(intensityAt(nullptr), 70.0f);
  seconds = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(intensityAt(&seconds), 70.0f) << "NaN reads the current time";
  seconds = -1e30f;  // saturates at the earliest host time
  EXPECT_EQ(intensityAt(&seconds), 10.0f);
  seconds = 1e30f;
  EXPECT_EQ(intensityAt(&seconds), 70.0f);

  OnCall([&](FilterShell& f) {
    // 45 / 30 = 1.5: this conversion stays in the layer's time and does not add the offset.
    EXPECT_EQ(f.AETimeToAbsoluteTime(45), 1.5f);
    PF_InData& in = *f.GetInData();
    const uint32_t scale = in.time_scale;
    // A time scale of 0 must give 0 and not a division by it. The record belongs to the running
    // call, so the old scale is put back before the work returns.
    in.time_scale = 0;
    EXPECT_EQ(f.AETimeToAbsoluteTime(45), 0.0f);
    in.time_scale = scale;
  });
}

// Converting a double outside the range of the integer type is undefined in C++, so the limits
// have to be tested before the cast. NaN compares false with both limits and needs its own answer,
// 0.
TEST_F(HostCameraAndLights, HostNumbersBeyondTheIntegersSaturate) {
  Light("Huge", AEGP_LightType_POINT, 1e300);
  Light("Low", AEGP_LightType_POINT, -1e300);
  Light("NaN", AEGP_LightType_POINT, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(LightIntensities(100, 0, 0),
            (std::vector<int32_t>{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 0}));
}

TEST_F(HostCameraAndLights, TheLayerTransformIsBuiltOnceAndOwnedByTheFilter) {
  // This test needs a host with another profile. Finishing the fixture's host first runs its
  // checks and leaves mHosted null, so TearDown will not touch it; the new host has to be checked
  // by hand at the end.
  Finish();
  InstallRenderEntryHooks();
  testhost::HostProfile profile = testhost::HostProfile::AfterEffects();
  profile.mWorldFormat = rendertest::ModuleFormat();
  profile.mSmartRender = false;
  HostedEffect hosted(profile);
  hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(rendertest::GradientLayer(40, 30)));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  bool ran = false;
  Filter().action = [&](FilterShell& f) {
    // The action runs on other commands too, but the key frame and output are examined in the
    // render call.
    if (f.GetCommand() != PF_Cmd_RENDER) return;
    KeyFrame* keyFrame = f.GetKeyFrame();
    // An ASSERT inside the lambda leaves the lambda, not the test. The flag set at its end shows
    // that the checks ran through.
    ASSERT_NE(keyFrame, nullptr);
    ASSERT_NE(f.GetOutput(), nullptr);
    Matrix4* built = f.GetMatrix(true);
    ASSERT_NE(built, nullptr);
    // A second matrix built from the same key frame and the output's width gives the expected
    // values without copying any numbers into the test.
    Matrix4 expected(f.GetHost());
    expected.InitGeometry(*keyFrame, static_cast<float>(f.GetOutput()->width));
    EXPECT_EQ(std::memcmp(built->mLayer, expected.mLayer, sizeof expected.mLayer), 0);
    EXPECT_EQ(std::memcmp(built->mNormal, expected.mNormal, sizeof expected.mNormal), 0);
    // The same pointer comes back, so the matrix is built once per call and stays the filter's:
    // callers must not delete it.
    EXPECT_EQ(f.GetMatrix(false), built) << "the argument is ignored once it exists";
    ran = true;
  };
  {
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.dispatcher.RenderLegacy(0, &out), 0);
  }
  // The action holds references to locals of this test, so it is taken away before the next calls
  // are made.
  Filter().action = nullptr;
  EXPECT_TRUE(ran);

  // Before any key frame of the call the layer stays untransformed.
  Filter().action = [&](FilterShell& f) {
    if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM || f.GetKeyFrame() != nullptr) return;
    // A default Matrix4 is the untransformed layer.
    const Matrix4 identity;
    EXPECT_EQ(std::memcmp(f.GetMatrix(true)->mLayer, identity.mLayer, sizeof identity.mLayer), 0);
  };
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(1), 0);
  Filter().action = nullptr;
  // The same order as in Finish(): teardown, then the leak check, then the problem total.
  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
  hosted.host.CheckLeaks();
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

}  // namespace
