// The composition's active camera as the filter reads it: its layer-to-world transform, lens
// settings and type, and in the second form its position and point of interest. Stream errors
// are stored and reading goes on; the answer is the last read's.
#include "shell/FilterShell.h"
#include "shell/camera/HostScene.h"

using hostscene::HostScene;

namespace {

// Tells the second form that there is no camera to read a position from.
constexpr int kNoCamera = -1;

// What both forms read. The answer is the last stream read's, or kNoCamera (nothing
// written) without the suites or a camera.
int ReadCamera(HostScene& scene, const float* seconds, A_Matrix4& cameraToWorld, float& zoom, float& focusDistance,
               float& aperture, float& blurLevel, bool& depthOfField, int& cameraType, AEGP_LayerH& camera) {
  // Must come first, because the calls below go through suite pointers that Ready has checked.
  if (!scene.Ready()) return kNoCamera;
  // The camera lookup, the transform and the stream reads all use this time, so it is set before
  // them.
  scene.SetRequestTime(seconds);
  if (scene.Store(scene.EffectCamera(camera)) != PF_Err_NONE || camera == nullptr) return kNoCamera;

  // Read into a local so that a failed call leaves the caller's matrix as it was.
  A_Matrix4 matrix{};
  if (scene.Store(scene.LayerToWorld(camera, matrix)) == PF_Err_NONE) cameraToWorld = matrix;
  AEGP_CameraType type = AEGP_CameraType_NONE;
  const AEGP_CameraSuite2* cameras = scene.Camera();
  // Without the camera suite or its call the type stays NONE and no error is stored. A failed call
  // resets it, in case the host wrote something first.
  if (cameras != nullptr && cameras->AEGP_GetCameraType != nullptr &&
      scene.Store(cameras->AEGP_GetCameraType(camera, &type)) != PF_Err_NONE)
    type = AEGP_CameraType_NONE;
  cameraType = type;

  A_Err last = PF_Err_NONE;
  // Each read overwrites last, and a failed one leaves the caller's value alone. If zoom fails but
  // depth of field succeeds, the answer is PF_Err_NONE while the zoom error has still gone to the
  // error status.
  const auto number = [&](AEGP_LayerStream which, float& out) {
    double value = 0.0;
    last = scene.Store(scene.ReadNumber(camera, which, value));
    if (last == PF_Err_NONE) out = static_cast<float>(value);
  };
  number(AEGP_LayerStream_ZOOM, zoom);
  number(AEGP_LayerStream_FOCUS_DISTANCE, focusDistance);
  number(AEGP_LayerStream_APERTURE, aperture);
  number(AEGP_LayerStream_BLUR_LEVEL, blurLevel);
  double depth = 0.0;
  last = scene.Store(scene.ReadNumber(camera, AEGP_LayerStream_DEPTH_OF_FIELD, depth));
  // The host gives the switch as a number; anything but 0 means on.
  if (last == PF_Err_NONE) depthOfField = depth != 0.0;
  return last;
}

}  // namespace

int FilterShell::GetAECameraMatrix(A_Matrix4& cameraToWorld, float& zoom, float& focusDistance, float& aperture,
                                   float& blurLevel, bool& depthOfField, int& cameraType, float* seconds) {
  HostScene scene(*this, HostScene::kCamera);
  AEGP_LayerH camera = nullptr;
  return ReadCamera(scene, seconds, cameraToWorld, zoom, focusDistance, aperture, blurLevel, depthOfField, cameraType,
                    camera);
}

int FilterShell::GetAECameraMatrix(A_Matrix4& cameraToWorld, float& zoom, float& focusDistance, float& aperture,
                                   float& blurLevel, bool& depthOfField, int& cameraType, Vector3& position,
                                   Vector3& pointOfInterest, float* seconds) {
  HostScene scene(*this, HostScene::kCamera);
  AEGP_LayerH camera = nullptr;
  const int lensResult = ReadCamera(scene, seconds, cameraToWorld, zoom, focusDistance, aperture, blurLevel,
                                    depthOfField, cameraType, camera);
  // Both are tested because a host error could carry the same number as kNoCamera. With a camera
  // in hand, a failed lens read does not stop the position from being read.
  if (lensResult == kNoCamera && camera == nullptr) return kNoCamera;

  // The locals start from the caller's values and are copied back only after a successful read.
  Vector3 poi = pointOfInterest;
  Vector3 place = position;
  if (scene.Store(scene.ReadPoint(camera, AEGP_LayerStream_ANCHORPOINT, poi)) == PF_Err_NONE) pointOfInterest = poi;
  const A_Err positionRead = scene.Store(scene.ReadPoint(camera, AEGP_LayerStream_POSITION, place));
  if (positionRead == PF_Err_NONE) position = place;

  AEGP_LayerH parent = nullptr;
  A_Err error = scene.Store(scene.Parent(camera, parent));
  // Without a parent the position is already in world space, and the answer is the position
  // read's, not the lens result.
  if (error != PF_Err_NONE || parent == nullptr) return error != PF_Err_NONE ? error : positionRead;
  A_Matrix4 parentToWorld{};
  error = scene.Store(scene.LayerToWorld(parent, parentToWorld));
  if (error != PF_Err_NONE) return error;
  // The parent's transform moves the point of interest as well as the position, unlike the lights,
  // where it moves only the position.
  pointOfInterest = hostscene::Transform(parentToWorld, pointOfInterest);
  position = hostscene::Transform(parentToWorld, position);
  return PF_Err_NONE;
}
